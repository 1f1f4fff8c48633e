#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorint {

// Texts live in UTF-8; the PDF fonts declare WinAnsiEncoding, so every drawn or measured text
// goes through here first.
class Windows1252 {
  public:
    // One byte per character. The Romanian letters the encoding lacks become their base letters
    // (ă→a, ș/ş→s, ț/ţ→t and capitals); any other character outside the encoding, and every
    // byte of a malformed UTF-8 sequence, becomes '?'.
    static std::string fromUtf8(std::string_view utf8);

    // The byte for one Unicode code point, by the rules of fromUtf8.
    static unsigned char fromCodePoint(char32_t codePoint);

    // Decodes the code point that starts at `pos` and moves `pos` past it. A malformed sequence
    // consumes one byte and yields U+FFFD.
    static char32_t decodeUtf8(std::string_view utf8, std::size_t& pos);
};

}  // namespace quorint
