/*
 * Checks EmailValidator::EmailValidator_mdl against a table of addresses and the verdict each must
 * get. The cases require exactly one "@", non-empty parts with no leading, trailing or doubled
 * dots, and a final part of two or three characters: "34" and "com" pass, "r" and "info" fail.
 * Blanks, "+", line breaks and non-ASCII bytes are refused.
 */
#include <gtest/gtest.h>

#include "core/mail/EmailValidator.h"

namespace quorint::test {
namespace {

struct AddressCase {
    const char* address;
    bool valid;
};

TEST(EmailValidator, ChecksTheAddressShape) {
    const AddressCase cases[] = {
        {"ion.popescu@firma.ro", true},
        {"a@b.co", true},
        {"x_y-z@mail.firma.com", true},
        {"ION.POPESCU@FIRMA.RO", true},
        {"1@2.34", true},
        {"-a-@-b-.ro", true},
        {"ion@firma.info", false},
        {"ion@firma.r", false},
        {"ion@firma.ro1x", false},
        {"ion..popescu@firma.ro", false},
        {"ion@firma..ro", false},
        {".ion@firma.ro", false},
        {"ion.@firma.ro", false},
        {"ion@.firma.ro", false},
        {"ion@firma.ro.", false},
        {"ion@firma", false},
        {"ion@firma.ro@alt.ro", false},
        {"a@b@c.ro", false},
        {"@firma.ro", false},
        {"ion@", false},
        {"ion", false},
        {"", false},
        {"ion popescu@firma.ro", false},
        {"ion+tag@firma.ro", false},
        {"ion@firma.ro ", false},
        {"\xC8\x99tefan@firma.ro", false},  // "ș"
        {"ion@firma.ro\n", false},
    };
    // On failure the address is printed in quotes, so a trailing blank or line break shows up.
    for (const auto& c : cases) {
        EXPECT_EQ(EmailValidator::EmailValidator_mdl(c.address), c.valid)
            << '"' << c.address << '"';
    }
}

}  // namespace
}  // namespace quorint::test
