/*
 * Tests Amount, a signed decimal with eighteen fixed decimals whose range stops one unit of 10^-18
 * short of 2^127 units either way. The cases cover parsing and printing, rounding of excess
 * decimals half away from zero, and the refusal of malformed and out-of-range text. They also
 * cover exact sums, and products and quotients rounded at the eighteenth decimal. Overflow and
 * division by zero must throw, and values can be rounded to decimals or significant digits. kMax
 * and kMin recur throughout to show that each operation reaches the ends of the range without
 * wrapping.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/text/Amount.h"

namespace quorint::test {
namespace {

// The ends of the range, one unit of 10^-18 short of 2^127 units either way.
const std::string kMax = "170141183460469231731.687303715884105727";
// kMin is kMax negated, so the range is symmetric and negating either end stays inside it.
const std::string kMin = "-" + kMax;

Amount amount(const std::string& text) { return Amount::parse(text); }

// There is no constructor from double or float and no implicit conversion from bool, so a binary
// floating value or a stray condition cannot become an amount unnoticed.
static_assert(!std::is_constructible_v<Amount, double>);
static_assert(!std::is_constructible_v<Amount, float>);
static_assert(!std::is_convertible_v<bool, Amount>);

struct TextCase {
    std::string text;
    std::string written;
};

TEST(AmountParsing, ParseKeepsEveryDigitAndToStringWritesThemBack) {
    // Parse takes a leading plus, a point at either end and leading zeros; printing drops trailing
    // zeros and the sign of zero. 9007199254740993 is 2^53 + 1, the first integer a double cannot
    // hold, and 18446744073709551616 is 2^64.
    const TextCase cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"-0.000", "0"},
        {"+1.50", "1.5"},
        {".5", "0.5"},
        {"-.5", "-0.5"},
        {"5.", "5"},
        {"007.0100", "7.01"},
        {"0.000000000000000001", "0.000000000000000001"},
        {"12345678901234567890.123456789012345678", "12345678901234567890.123456789012345678"},
        {"9007199254740993", "9007199254740993"},
        {"18446744073709551616", "18446744073709551616"},
        {kMax, kMax},
        {kMin, kMin},
    };
    for (const auto& c : cases) {
        const Amount value = amount(c.text);
        EXPECT_EQ(value.toString(), c.written) << c.text;
        // Each printed text must parse back to the same value.
        EXPECT_EQ(Amount::parse(value.toString()), value) << c.text;
    }
}

TEST(AmountParsing, DecimalsBeyondTheEighteenthRoundHalfAwayFromZero) {
    // Half a unit at the nineteenth decimal rounds up to one unit for either sign, while just
    // under half drops to zero. 1.9999999999999999995 carries through every digit to 2, and a
    // digit four hundred places down simply rounds away.
    const TextCase cases[] = {
        {"0.0000000000000000005", "0.000000000000000001"},
        {"-0.0000000000000000005", "-0.000000000000000001"},
        {"0.00000000000000000049999", "0"},
        {"-0.00000000000000000049999", "0"},
        {"1.9999999999999999995", "2"},
        {"0." + std::string(400, '0') + "1", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(amount(c.text).toString(), c.written) << c.text;
    }
    // A negative text that rounds to zero gives a zero with no sign.
    EXPECT_FALSE(amount("-0.0000000000000000001").isNegative());
}

TEST(AmountParsing, ParseRefusesWhatIsNotADecimalNumber) {
    // Unlike AmountInput, parse accepts a leading plus, but not a bare "+" or "+-1".
    for (const char* text : {"", "-", "+", ".", "-.", "1.2.3", "1,5", " 1", "1 ", "1e5", "--1",
                             "+-1", "abc", "12 lei", "0x10", "1-"}) {
        EXPECT_THROW(Amount::parse(text), std::invalid_argument) << '"' << text << '"';
    }
}

TEST(AmountParsing, ParseRefusesNumbersBeyondTheRange) {
    // Text beyond the range throws out_of_range rather than invalid_argument. The third case's
    // nineteenth decimal rounds up to one unit past kMax, so rounding happens before the range
    // check.
    for (const std::string& text :
         {std::string("170141183460469231731.687303715884105728"),
          std::string("-170141183460469231731.687303715884105728"),
          std::string("170141183460469231731.6873037158841057275"),
          std::string("170141183460469231732"), "1" + std::string(21, '0'), std::string(400, '9'),
          // 2^128 units and a little: must not wrap to a small number.
          std::string("340282366920938463464")}) {
        EXPECT_THROW(Amount::parse(text), std::out_of_range) << text;
    }
}

TEST(AmountWhole, EverySixtyFourBitIntegerIsExact) {
    // The integer constructors hold every int64 and uint64 exactly, and the default value is zero.
    EXPECT_EQ(Amount(3), amount("3"));
    EXPECT_EQ(Amount(-7), amount("-7"));
    EXPECT_EQ(Amount(), Amount(0));
    EXPECT_EQ(Amount(std::numeric_limits<std::int64_t>::max()).toString(), "9223372036854775807");
    EXPECT_EQ(Amount(std::numeric_limits<std::int64_t>::min()).toString(), "-9223372036854775808");
    EXPECT_EQ(Amount(std::numeric_limits<std::uint64_t>::max()).toString(), "18446744073709551615");
}

TEST(AmountAddition, SumsAndDifferencesAreExact) {
    // 0.1 + 0.2 is exactly 0.3, which binary floating point cannot give.
    EXPECT_EQ(amount("0.1") + amount("0.2"), amount("0.3"));
    EXPECT_TRUE((amount("0.3") - amount("0.1") - amount("0.2")).isZero());
    EXPECT_TRUE((amount("0.07") - amount("0.01") - amount("0.06")).isZero());
    EXPECT_EQ(amount("12345.67") - amount("12335.96"), amount("9.71"));
    EXPECT_EQ(amount("1190.00") - amount("0.3"), amount("1189.7"));

    Amount sum;
    // Adding 0.01 a hundred thousand times gives exactly 1000, and taking it away again gives
    // exactly zero, so no error builds up.
    for (int i = 0; i < 100000; ++i) sum += amount("0.01");
    EXPECT_EQ(sum, Amount(1000));
    for (int i = 0; i < 100000; ++i) sum -= amount("0.01");
    EXPECT_TRUE(sum.isZero());
}

TEST(AmountAddition, ResultsBeyondTheRangeThrow) {
    const Amount unit = amount("0.000000000000000001");
    // One unit past either end throws overflow_error instead of wrapping.
    EXPECT_THROW(amount(kMax) + unit, std::overflow_error);
    EXPECT_THROW(amount(kMin) - unit, std::overflow_error);
    EXPECT_THROW(amount(kMin) + amount(kMin), std::overflow_error);
    EXPECT_THROW(amount(kMax) - amount(kMin), std::overflow_error);
    // The two ends cancel to zero because the range is symmetric.
    EXPECT_EQ(amount(kMax) + amount(kMin), Amount(0));
    EXPECT_EQ(amount(kMax) - unit + unit, amount(kMax));

    // A failing += leaves the amount as it was.
    Amount unchanged = amount(kMax);
    EXPECT_THROW(unchanged += unit, std::overflow_error);
    EXPECT_EQ(unchanged, amount(kMax));
}

TEST(AmountSign, NegationAndSignTests) {
    struct Case {
        std::string text;
        bool zero, negative, positive;
    };
    // Zero is neither negative nor positive, while one unit on either side of zero already has a
    // sign.
    const Case cases[] = {
        {"0", true, false, false},
        {"-0.000000000000000001", false, true, false},
        {"0.000000000000000001", false, false, true},
        {kMax, false, false, true},
        {kMin, false, true, false},
    };
    for (const auto& c : cases) {
        const Amount value = amount(c.text);
        EXPECT_EQ(value.isZero(), c.zero) << c.text;
        EXPECT_EQ(value.isNegative(), c.negative) << c.text;
        EXPECT_EQ(value.isPositive(), c.positive) << c.text;
        // Negating kMin is exact because kMin is -kMax, not one unit further out.
        EXPECT_EQ((-value).isNegative(), c.positive) << c.text;
        EXPECT_EQ(-(-value), value) << c.text;
        EXPECT_TRUE((value + -value).isZero()) << c.text;
    }
    EXPECT_EQ((-amount("12.5")).toString(), "-12.5");
    EXPECT_EQ((-Amount(0)).toString(), "0");
}

TEST(AmountOrder, ComparesByValue) {
    const std::vector<Amount> ascending = {amount(kMin),
                                           amount("-1"),
                                           amount("-0.000000000000000001"),
                                           Amount(0),
                                           amount("0.000000000000000001"),
                                           amount("0.1"),
                                           amount("1"),
                                           amount("18446744073709551616"),
                                           amount(kMax)};
    // Every pair is compared in both orders, so < and == must agree with the positions in the
    // list.
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            EXPECT_EQ(ascending[i] < ascending[j], i < j) << ascending[i] << " " << ascending[j];
            EXPECT_EQ(ascending[i] == ascending[j], i == j) << ascending[i] << " " << ascending[j];
        }
    }
    // Equality goes by value, so trailing zeros don't matter, and an amount compares directly with
    // a plain integer.
    EXPECT_EQ(amount("1.50"), amount("1.5"));
    EXPECT_TRUE(amount("0.5") > 0);
    EXPECT_TRUE(amount("-0.5") < 0);
}

struct OperationCase {
    std::string a;
    std::string b;
    std::string expected;
};

TEST(AmountMultiplication, RoundsHalfAwayFromZeroAtTheLastDecimal) {
    // Every product is checked in both orders. 1e-18 times 0.5 is half a unit and rounds up to one
    // unit, while times 0.4999 it drops to 0. 1.000000001 times 1.000000000000000007 is exactly
    // 1.000000001000000007 plus 7e-27, which rounds away. 13043817825.332782 squared lands just
    // under kMax.
    const OperationCase cases[] = {
        {"3", "10.0067", "30.0201"},
        {"0.1", "0.1", "0.01"},
        {"-2.5", "4", "-10"},
        {"-1.5", "-1.5", "2.25"},
        {"0", "-5", "0"},
        {"0.000000000000000001", "0.5", "0.000000000000000001"},
        {"-0.000000000000000001", "0.5", "-0.000000000000000001"},
        {"0.000000000000000001", "0.4999", "0"},
        {"0.000000001", "0.000000000123456789", "0"},
        {"1.000000001", "1.000000000000000007", "1.000000001000000007"},
        {"123456789.123456789", "987654321.987654321", "121932631356500531.347203169112635269"},
        {"13043817825.332782", "13043817825.332782", "170141183460469226191.989043859524"},
        {kMax, "1", kMax},
        {kMax, "-1", kMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(amount(c.a) * amount(c.b), amount(c.expected)) << c.a << " x " << c.b;
        EXPECT_EQ(amount(c.b) * amount(c.a), amount(c.expected)) << c.b << " x " << c.a;
    }
}

TEST(AmountMultiplication, ProductsBeyondTheRangeThrow) {
    // 10^11 times 10^10 is 10^21, above kMax of about 1.7 times 10^20. One more unit in the last
    // decimal of 13043817825.332782 pushes its square past the range.
    EXPECT_THROW(amount("100000000000") * amount("10000000000"), std::overflow_error);
    EXPECT_THROW(amount(kMax) * amount("1.000000000000000001"), std::overflow_error);
    EXPECT_THROW(amount(kMin) * amount(kMin), std::overflow_error);
    EXPECT_THROW(amount("13043817825.332783") * amount("-13043817825.332783"), std::overflow_error);
}

TEST(AmountDivision, RoundsHalfAwayFromZeroAtTheLastDecimal) {
    // 10/3's nineteenth digit is 3, so the quotient rounds down; 20/3's is 6, so the last 6
    // becomes 7, and the sign follows the operands. 1e-18 halved is half a unit and rounds up,
    // while a third of it drops to zero.
    const OperationCase cases[] = {
        {"10", "3", "3.333333333333333333"},
        {"20", "3", "6.666666666666666667"},
        {"-20", "3", "-6.666666666666666667"},
        {"1", "-3", "-0.333333333333333333"},
        {"-1", "-3", "0.333333333333333333"},
        {"30.02", "3", "10.006666666666666667"},
        {"30", "3", "10"},
        {"0", "7", "0"},
        {"1", "0.000000000000000001", "1000000000000000000"},
        {"0.000000000000000001", "2", "0.000000000000000001"},
        {"-0.000000000000000001", "2", "-0.000000000000000001"},
        {"0.000000000000000001", "3", "0"},
        // Divisors past 2^64 units (18.45 and more) take the long way.
        {"100", "25", "4"},
        {"2", "30", "0.066666666666666667"},
        {"12345678901234567890.5", "98765432109876543.21", "124.999998860937500019"},
        // Mid-way the running remainder equals the divisor exactly: 2^60 and a small remainder.
        {"21.2676479325586682", "18.446744073709563961", "1.152921504606846976"},
        {kMax, kMax, "1"},
        {kMin, kMax, "-1"},
        {kMax, "-1", kMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(amount(c.a) / amount(c.b), amount(c.expected)) << c.a << " / " << c.b;
    }
}

TEST(AmountDivision, ByZeroOrBeyondTheRangeThrows) {
    for (const std::string& dividend : {std::string("1"), std::string("0"), kMax, kMin}) {
        // Division by zero throws domain_error for every dividend, zero included.
        EXPECT_THROW(amount(dividend) / Amount(0), std::domain_error) << dividend;
    }
    // kMax / 0.5 doubles it, 1000 / 1e-18 is 10^21, and kMin / 0.999999999999999999 grows just
    // past the end in magnitude.
    EXPECT_THROW(amount(kMax) / amount("0.5"), std::overflow_error);
    EXPECT_THROW(amount("1000") / amount("0.000000000000000001"), std::overflow_error);
    EXPECT_THROW(amount(kMin) / amount("0.999999999999999999"), std::overflow_error);
}

struct RoundingCase {
    std::string value;
    int places;
    std::string expected;
};

TEST(AmountRounding, ToDecimalsHalfAwayFromZero) {
    // Both 0.125 and -0.125 round away from zero to two decimals, and 9.995 carries up to 10. kMax
    // keeps its value at 18 places and rounds down to .687 at three.
    const RoundingCase cases[] = {
        {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},
        {"2.4999999", 0, "2"},
        {"0.125", 2, "0.13"},
        {"-0.125", 2, "-0.13"},
        {"0.005", 2, "0.01"},
        {"-0.004", 2, "0"},
        {"9.995", 2, "10"},
        {"-999.5", 0, "-1000"},
        {"0.0000005", 6, "0.000001"},
        {"1.23456789", 18, "1.23456789"},
        {"1.000000000000000001", 17, "1"},
        {kMax, 18, kMax},
        {kMax, 3, "170141183460469231731.687"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(amount(c.value).rounded(c.places), amount(c.expected))
            << c.value << " to " << c.places;
    }
    // -0.004 rounded to two decimals gives a zero with no sign.
    EXPECT_FALSE(amount("-0.004").rounded(2).isNegative());
}

TEST(AmountRounding, ToSignificantDigitsHalfAwayFromZero) {
    // Significant digits count from the first nonzero digit, so 0.00012345 to two gives 0.00012.
    // In 0.124999999999999990 the digit after the fifteenth is 9, so the rounding carries all the
    // way to 0.125. kMin has 39 digits, 21 whole and 18 decimal, so 39 digits leave it unchanged.
    const RoundingCase cases[] = {
        {"123456.789", 4, "123500"},
        {"0.00012345", 2, "0.00012"},
        {"0.00012355", 3, "0.000124"},
        {"-999.95", 4, "-1000"},
        {"10", 15, "10"},
        {"3.333333333333333333", 15, "3.33333333333333"},
        {"0.124999999999999990", 15, "0.125"},
        {"123456789012345678", 15, "123456789012346000"},
        {"0", 15, "0"},
        {"0.000000000000000001", 1, "0.000000000000000001"},
        {kMax, 15, "170141183460469000000"},
        {kMin, 39, kMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(amount(c.value).roundedToSignificantDigits(c.places), amount(c.expected))
            << c.value << " to " << c.places;
    }
}

TEST(AmountRounding, RefusesImpossibleRequests) {
    // Decimals outside 0 to 18 and zero significant digits are refused as invalid_argument.
    // Roundings that go past an end throw overflow_error: kMax to one decimal ends in .7, kMax to
    // one significant digit is 2 times 10^20, and kMin to no decimals ends in 732, all beyond the
    // range.
    EXPECT_THROW(Amount(1).rounded(-1), std::invalid_argument);
    EXPECT_THROW(Amount(1).rounded(19), std::invalid_argument);
    EXPECT_THROW(Amount(1).roundedToSignificantDigits(0), std::invalid_argument);
    EXPECT_THROW(amount(kMax).rounded(1), std::overflow_error);
    EXPECT_THROW(amount(kMin).rounded(0), std::overflow_error);
    EXPECT_THROW(amount(kMax).roundedToSignificantDigits(1), std::overflow_error);
}

}  // namespace
}  // namespace quorint::test
