#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(AmountTextFormat, RoundsTheFifteenDigitTextHalfAwayFromZero) {
    const FormatCase cases[] = {
        // Halves that the nearest double puts just below .5: rounded as the user sees them.
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},
        {2.675, "0.00", "2.68"},
        {1.00005, "0.0000", "1.0001"},
        {0.285, "0.00", "0.29"},
        {-0.125, "0.00", "-0.13"},
        {-1.005, "0.00", "-1.01"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "0", "1"},
        {0.4999, "0", "0"},
        {0.05, "0.0", "0.1"},
        {0.0000005, "0.000000", "0.000001"},
        {0.00000049, "0.000000", "0.000000"},
        // Below the 15th digit nothing counts.
        {0.12499999999999999, "0.00", "0.13"},
        {0.1249999999999, "0.00", "0.12"},
        // Carries through every digit.
        {9.995, "0.00", "10.00"},
        {99.9996, "0.000", "100.000"},
        {-999.5, "0", "-1000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AmountText::format(c.value, c.pattern), c.expected)
            << c.value << " with " << c.pattern;
    }
}

TEST(AmountTextFormat, PrintsEveryDecimalOfThePattern) {
    const FormatCase cases[] = {
        {3, "0", "3"},
        {3, "0.0", "3.0"},
        {3, "0.00", "3.00"},
        {3, "0.000", "3.000"},
        {3, "0.0000", "3.0000"},
        {3, "0.00000", "3.00000"},
        {3, "0.000000", "3.000000"},
        {0.07, "0.00", "0.07"},
        {1234567.891, "0.00", "1234567.89"},
        {1e20, "0.00", "100000000000000000000.00"},
        {123456789012345678.0, "0", "123456789012346000"},
        {1e-20, "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AmountText::format(c.value, c.pattern), c.expected)
            << c.value << " with " << c.pattern;
    }
}

TEST(AmountTextFormat, ZeroNeverCarriesASign) {
    const FormatCase cases[] = {
        {-0.0, "0.00", "0.00"}, {-0.001, "0.00", "0.00"},  {-0.004999, "0.00", "0.00"},
        {-0.4, "0", "0"},       {-0.005, "0.00", "-0.01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AmountText::format(c.value, c.pattern), c.expected) << c.value;
    }
}

TEST(AmountTextFormat, DecimalsAreTheZerosAfterThePointAtMostSix) {
    const FormatCase cases[] = {
        {2.345, "", "2"},
        {2.345, "#", "2"},
        {2.345, "0.", "2"},
        {2.345, "#,##0.00", "2.35"},
        {1.23456789, "0.0000000000", "1.234568"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AmountText::format(c.value, c.pattern), c.expected) << '"' << c.pattern << '"';
    }
}

TEST(AmountTextFormat, NonFiniteValuesAreWrittenAsZero) {
    EXPECT_EQ(AmountText::format(std::numeric_limits<double>::quiet_NaN(), "0.00"), "0.00");
    EXPECT_EQ(AmountText::format(std::numeric_limits<double>::infinity(), "0.0"), "0.0");
    EXPECT_EQ(AmountText::format(-std::numeric_limits<double>::infinity(), "0"), "0");
}

TEST(AmountTextFormat, Fmt2IsTheTwoDecimalPattern) {
    for (double v : {0.125, -2.675, 3.0, 1e9 + 0.005, 0.0}) {
        EXPECT_EQ(AmountText::fmt2(v), AmountText::format(v, "0.00")) << v;
    }
}

// A line of 3 pieces at 10.0067: the value is written to two decimals and the unit price
// shown again is that value divided back, written without a pattern.
TEST(AmountTextFormat, LineValueAndUnitPriceDividedBack) {
    const std::string value = AmountText::fmt2(3 * 10.0067);
    EXPECT_EQ(value, "30.02");
    EXPECT_EQ(AmountText::plain(AmountText::read(value) / 3), "10.0066666666667");
}

struct ReadCase {
    const char* text;
    double expected;
};

TEST(AmountTextRead, TakesTheLeadingNumber) {
    const ReadCase cases[] = {
        {"12.50 lei", 12.5}, {"1,5", 1},       {"", 0},
        {"-3.2x", -3.2},     {".5", 0.5},      {"-.5", -0.5},
        {"5.", 5},           {"-", 0},         {".", 0},
        {"+4", 4},           {"abc", 0},       {"lei 12", 0},
        {"0012", 12},        {"1.2.3", 1.2},   {"1-2", 1},
        {"--3", 0},          {"3e5", 3},       {"19% - Normala", 19},
        {"30.02", 30.02},    {"-0.01", -0.01},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(AmountText::read(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(AmountTextRead, SkipsBlanksInsideTheNumber) {
    const ReadCase cases[] = {
        {"1 234.5", 1234.5}, {"  7", 7}, {"- 7", -7}, {"\t3 .2 5", 3.25}, {" 12 lei", 12},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(AmountText::read(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(AmountTextRead, NegativeZeroReadsAsPlainZero) {
    EXPECT_FALSE(std::signbit(AmountText::read("-0")));
    EXPECT_FALSE(std::signbit(AmountText::read("-0.000")));
}

TEST(AmountTextRead, NumbersBeyondDoubleReadAsZero) {
    EXPECT_EQ(AmountText::read(std::string(400, '9')), 0);
    EXPECT_EQ(AmountText::read("0." + std::string(400, '0') + "1"), 0);
    EXPECT_DOUBLE_EQ(AmountText::read(std::string(300, '9')), 1e300);
}

struct PlainCase {
    double value;
    const char* expected;
};

TEST(AmountTextPlain, FifteenSignificantDigitsWithoutTrailingZeros) {
    const PlainCase cases[] = {
        {10.0 / 3, "3.33333333333333"},
        {30.0 / 3, "10"},
        {30.02 / 3, "10.0066666666667"},
        {0.1 + 0.2, "0.3"},
        {-10.0 / 3, "-3.33333333333333"},
        {2.5, "2.5"},
        {100, "100"},
        {0, "0"},
        {-0.0, "0"},
        {0.00001, "0.00001"},
        {1.5e-7, "0.00000015"},
        {1e17, "100000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {2.0 / 3 * 1e6, "666666.666666667"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AmountText::plain(c.value), c.expected) << c.value;
    }
}

TEST(AmountTextPlain, NonFiniteValuesAreWrittenAsZero) {
    EXPECT_EQ(AmountText::plain(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(AmountText::plain(-std::numeric_limits<double>::infinity()), "0");
}

TEST(AmountTextRoundTrip, TextsReadBackToTheirValue) {
    for (double v : {10.0 / 3, -7.0 / 9, 1e-9 / 7, 98765.4321, 1e15 / 7, 0.3}) {
        const double back = AmountText::read(AmountText::plain(v));
        EXPECT_NEAR(back, v, std::abs(v) * 1e-14) << v;
        for (const char* pattern : {"0", "0.00", "0.000000"}) {
            const std::string text = AmountText::format(v, pattern);
            EXPECT_EQ(AmountText::format(AmountText::read(text), pattern), text) << v;
        }
    }
}

// A decimal comma in the program's locale must not leak into stored amounts.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class AmountTextUnderCommaLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    }
    void TearDown() override { std::locale::global(previous_); }

  private:
    std::locale previous_;
};

TEST_F(AmountTextUnderCommaLocale, StillWritesAndReadsAPoint) {
    EXPECT_EQ(AmountText::format(1234.5, "0.00"), "1234.50");
    EXPECT_EQ(AmountText::plain(1234.5), "1234.5");
    EXPECT_DOUBLE_EQ(AmountText::read("1234.5"), 1234.5);
    EXPECT_DOUBLE_EQ(AmountText::read("1234,5"), 1234);
}

}  // namespace
}  // namespace quorint::test
