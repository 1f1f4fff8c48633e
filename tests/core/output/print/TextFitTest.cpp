#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/output/layouts/TextFit.h"

namespace quorint::test {
namespace {

using Rows = std::vector<std::string>;

// Every character a tenth of the size wide: "abcd" at 10 points is 4 wide.
double characters(const std::string& text, double size) {
    double count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count * size / 10;
}

const TextFit::Measure kMeasure = characters;

TEST(TextFitTest, FloorIsSeventyPercentButNotUnderSixPoints) {
    EXPECT_DOUBLE_EQ(TextFit::floorOf(10), 7);
    EXPECT_DOUBLE_EQ(TextFit::floorOf(8), 6);
    EXPECT_DOUBLE_EQ(TextFit::floorOf(5), 5);
}

// A row keeps its size when it fits, shrinks as far as the floor, then is cut with "…" at the
// floor, never between the bytes of one letter and never after a blank.
TEST(TextFitTest, OneRowShrinksThenIsCut) {
    struct Case {
        const char* text;
        double width;
        Rows rows;
        double size;
    };
    for (const Case& c : std::vector<Case>{{"abcdefgh", 8, {"abcdefgh"}, 10},
                                           {"abcdefgh", 6, {"abcdefgh"}, 7.5},
                                           {"abcdefgh", 5.6, {"abcdefgh"}, 7},
                                           {"abcdefghij", 4.9, {"abcdef…"}, 7},
                                           {"abcde ghij", 4.9, {"abcde…"}, 7},
                                           {"abcd efghij", 4.2, {"abcd…"}, 7},
                                           {"șțăâîșțăâî", 4.9, {"șțăâîș…"}, 7},
                                           {"a\tb\nc", 10, {"a b c"}, 10}}) {
        const TextFit::Fitted fitted = TextFit::row(c.text, 10, c.width, kMeasure);
        EXPECT_EQ(fitted.rows, c.rows) << c.text << " in " << c.width;
        EXPECT_DOUBLE_EQ(fitted.size, c.size) << c.text << " in " << c.width;
    }
}

// The number a series names stays whole: the series is cut first.
TEST(TextFitTest, ARowKeepsItsEndAndCutsItsMiddle) {
    const TextFit::Fitted whole = TextFit::rowKeepingEnd("S: ", "AB", " N: 12", 10, 11, kMeasure);
    EXPECT_EQ(whole.rows, Rows{"S: AB N: 12"});
    EXPECT_DOUBLE_EQ(whole.size, 10);
    const TextFit::Fitted cut =
        TextFit::rowKeepingEnd("S: ", "ABCDEFGHIJ", " N: 12345", 10, 14, kMeasure);
    EXPECT_EQ(cut.rows, Rows{"S: ABCDEFG… N: 12345"});
    EXPECT_DOUBLE_EQ(cut.size, 7);
    // Too long even for that: the series becomes "…" and the row shrinks further.
    const TextFit::Fitted shrunk =
        TextFit::rowKeepingEnd("S: ", "ABCDEFGHIJ", " N: 1234567890123", 10, 14, kMeasure);
    EXPECT_EQ(shrunk.rows, Rows{"S: … N: 1234567890123"});
    EXPECT_LE(characters(shrunk.rows.front(), shrunk.size), 14);
}

TEST(TextFitTest, NumbersShrinkAsFarAsTheyMustAndAreNeverCut) {
    const TextFit::Fitted fitted = TextFit::number("9999999999.99", 10, 6.5, kMeasure);
    EXPECT_EQ(fitted.rows, Rows{"9999999999.99"});
    EXPECT_DOUBLE_EQ(fitted.size, 5);
    EXPECT_DOUBLE_EQ(TextFit::number("12.50", 10, 6.5, kMeasure).size, 10);
}

// Rows break at blanks, at every line break typed, and inside a word wider than a row; each
// row has its own width, and keeps the blanks typed inside it.
TEST(TextFitTest, WrapBreaksAtBlanksLineBreaksAndInsideLongWords) {
    struct Case {
        const char* text;
        std::vector<double> widths;
        Rows rows;
    };
    for (const Case& c :
         std::vector<Case>{{"aa bb cc dd", {5}, {"aa bb", "cc dd"}},
                           {"aa   bb cc", {7, 2}, {"aa   bb", "cc"}},
                           {"aa\r\nbb\rcc\ndd", {9}, {"aa", "bb", "cc", "dd"}},
                           {"abcdefghijk lm", {4}, {"abcd", "efgh", "ijk", "lm"}},
                           {"Sediu: Strada Lunga", {13, 6}, {"Sediu: Strada", "Lunga"}},
                           {"", {5}, {""}}}) {
        EXPECT_EQ(TextFit::wrap(c.text, 10, c.widths, kMeasure), c.rows) << c.text;
    }
}

// A text of several rows shrinks until it takes no more rows than it has; when even the floor
// does not bring it in, the last row holds what is left, cut with "…".
TEST(TextFitTest, RowsShrinkToTheirNumberThenTheLastIsCut) {
    const TextFit::Fitted fits = TextFit::rows("aaaa bbbb", 10, {4, 4}, kMeasure);
    EXPECT_EQ(fits.rows, (Rows{"aaaa", "bbbb"}));
    EXPECT_DOUBLE_EQ(fits.size, 10);

    const TextFit::Fitted shrunk = TextFit::rows("aaaa bbbb cc", 10, {4, 5}, kMeasure);
    EXPECT_EQ(shrunk.rows, (Rows{"aaaa", "bbbb cc"}));
    EXPECT_NEAR(shrunk.size, 50.0 / 7, 0.02);
    EXPECT_LE(characters("bbbb cc", shrunk.size), 5);

    const TextFit::Fitted cut =
        TextFit::rows("aaaa bbbb cccc dddd eeee ffff gggg", 10, {7, 7}, kMeasure);
    // As large as it can be while keeping as many rows as at the floor.
    EXPECT_EQ(cut.rows, (Rows{"aaaa bbbb", "cccc ddd…"}));
    EXPECT_NEAR(cut.size, 7.77, 0.01);
    // Rows the user broke stay as many at any size: the text keeps its size.
    const TextFit::Fitted broken = TextFit::rows("a\nb\nc", 10, {5, 5}, kMeasure);
    EXPECT_EQ(broken.rows, (Rows{"a", "b c"}));
    EXPECT_DOUBLE_EQ(broken.size, 10);
}

}  // namespace
}  // namespace quorint::test
