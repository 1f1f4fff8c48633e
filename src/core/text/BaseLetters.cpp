/*
 * Replaces each accented Latin letter of a UTF-8 text with its base letters. Each code point that
 * decodeUtf8 reads is looked up first in a one-letter table for U+00C0-U+017F, then in the list of
 * two-letter bases. When neither gives a letter, the character is copied as its original bytes.
 */
#include "core/text/BaseLetters.h"

#include <array>

#include "core/text/Windows1252.h"

namespace quorint {

namespace {

// U+00C0 to U+00FF; a blank marks a sign that is no letter, "*" a letter written with two.
constexpr std::string_view kLatin1 =
    "AAAAAA*CEEEEIIIIDNOOOOO OUUUUY**"
    "aaaaaa*ceeeeiiiidnooooo ouuuuy*y";
// U+0100 to U+017F.
constexpr std::string_view kExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**"
    "RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// baseOf() indexes each table by code point less the start of its block, so each table must hold
// exactly one character per code point of that block.
static_assert(kLatin1.size() == 64 && kExtendedA.size() == 128);

struct Pair {
    char32_t codePoint;
    std::string_view letters;
};

// Searched only after the one-letter tables give a blank, a "*" or nothing. The last four entries,
// U+0218-U+021B, lie beyond both tables.
constexpr std::array<Pair, 13> kTwoLetters{{{0x00C6, "AE"},
                                            {0x00DE, "TH"},
                                            {0x00DF, "ss"},
                                            {0x00E6, "ae"},
                                            {0x00FE, "th"},
                                            {0x0132, "IJ"},
                                            {0x0133, "ij"},
                                            {0x0152, "OE"},
                                            {0x0153, "oe"},
                                            // Romanian with the comma below.
                                            {0x0218, "S"},
                                            {0x0219, "s"},
                                            {0x021A, "T"},
                                            {0x021B, "t"}}};

// The base letters of a code point; empty when it is none of the letters above.
std::string_view baseOf(char32_t codePoint) {
    std::string_view letter;
    if (codePoint >= 0xC0 && codePoint <= 0xFF) {
        letter = kLatin1.substr(codePoint - 0xC0, 1);
    } else if (codePoint >= 0x100 && codePoint <= 0x17F) {
        letter = kExtendedA.substr(codePoint - 0x100, 1);
    }
    // A blank or "*" falls through to the two-letter list. A sign that is not listed there gives
    // empty, so of() keeps its bytes.
    if (!letter.empty() && letter != " " && letter != "*") return letter;
    for (const Pair& pair : kTwoLetters) {
        if (pair.codePoint == codePoint) return pair.letters;
    }
    return {};
}

}  // namespace

std::string BaseLetters::of(std::string_view utf8) {
    std::string result;
    result.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const char32_t codePoint = Windows1252::decodeUtf8(utf8, pos);
        // An ASCII character never has a base form, so the lookup is skipped for it.
        const std::string_view base = codePoint < 0x80 ? std::string_view{} : baseOf(codePoint);
        if (base.empty()) {
            // The bytes that decodeUtf8 consumed are copied as they are, so unlisted characters
            // and malformed sequences stay unchanged. The loop moves on only through decodeUtf8
            // advancing pos.
            result.append(utf8.substr(start, pos - start));
        } else {
            result.append(base);
        }
    }
    return result;
}

}  // namespace quorint
