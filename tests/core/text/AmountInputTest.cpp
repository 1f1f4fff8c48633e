/*
 * Tests AmountInput, the strict reader for amounts typed into boxes, through its three entry
 * points: any decimal, a positive value and a percentage. Each table pairs a text with the value
 * it must read as, or with nullptr when it must be refused, and expectReads compares by value
 * through Amount::parse. A randomized check ties the strict rule to AmountText's lenient reading
 * and to Amount's own printing, so that an accepted text reads as the same number everywhere.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/text/Amount.h"
#include "core/text/AmountInput.h"
#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

struct Case {
    std::string text;
    // nullptr: not a number a box takes.
    const char* value;
};

// Taking a function pointer lets every AmountInput entry point run through the same table check.
void expectReads(std::optional<Amount> (*reader)(std::string_view),
                 const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const std::optional<Amount> read = reader(c.text);
        if (c.value == nullptr) {
            // The message after EXPECT_FALSE is evaluated only when the check fails, that is when
            // read holds a value, so *read never dereferences an empty optional.
            EXPECT_FALSE(read.has_value()) << '"' << c.text << "\" read as " << *read;
        } else {
            ASSERT_TRUE(read.has_value()) << '"' << c.text << '"';
            // Comparing parsed values makes "-12.50" and "-12.5" the same number.
            EXPECT_EQ(*read, Amount::parse(c.value)) << '"' << c.text << '"';
        }
    }
}

TEST(AmountInputTest, TakesPlainDecimalNumbersOnly) {
    // Only a leading minus, digits and one point are taken; the point may stand at either end but
    // not alone, and plus signs, spaces, commas, exponents and hex are refused. At most eighteen
    // decimals and the range ends of Amount are accepted. The NUL case splits its literal so that
    // \0 and 2 are not read as one octal escape, and its length of 3 keeps the NUL inside the
    // text.
    expectReads(&AmountInput::read,
                {
                    {"12.5", "12.5"},
                    {"0", "0"},
                    {"-3", "-3"},
                    {"-12.50", "-12.5"},
                    {"-0", "0"},
                    {".5", "0.5"},
                    {"5.", "5"},
                    {"007", "7"},
                    // Sixteen digits are read whole, never a digit fewer.
                    {"1234567890123456", "1234567890123456"},
                    {"0.123456789012345678", "0.123456789012345678"},
                    {"170141183460469231731.687303715884105727",
                     "170141183460469231731.687303715884105727"},
                    {"-170141183460469231731.687303715884105727",
                     "-170141183460469231731.687303715884105727"},
                    // What the lenient rule would read as another number.
                    {"12,5", nullptr},
                    {"1,234.5", nullptr},
                    {"1e3", nullptr},
                    {"1E3", nullptr},
                    {"3abc", nullptr},
                    {"abc", nullptr},
                    {"12.50 lei", nullptr},
                    {"1 234.5", nullptr},
                    {" 1", nullptr},
                    {"1 ", nullptr},
                    {"\t1", nullptr},
                    {"1\n", nullptr},
                    {std::string("1\0"
                                 "2",
                                 3),
                     nullptr},
                    {"0x10", nullptr},
                    {"1.2.3", nullptr},
                    {"--1", nullptr},
                    {"1-", nullptr},
                    {"+1", nullptr},
                    {"", nullptr},
                    {"-", nullptr},
                    {".", nullptr},
                    {"-.", nullptr},
                    {"inf", nullptr},
                    {"NaN", nullptr},
                    {"\xD9\xA1", nullptr},
                    // A 19th decimal would be rounded away; beyond the range nothing holds it.
                    {"0.1234567890123456789", nullptr},
                    {"170141183460469231731.687303715884105728", nullptr},
                    {"1000000000000000000000", nullptr},
                });
}

TEST(AmountInputTest, RatesAndFixedDiscountsArePositive) {
    // Zero is refused in every spelling, "-0" included, while the smallest step of 10^-18 is
    // taken.
    expectReads(&AmountInput::positive, {
                                            {"4.9712", "4.9712"},
                                            {"0.0001", "0.0001"},
                                            {"0.000000000000000001", "0.000000000000000001"},
                                            {"0", nullptr},
                                            {"0.0000", nullptr},
                                            {"-0", nullptr},
                                            {"-4.5", nullptr},
                                            {"abc", nullptr},
                                            {"4,5", nullptr},
                                        });
}

TEST(AmountInputTest, APercentageIsAboveZeroAndAtMostAHundred) {
    // Trailing zeros are fine, so "100.000" reads as 100; anything above 100 or not above zero is
    // refused, and a comma is still no decimal point.
    expectReads(&AmountInput::percentage, {
                                              {"10", "10"},
                                              {"0.5", "0.5"},
                                              {"100", "100"},
                                              {"100.000", "100"},
                                              {"0", nullptr},
                                              {"-10", nullptr},
                                              {"100.01", nullptr},
                                              {"150", nullptr},
                                              {"12,5", nullptr},
                                          });
}

// Whatever is taken is stored as typed and read back later by the lenient rule: both must
// see the same number, or a stored amount would change its value between two readings.
TEST(AmountInputTest, WhatIsTakenReadsBackAsTheSameNumber) {
    // A fixed seed makes any failing text come back on every run.
    std::mt19937 random(20261214);
    // Digits twice over, so that numbers come often enough for the check to mean something.
    const std::string alphabet = "01234567890123456789.-+ ,e\tx";
    // The lengths include zero, so the empty text is drawn too.
    std::uniform_int_distribution<std::size_t> length(0, 24);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    int taken = 0;
    for (int i = 0; i < 50000; ++i) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n) text += alphabet[pick(random)];
        const auto read = AmountInput::read(text);
        if (!read) continue;
        ++taken;
        // The lenient reader must give the same value for every text the strict one accepts.
        ASSERT_EQ(AmountText::read(text), *read) << '"' << text << '"';
        // Printing the value and reading it strictly again must give it back, so an amount
        // survives a write and a read.
        ASSERT_EQ(AmountInput::read(read->toString()), read) << '"' << text << '"';
    }
    // At least 1000 of the 50000 texts must be accepted, or the checks above would pass on almost
    // nothing.
    EXPECT_GT(taken, 1000);
}

}  // namespace
}  // namespace quorint::test
