#pragma once

#include <string>
#include <string_view>

namespace quorint {

// The title a document's PDF carries, which viewers show in place of the file name: the type,
// the series and the number, then the client, as "Factura AB 12 - Alfa Beta SRL". Letters with
// diacritics are written as their base letters, as in the file's name.
class DocumentTitle {
  public:
    static std::string of(std::string_view type, std::string_view series, std::string_view number,
                          std::string_view client);
};

}  // namespace quorint
