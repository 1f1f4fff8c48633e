#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/mail/CryptPassEmail.h"

namespace quorint::test {
namespace {

using namespace std::string_literals;

struct Vector {
    const char* clear;
    const char* key;
    const char* scrambled;
};

TEST(CryptPassEmail, ScramblesPrintableAsciiAsTheStoredPasswordsWere) {
    // Worked by hand: odd positions c - k (+127 when negative), even ones c + k (-127 above
    // 127), values below 35 as "!" and the character 40 higher.
    const Vector vectors[] = {
        {"", "73", ""},
        {"AB", "73", "!2u"},    // 65-55=10 -> "!2"; 66+51=117
        {"zz", "73", "C."},     // 122-55=67; 122+51-127=46
        {" !", "73", "hT"},     // 32-55+127=104; 33+51=84
        {"abc", "73", "*!>,"},  // 97-55=42; 98+51-127=22 -> "!>"; the key repeats: 99-55=44
        {"~~~", "73", "G2G"},   // 126-55=71; 126+51-127=50; 71
        {"7", "73", "!("},      // 55-55=0
        {"LL", "1", "!C}"},     // a one-character key: 76-49=27 -> "!C"; 76+49=125
        {"Qu0r1nt-Rel4y", "73", "!B)x&y!J=`!C!A5gB"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(CryptPassEmail::scramble(v.clear, v.key), v.scrambled) << v.clear;
        EXPECT_EQ(CryptPassEmail::unscramble(v.scrambled, v.key), v.clear) << v.clear;
    }
}

TEST(CryptPassEmail, EveryByteAtEitherPositionComesBackWithEveryDigitKey) {
    for (char first = '0'; first <= '9'; ++first) {
        for (char second = '0'; second <= '9'; ++second) {
            const std::string key{first, second};
            for (int byte = 0; byte < 256; ++byte) {
                for (const std::string& prefix : {""s, "x"s}) {
                    const std::string clear = prefix + static_cast<char>(byte) + "z";
                    const std::string scrambled = CryptPassEmail::scramble(clear, key);
                    ASSERT_EQ(CryptPassEmail::unscramble(scrambled, key), clear)
                        << "byte " << byte << " after \"" << prefix << "\" with key " << key;
                }
            }
        }
    }
}

TEST(CryptPassEmail, PasswordsOfAnyKindComeBack) {
    std::string printable;
    for (char ch = ' '; ch <= '~'; ++ch) printable += ch;
    const std::string passwords[] = {
        printable,
        "parol\xC4\x83\xE2\x82\xAC!",  // "parolă€!"
        "\x7f\x7f\x7f"s,
        "a\0b\0"s,
        "\x01\x02\t\r\n\x1f",
        "!!!!~~~~",
    };
    for (const char* key : {"73", "00", "99", "1", "abc", "\x7f"}) {
        for (const auto& clear : passwords) {
            const std::string scrambled = CryptPassEmail::scramble(clear, key);
            EXPECT_EQ(CryptPassEmail::unscramble(scrambled, key), clear) << "key " << key;
            for (char ch : scrambled) {
                EXPECT_LT(static_cast<unsigned char>(ch), 128u) << "stored text stays ASCII";
            }
        }
    }
}

TEST(CryptPassEmail, BytesOutsideTheSchemeAreWrittenAsAByteEscape) {
    // 0xC4 + '7' (55) = 251 = FB; 0x83 + '3' (51) = 182 = B6; DEL + 55 = 182 = B6.
    EXPECT_EQ(CryptPassEmail::scramble("\xC4\x83", "73"), "!~FB!~B6");
    EXPECT_EQ(CryptPassEmail::scramble("\x7f", "73"), "!~B6");
    EXPECT_EQ(CryptPassEmail::unscramble("!~fb!~b6", "73"), "\xC4\x83");
}

TEST(CryptPassEmail, ScrambledTextCanBeLongerThanTheClearText) {
    const std::string scrambled = CryptPassEmail::scramble("A", "73");
    EXPECT_EQ(scrambled.size(), 2u);
    EXPECT_EQ(scrambled.front(), '!');
}

TEST(CryptPassEmail, RefusesTextsThatNoScramblingProduced) {
    const std::string damaged[] = {
        "!",         // escape without its character
        "ab!",       // escape at the very end
        "!\x27",     // escaped value below 0
        "!K",        // escaped value 35: never escaped
        "!~4",       // byte escape cut short
        "!~GZ",      // not hex
        "!~98",      // 0x98 - 55 = 'a', which the plain scheme carries
        "ab cd",     // a blank is below 35 and must have been escaped
        "\xC4\x83",  // raw non-ASCII
        "abc\n",     // a line break is below 35 too
    };
    for (const auto& text : damaged) {
        EXPECT_THROW(CryptPassEmail::unscramble(text, "73"), std::invalid_argument) << text;
    }
}

TEST(CryptPassEmail, RefusesUnusableKeys) {
    for (const auto& key : {""s, "\xC3\xA9"s, "7\0"s}) {
        EXPECT_THROW(CryptPassEmail::scramble("secret", key), std::invalid_argument);
        EXPECT_THROW(CryptPassEmail::unscramble("secret", key), std::invalid_argument);
    }
}

}  // namespace
}  // namespace quorint::test
