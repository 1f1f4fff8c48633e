/*
 * Checks three helpers of MimeMessage: base64 encoding, encoding of non-ASCII header text into
 * encoded words, and refusal of addresses holding blanks, brackets, commas or line breaks.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/platform/MimeMessage.h"

namespace quorint::test {
namespace {

TEST(MimeMessageTest, Base64FollowsTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [clear, encoded] : cases) EXPECT_EQ(MimeMessage::base64(clear), encoded);
    // The length argument keeps the zero byte; built from the literal alone, the string would stop
    // before it.
    EXPECT_EQ(MimeMessage::base64(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST(MimeMessageTest, EncodedWordsOnlyForTextsOutsidePlainAscii) {
    EXPECT_EQ(MimeMessage::encodedWords("Factura FCT 12"), "Factura FCT 12");
    EXPECT_EQ(MimeMessage::encodedWords("Factură"), "=?UTF-8?B?RmFjdHVyxIM=?=");
    // Thirty bytes of text a word: the word ends before a character that would not fit whole.
    std::string longText = "a";
    for (int i = 0; i < 30; ++i) longText += "ă";
    EXPECT_EQ(MimeMessage::encodedWords(longText),
              "=?UTF-8?B?YcSDxIPEg8SDxIPEg8SDxIPEg8SDxIPEg8SDxIM=?=\r\n "
              "=?UTF-8?B?xIPEg8SDxIPEg8SDxIPEg8SDxIPEg8SDxIPEg8SD?=\r\n "
              "=?UTF-8?B?xIM=?=");
}

TEST(MimeMessageTest, AddressesWithBlanksBracketsOrCommasAreRefused) {
    EXPECT_TRUE(MimeMessage::safeAddress("client@exemplu.ro"));
    for (const char* bad : {"", "a b@c.ro", "a@c.ro>", "<a@c.ro", "a@c.ro,b@c.ro", "a@c.ro\r\n"}) {
        EXPECT_FALSE(MimeMessage::safeAddress(bad)) << bad;
    }
}

}  // namespace
}  // namespace quorint::test
