#pragma once

#include <string>
#include <string_view>

namespace quorint {

// LIKE patterns made from text a user typed: "%", "_" and the escape character itself stand
// for themselves, so a search for "10%" finds "10%" and nothing else. The pattern is bound as
// a parameter and the statement names the escape character with kEscape.
class LikePattern {
  public:
    static constexpr const char* kEscape = "ESCAPE '\\'";

    // Matches every text that contains `text`; the empty text matches every text.
    static std::string contains(std::string_view text);
    // Matches every text that begins with `text`.
    static std::string startsWith(std::string_view text);

  private:
    static std::string escaped(std::string_view text);
};

}  // namespace quorint
