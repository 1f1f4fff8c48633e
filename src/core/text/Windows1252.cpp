/*
 * Converts between UTF-8 and Windows-1252. fromUtf8 chains decodeUtf8, which reads one code point,
 * with fromCodePoint, which maps it to one byte. toUtf8 goes the other way through toCodePoint and
 * appendUtf8. Both directions share the table for 0x80 to 0x9F, the only byte range not read as
 * the code point of the same value.
 */
#include "core/text/Windows1252.h"

#include <array>

namespace quorint {

namespace {

// U+FFFD is what every malformed sequence decodes to. fromCodePoint has no byte for it, so in
// fromUtf8 it ends as '?'.
constexpr char32_t kReplacement = 0xFFFD;

// Unicode of the codes 0x80 to 0x9F; 0 where the encoding leaves the code undefined.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct Substitute {
    char32_t codePoint;
    char letter;
};

// Comma-below and cedilla forms alike: documents are typed with either.
constexpr std::array<Substitute, 10> kRomanian = {{{0x0103, 'a'},
                                                   {0x0102, 'A'},
                                                   {0x0219, 's'},
                                                   {0x0218, 'S'},
                                                   {0x015F, 's'},
                                                   {0x015E, 'S'},
                                                   {0x021B, 't'},
                                                   {0x021A, 'T'},
                                                   {0x0163, 't'},
                                                   {0x0162, 'T'}}};

// A continuation byte has the form 10xxxxxx and adds six bits to the code point.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t Windows1252::decodeUtf8(std::string_view utf8, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    // The lead bits pick the length: 110xxxxx means two bytes, 1110xxxx three, 11110xxx four.
    // smallest is the least value each form may encode, so C0 80 (value 0) is rejected below as
    // overlong.
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // A sequence cut off by the end of the text consumes only its lead byte. The bytes after it
    // are then read one at a time, each giving U+FFFD.
    if (pos + length > utf8.size()) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[pos + i]);
        if (!isContinuation(byte)) {
            ++pos;
            return kReplacement;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return codePoint;
}

unsigned char Windows1252::fromCodePoint(char32_t codePoint) {
    // ASCII and 0xA0 to 0xFF have the same value as byte and as code point.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    // A linear search of the 32 entries; for example, U+20AC is at index 0 and gives 0x80.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    // Covers only the Romanian letters the code page lacks. â and î are Latin-1 and were returned
    // above.
    for (const Substitute& substitute : kRomanian) {
        if (substitute.codePoint == codePoint) {
            return static_cast<unsigned char>(substitute.letter);
        }
    }
    return '?';
}

std::optional<char32_t> Windows1252::toCodePoint(unsigned char byte) {
    // Below 0x80 and from 0xA0 up, the byte is its own code point.
    if (byte < 0x80 || byte >= 0xA0) return byte;
    const char32_t codePoint = kHighControls[byte - 0x80u];
    if (codePoint == 0) return std::nullopt;
    return codePoint;
}

std::optional<std::string> Windows1252::toUtf8(std::string_view bytes) {
    std::string utf8;
    // A capacity guess only: every byte from 0x80 up takes two or three UTF-8 bytes, so the string
    // may still grow.
    utf8.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        const std::optional<char32_t> codePoint = toCodePoint(static_cast<unsigned char>(byte));
        if (!codePoint) return std::nullopt;
        appendUtf8(utf8, *codePoint);
    }
    return utf8;
}

void Windows1252::appendUtf8(std::string& utf8, char32_t codePoint) {
    const auto put = [&utf8](char32_t bits) { utf8.push_back(static_cast<char>(bits)); };
    // Example: U+0219 (ș) is 0x219, so it takes the two-byte form: 0xC0 | 0x8 gives 0xC8, and 0x80
    // | 0x19 gives 0x99.
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

std::string Windows1252::fromUtf8(std::string_view utf8) {
    std::string result;
    result.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Each decoded code point gives one output byte. A malformed sequence therefore gives one
        // '?' per byte it spans.
        result.push_back(static_cast<char>(fromCodePoint(decodeUtf8(utf8, pos))));
    }
    return result;
}

}  // namespace quorint
