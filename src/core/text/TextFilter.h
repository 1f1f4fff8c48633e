#pragma once

#include <string>
#include <string_view>

namespace quorint {

// Keeps only some characters of a text, in their order, for series names, output file names
// and mail texts. Only the ASCII letters and digits count: accented letters are dropped, so
// the result is always safe in a file name.
class TextFilter {
  public:
    // A-Z and a-z.
    static std::string lettersOnly(std::string_view text);
    // A-Z, a-z and 0-9.
    static std::string lettersAndDigits(std::string_view text);
};

}  // namespace quorint
