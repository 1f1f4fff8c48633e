#pragma once

#include <string>
#include <string_view>

namespace quorint {

// Letter case and blanks for names, keys and codes. Only A-Z and a-z change case, whatever the
// process locale, so a UTF-8 byte is never altered and the result never depends on where the
// program runs.
class AsciiText {
  public:
    static std::string lower(std::string_view text);
    static std::string upper(std::string_view text);
    static bool equalsIgnoringCase(std::string_view a, std::string_view b);
    // Without the blanks (spaces only) at both ends.
    static std::string_view trimBlanks(std::string_view text);
    // Without spaces, tabs, CR and LF at both ends: text that came over the network or from a
    // file, where a line end may trail the value.
    static std::string_view trimWhitespace(std::string_view text);
};

}  // namespace quorint
