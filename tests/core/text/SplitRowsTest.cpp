/*
 * Checks how SplitRows::split wraps a UTF-8 text into rows of a width given in twips. It breaks at
 * CR LF, LF or a lone CR, wraps at blanks and breaks words wider than a row. It returns at most
 * the requested number of rows, while Result::count still reports every row the text needs.
 * widthMilliTwips gives the measured width those decisions rest on, and the named widths such as
 * kAddress stand for the real fields' room.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/SplitRows.h"

namespace quorint::test {

namespace {

// In Arial Narrow a digit is 456 thousandths of the em: 75.24 twips at 8.25 points, so 25
// digits are exactly 1881 twips wide, the room a box of 1941 twips leaves inside its margins.
const std::string kZeros25(25, '0');

// Each case gives a text, a width and the total row count expected with a cap of five rows.
TEST(SplitRowsTest, RowCountsOfTexts) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        int count;
    };
    // With 1881 twips of digits fitting 1941, the margins take 60 twips, so at 1940 only 1880
    // remain and the 25th digit moves to a second row. At 67 digits a row, 200 digits make 67 + 67
    // + 66, which is 3 rows. After "ab" the long word starts a fresh row, which gives 4 rows.
    const Case cases[] = {
        {"empty text", "", SplitRows::kProductNameAtStart, 1},
        {"short name", "Servicii de consultanta", SplitRows::kProductNameSingleRate, 1},
        {"CR LF, LF and CR each break once", "a\r\nb\nc\rd", SplitRows::kAddress, 4},
        {"break at the end opens an empty row", "a\r\n", SplitRows::kAddress, 2},
        {"two CR LF", "\r\n\r\n", SplitRows::kAddress, 3},
        {"LF then CR are two breaks", "\n\r", SplitRows::kAddress, 3},
        {"exactly filling a row", kZeros25, 1941, 1},
        {"one twip short", kZeros25, 1940, 2},
        {"blank after a full row hangs", kZeros25 + " ", 1941, 1},
        {"word after a full row wraps", kZeros25 + " 0", 1941, 2},
        // 5115 twips of room hold 67 digits.
        {"long word broken inside", std::string(200, '0'), SplitRows::kProductNameAtStart, 3},
        {"long word after a short one", "ab " + std::string(200, '0'),
         SplitRows::kProductNameAtStart, 4},
        {"product name, single rate",
         "Servicii de consultanta in domeniul tehnologiei informatiei conform contractului nr. "
         "125 din 12.03.2024",
         SplitRows::kProductNameSingleRate, 2},
        {"address",
         "Str. Mihai Eminescu nr. 45, bl. A3, sc. 2, et. 4, ap. 17, Sector 2, Bucuresti, cod "
         "postal 020081",
         SplitRows::kAddress, 2},
        {"address with a line break", "Str. Lunga nr. 1\r\nBucuresti", SplitRows::kAddress, 2},
    };
    for (const Case& c : cases) {
        // The third argument caps only the rows returned, not the count.
        const SplitRows::Result result = SplitRows::split(c.text, c.width, 5);
        EXPECT_EQ(result.count, c.count) << c.name;
        // The vector holds the smaller of count and the cap, so a 7-row text capped at 5 keeps 5.
        EXPECT_EQ(static_cast<int>(result.rows.size()), std::min(c.count, 5)) << c.name;
    }
}

TEST(SplitRowsTest, RowsBreakAtBlanksAndInsideLongWords) {
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> rows;
    };
    // Blanks at a wrap point are dropped, so "   00" opens its row with "00". A break at the very
    // end yields an empty last row. 26 digits at 1941 split 25 + 1. A long word after "ab" starts
    // its own row rather than filling the rest of the first one.
    const Case cases[] = {
        {"", 5550, {""}},
        {"a\r\nb\nc\rd", 5550, {"a", "b", "c", "d"}},
        {"a\r\n", 5550, {"a", ""}},
        {kZeros25 + " 0", 1941, {kZeros25, "0"}},
        {kZeros25 + "   00", 1941, {kZeros25, "00"}},
        {std::string(26, '0'), 1941, {kZeros25, "0"}},
        {"ab " + std::string(30, '0'), 1941, {"ab", kZeros25, "00000"}},
        {"Servicii de consultanta in domeniul tehnologiei informatiei conform contractului nr. "
         "125 din 12.03.2024",
         SplitRows::kProductNameMultipleRates,
         {"Servicii de consultanta in domeniul tehnologiei informatiei conform",
          "contractului nr. 125 din 12.03.2024"}},
        // The letters the fonts lack are measured as their base letters and kept whole.
        {"Șurub " + std::string(26, 's'), 1941, {"Șurub", std::string(26, 's')}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitRows::split(c.text, c.width, 5).rows, c.rows) << c.text;
    }
}

TEST(SplitRowsTest, RowsBeyondTheMaximumAreCountedButDropped) {
    // Seven lines with a cap of five: count says 7 but only the first five rows come back.
    const SplitRows::Result result = SplitRows::split("1\n2\n3\n4\n5\n6\n7", 4980, 5);
    EXPECT_EQ(result.count, 7);
    EXPECT_EQ(result.rows, (std::vector<std::string>{"1", "2", "3", "4", "5"}));

    // At the address width 72 digits fit a row, so 300 digits need 72 × 4 + 12, which is five
    // rows, of which the cap of 2 keeps the first two.
    const SplitRows::Result address =
        SplitRows::split(std::string(300, '0'), SplitRows::kAddress, 2);
    EXPECT_EQ(address.count, 5);
    ASSERT_EQ(address.rows.size(), 2U);
    EXPECT_EQ(address.rows[0].size(), 72U);
}

TEST(SplitRowsTest, RomanianLettersWrapLikeTheirBaseLetters) {
    // Each ș is two bytes in UTF-8 but is measured like s, so both texts must wrap at the same
    // places.
    const std::string plain = "Surub autofiletant " + std::string(80, 's');
    std::string marked = "Șurub autofiletant ";
    for (int i = 0; i < 80; ++i) {
        marked += "ș";
    }
    const SplitRows::Result a = SplitRows::split(plain, SplitRows::kProductNameMultipleRates, 5);
    const SplitRows::Result b = SplitRows::split(marked, SplitRows::kProductNameMultipleRates, 5);
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(b.count, a.count);
    for (std::size_t i = 0; i < b.rows.size(); ++i) {
        // The first row differs only by Ș taking one byte more than S, which also shows the run of
        // s starts on the next row. Later rows are all ș, so their byte size doubles while their
        // width stays the same.
        EXPECT_EQ(b.rows[i].size(), i == 0 ? a.rows[i].size() + 1 : a.rows[i].size() * 2)
            << "row " << i;
    }
}

TEST(SplitRowsTest, WidthOfAText) {
    EXPECT_EQ(SplitRows::widthMilliTwips(""), 0);
    // 25 digits measure 1881000 milli-twips, which is 1881 twips, the row width the constant's
    // note relies on.
    EXPECT_EQ(SplitRows::widthMilliTwips(kZeros25), 1881000);
    EXPECT_EQ(SplitRows::widthMilliTwips("ș"), SplitRows::widthMilliTwips("s"));
}

}  // namespace

}  // namespace quorint::test
