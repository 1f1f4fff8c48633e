#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorint {

// Texts live in UTF-8; the PDF fonts declare WinAnsiEncoding, so every drawn or measured text
// goes through here first. Files written by older Western European programs come back through
// here too.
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

    // The character of one byte; nullopt for the five codes the encoding leaves undefined
    // (0x81, 0x8D, 0x8F, 0x90, 0x9D).
    static std::optional<char32_t> toCodePoint(unsigned char byte);
    // `bytes` read in this encoding, as UTF-8; nullopt when a byte is one left undefined.
    static std::optional<std::string> toUtf8(std::string_view bytes);

    // Appends the UTF-8 form of `codePoint`, which is a Unicode scalar value.
    static void appendUtf8(std::string& utf8, char32_t codePoint);
};

}  // namespace quorint
