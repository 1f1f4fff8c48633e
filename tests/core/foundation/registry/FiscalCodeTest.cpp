/*
 * Checks that FiscalCode::problem returns an empty string for a fiscal code that can serve as a
 * plain file name, and a message otherwise. The refused inputs include path separators, reserved
 * device names in any letter case, Demo, blanks or dots at either end, and control characters.
 */
#include <gtest/gtest.h>

#include "core/foundation/registry/FiscalCode.h"

namespace quorint::test {
namespace {

TEST(FiscalCodeTest, RefusesWhatCannotBeAPlainFileName) {
    const char* const refused[] = {"",    "../x", "a/b", "a\\b", "x\ny", "con",   "CON.txt",
                                   " 12", "12.",  ":",   "Demo", "DEMO", "demo",  "..",
                                   "12 ", "a.b",  "nul", "Com1", "LPT9", "a<b",   "a>b",
                                   "a|b", "a?b",  "a*b", "a\"b", "a\tb", "x\x7fy"};
    for (const char* cui : refused) {
        EXPECT_FALSE(FiscalCode::problem(cui).empty()) << "accepted \"" << cui << "\"";
    }
    // The view is built with an explicit length of 3 so the NUL stays inside it; built from the
    // bare literal, it would end at the NUL and hold only "a".
    EXPECT_FALSE(FiscalCode::problem(std::string_view("a\0b", 3)).empty());
}

TEST(FiscalCodeTest, AcceptsOrdinaryCodes) {
    for (const char* cui : {"12345678", "RO12345678", "RO 123", "Demo2", "COM10", "x-y_z"}) {
        EXPECT_EQ(FiscalCode::problem(cui), "") << cui;
    }
}

TEST(FiscalCodeTest, MessagesNameTheFiscalCode) {
    for (const char* cui : {"", "a/b", " 1", "1.2", "CON", "x\ny"}) {
        EXPECT_TRUE(FiscalCode::problem(cui).starts_with("Codul fiscal (CUI) ")) << cui;
    }
    // The message also quotes the character it refuses, here the slash.
    EXPECT_NE(FiscalCode::problem("a/b").find("\"/\""), std::string::npos);
}

}  // namespace
}  // namespace quorint::test
