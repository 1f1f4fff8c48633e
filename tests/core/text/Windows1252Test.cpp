/*
 * Checks Windows1252::fromUtf8, which turns UTF-8 into one byte per character. A character the
 * code page holds gets its byte, Romanian letters with comma-below or cedilla lose their mark, and
 * anything else becomes '?'. Malformed UTF-8 yields one '?' per offending byte. decodeUtf8 is
 * checked to return one code point and move the position past all of its bytes.
 */
#include <gtest/gtest.h>

#include "core/text/Windows1252.h"

namespace quorint::test {

namespace {

TEST(Windows1252Test, ConvertsUtf8ToOneBytePerCharacter) {
    struct Case {
        const char* utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"Factura nr. 12 (copie)\r\n", "Factura nr. 12 (copie)\r\n"},
        // Letters with a place in the encoding keep it.
        {"Câmpina, Bârlad, Înalt, Îmi", "C\xE2mpina, B\xE2rlad, \xCEnalt, \xCEmi"},
        {"© 10 € – „citat”",
         "\xA9 10 \x80 \x96 \x84"
         "citat\x94"},
        {"Šoštanj Œuvre ÿ",
         "\x8A"
         "o\x9Atanj \x8C"
         "uvre \xFF"},
        // Comma-below and cedilla forms alike lose their mark.
        {"ă Ă ș Ș ş Ş ț Ț ţ Ţ", "a A s S s S t T t T"},
        {"Știința țării", "Stiinta tarii"},
        // Outside the encoding.
        {"Ωmega 😀 Ł", "?mega ? ?"},
        {"\xC2\x81", "?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Windows1252::fromUtf8(c.utf8), c.expected) << c.utf8;
    }
}

// Overlong forms, surrogates and values past U+10FFFF are refused byte by byte, like truncated or
// stray bytes. A byte after a failed lead, such as '(', is still read as its own character.
TEST(Windows1252Test, MalformedUtf8BecomesOneQuestionMarkPerByte) {
    struct Case {
        std::string utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"a\xFFz", "a?z"},
        {"\xC3", "?"},                 // truncated at the end
        {"\xC3(", "?("},               // lead without continuation
        {"\xC0\xAF", "??"},            // overlong '/'
        {"\xED\xA0\x80", "???"},       // surrogate
        {"\xF4\x90\x80\x80", "????"},  // past U+10FFFF
        {"\x80x", "?x"},               // stray continuation
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Windows1252::fromUtf8(c.utf8), c.expected);
    }
}

// The position moves by 1, 2, 3 and then 4 bytes, the UTF-8 lengths of these characters, giving 1,
// 3, 6 and 10.
TEST(Windows1252Test, DecodeMovesPastEachCharacter) {
    const std::string text = "aș€😀";
    std::size_t pos = 0;
    EXPECT_EQ(Windows1252::decodeUtf8(text, pos), U'a');
    EXPECT_EQ(pos, 1U);
    EXPECT_EQ(Windows1252::decodeUtf8(text, pos), U'ș');
    EXPECT_EQ(pos, 3U);
    EXPECT_EQ(Windows1252::decodeUtf8(text, pos), U'€');
    EXPECT_EQ(pos, 6U);
    EXPECT_EQ(Windows1252::decodeUtf8(text, pos), U'😀');
    EXPECT_EQ(pos, 10U);
}

}  // namespace

}  // namespace quorint::test
