#include <gtest/gtest.h>

#include "core/text/AsciiText.h"

namespace quorint::test {
namespace {

// Only A-Z/a-z change: a Romanian letter in UTF-8 keeps its bytes, so "ŞCOALĂ" and "şcoală"
// stay different keys, as they would on any machine.
TEST(AsciiTextTest, CaseChangesOnlyAsciiLetters) {
    EXPECT_EQ(AsciiText::lower("FCT12 / Ab-Z"), "fct12 / ab-z");
    EXPECT_EQ(AsciiText::upper("courier new 1"), "COURIER NEW 1");
    EXPECT_EQ(AsciiText::lower("ŞCOALĂ"),
              "\xC5\x9E"
              "coal\xC4\x82");
    EXPECT_TRUE(AsciiText::equalsIgnoringCase("[MAIN]", "[main]"));
    EXPECT_FALSE(AsciiText::equalsIgnoringCase("[Main] ", "[main]"));
    EXPECT_FALSE(AsciiText::equalsIgnoringCase("Ă", "ă"));
}

TEST(AsciiTextTest, TrimBlanksRemovesSpacesOnlyAtBothEnds) {
    EXPECT_EQ(AsciiText::trimBlanks("  FCT 1  "), "FCT 1");
    EXPECT_EQ(AsciiText::trimBlanks("   "), "");
    EXPECT_EQ(AsciiText::trimBlanks("\tx\t"), "\tx\t");
}

TEST(AsciiTextTest, TrimWhitespaceRemovesLineEndsAndTabsToo) {
    EXPECT_EQ(AsciiText::trimWhitespace(" \t4.9712 $ 4.55\r\n"), "4.9712 $ 4.55");
    EXPECT_EQ(AsciiText::trimWhitespace("\r\n\t "), "");
    EXPECT_EQ(AsciiText::trimWhitespace("x\fy"), "x\fy");
}

}  // namespace
}  // namespace quorint::test
