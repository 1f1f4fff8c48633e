/*
 * Checks that AmountSum, fed text cells through add, reaches the same exact Amount through sum and
 * the same text through result as AmountText::read gives for each cell. The cases cover plain and
 * odd cells, a long run of large additions, and the empty sum.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reports/AmountSum.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

// Every cell counts as AmountText::read reads it, whether it takes the quick way of a plain
// amount or not.
TEST(AmountSumTest, EachCellCountsAsTheAmountReaderReadsIt) {
    // The cells run from empty and sign-only text, through amounts with eighteen or nineteen
    // digits on one side of the point, to text with units, spaces, commas or repeated marks.
    const std::vector<std::string> cells = {
        "",
        "0",
        "119.00",
        "-12.5",
        "+7",
        "12.",
        ".5",
        "-.25",
        "0.000000000000000001",
        "123456789012345678.123456789012345678",
        "1234567890123456789",
        "0.1234567890123456789",
        "-",
        ".",
        "12.50 lei",
        " 1 234.5",
        "1,5",
        "abc",
        "1.2.3",
        "--5",
    };
    for (const std::string& cell : cells) {
        // Each cell gets a fresh sum, so every expectation compares one cell's reading alone.
        AmountSum sum;
        sum.add(cell);
        EXPECT_EQ(sum.sum(), AmountText::read(cell)) << '"' << cell << '"';
        EXPECT_EQ(sum.result(), AmountText::read(cell).toString()) << '"' << cell << '"';
    }
}

TEST(AmountSumTest, ALongSumStaysExactBeyondWhatOnePendingCountHolds) {
    const std::string big = "99999999999999999.999999999999999999";
    AmountSum sum;
    Amount expected;
    // The test mirrors each of the 300 rounds with Amount arithmetic, where the cell "-0.3 lei"
    // counts as minus 0.3. The totals must match to the last digit.
    for (int i = 0; i < 300; ++i) {
        sum.add(big);
        sum.add("0.1");
        sum.add("-0.3 lei");
        expected += Amount::parse(big) + Amount::parse("0.1") - Amount::parse("0.3");
    }
    EXPECT_EQ(sum.sum(), expected);
    EXPECT_EQ(sum.result(), expected.toString());
}

TEST(AmountSumTest, PlainAndOtherCellsAddUp) {
    AmountSum sum;
    for (const char* cell : {"0.1", "0.2", "-0.3", "5 lei", "", "x"}) sum.add(cell);
    // 0.1 + 0.2 - 0.3 + 5 = 5, so "5 lei" counts as 5, and "" and "x" add nothing.
    EXPECT_EQ(sum.sum(), Amount(5));
    EXPECT_EQ(AmountSum().result(), "0");
}

}  // namespace
}  // namespace quorint::test
