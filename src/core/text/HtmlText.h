#pragma once

#include <string>
#include <string_view>

namespace quorint {

// Text put into an HTML mail body.
class HtmlText {
  public:
    // "&", "<", ">" and '"' as their entities, so the text shows as typed and adds no markup.
    static std::string escape(std::string_view text);
    // A web site as a link target: "https://" put before a site written without its scheme.
    static std::string link(std::string_view site);
};

}  // namespace quorint
