/*
 * Checks PrintableText::of, which turns tab, CR and LF into a space and removes other controls,
 * NUL, C1 controls, direction marks, the zero-width space and the byte order mark. Every visible
 * character stays, markup-like text included.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/PrintableText.h"

namespace quorint {
namespace {

TEST(PrintableTextTest, ControlsAndInvisibleMarksLeaveThePage) {
    using namespace std::string_literals;
    struct Case {
        std::string typed;
        std::string shown;
    };
    // The literals are split after \x escapes so that a following letter such as B is not read as
    // another hex digit; the s suffix keeps the NUL inside the std::string.
    const Case cases[] = {
        {"Ștefan Țăndărei", "Ștefan Țăndărei"},
        {"A\tB\rC\nD", "A B C D"},
        {"A\x01\x1b\x7f"
         "B",
         "AB"},
        {"Alfa\0Beta"s, "AlfaBeta"},
        // C1 controls, as UTF-8.
        {"A\u0085\u009f"
         "B",
         "AB"},
        {"Alfa \u202E"
         "ABC\u200F SRL",
         "Alfa ABC SRL"},
        {"\u200B\u2066x\u2069\uFEFF", "x"},
        // Visible characters stay, with or without a glyph in the font.
        {"Plata \U0001F4B6 <b>&amp;</b> '; --", "Plata \U0001F4B6 <b>&amp;</b> '; --"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintableText::of(c.typed), c.shown) << c.typed;
    }
}

}  // namespace
}  // namespace quorint
