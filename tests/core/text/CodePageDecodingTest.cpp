/*
 * Checks the Windows-1250 and Windows-1252 decoders against the C library's iconv, then on
 * Romanian text, on undefined bytes, and on the UTF-8 encoder and decoder reached through
 * Windows1252. iconvOf converts a single byte and turns a refusal into nullopt. agreesWithIconv
 * runs every one of the 256 bytes through both sides, so a decoder must refuse exactly the bytes
 * iconv refuses and give the same UTF-8 for the rest.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <functional>
#include <optional>
#include <string>

#include "core/text/Windows1250.h"
#include "core/text/Windows1252.h"

namespace quorint::test {

namespace {

// What the C library's converter makes of one byte; nullopt where it refuses the byte.
std::optional<std::string> iconvOf(const char* encoding, unsigned char byte) {
    const iconv_t converter = iconv_open("UTF-8", encoding);
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << encoding;
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    // iconv returns (size_t)-1 when it cannot convert; the written length is sizeof out minus what
    // is left, and UTF-8 needs at most four of the eight bytes.
    const std::size_t done = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(out, sizeof out - outLeft);
}

using Decoder = std::function<std::optional<std::string>(std::string_view)>;

// Every byte, against the C library's table of the same code page.
void agreesWithIconv(const char* encoding, const Decoder& decode) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        // The values are compared as optionals, so a byte that one side refuses and the other
        // decodes fails too.
        EXPECT_EQ(decode(one), iconvOf(encoding, static_cast<unsigned char>(byte)))
            << encoding << " byte " << byte;
    }
}

TEST(CodePageDecodingTest, EveryByteReadsAsTheCLibraryReadsIt) {
    agreesWithIconv("CP1250", [](std::string_view bytes) { return Windows1250::toUtf8(bytes); });
    agreesWithIconv("CP1252", [](std::string_view bytes) { return Windows1252::toUtf8(bytes); });
}

TEST(CodePageDecodingTest, RomanianBytesPartTheTwoCodePages) {
    // "Ţară, şcoală, învăţământ" as Windows-1250 writes it.
    const std::string bytes =
        "\xDE"
        "ar\xE3, \xBA"
        "coal\xE3, \xEEnv\xE3\xFE\xE3m\xE2nt";
    // The same bytes give Romanian letters under Windows-1250 and other letters under
    // Windows-1252, so picking the wrong code page shows in the text.
    EXPECT_EQ(Windows1250::toUtf8(bytes), "Ţară, şcoală, învăţământ");
    EXPECT_EQ(Windows1252::toUtf8(bytes), "Þarã, ºcoalã, învãþãmânt");
}

TEST(CodePageDecodingTest, OneUndefinedByteRefusesTheWholeText) {
    // A single undefined byte makes the whole result nullopt rather than a text with a gap; an
    // empty text decodes to an empty text.
    EXPECT_EQ(Windows1250::toUtf8("abc\x98"), std::nullopt);
    EXPECT_EQ(Windows1252::toUtf8("\x81xyz"), std::nullopt);
    EXPECT_EQ(Windows1250::toUtf8(""), "");
    // A byte one code page leaves undefined may be a letter of the other.
    EXPECT_EQ(Windows1250::toUtf8("\x8D"), "Ť");
    EXPECT_EQ(Windows1252::toUtf8("\x83"), "ƒ");
}

TEST(CodePageDecodingTest, Utf8IsWrittenInItsShortestForm) {
    const struct {
        char32_t codePoint;
        const char* utf8;
    } cases[] = {{U'A', "A"},
                 {0x7F, "\x7F"},
                 {0x80, "\xC2\x80"},
                 {0x7FF, "\xDF\xBF"},
                 {0x800, "\xE0\xA0\x80"},
                 {0x20AC, "€"},
                 {0xFFFF, "\xEF\xBF\xBF"},
                 {0x10000, "\xF0\x90\x80\x80"},
                 {0x1F600, "😀"}};
    // The cases sit on each side of the limits where the UTF-8 length grows (0x7F/0x80,
    // 0x7FF/0x800, 0xFFFF/0x10000), so a limit that is off by one changes the byte count.
    for (const auto& c : cases) {
        std::string utf8;
        Windows1252::appendUtf8(utf8, c.codePoint);
        EXPECT_EQ(utf8, c.utf8) << static_cast<unsigned>(c.codePoint);
        std::size_t pos = 0;
        // decodeUtf8 must read the bytes just written, from position 0, back to the same code
        // point.
        EXPECT_EQ(Windows1252::decodeUtf8(utf8, pos), c.codePoint);
    }
}

}  // namespace

}  // namespace quorint::test
