/*
 * Checks the amount text layer. format writes an amount under a pattern such as "0.00", and fmt2
 * and plain are fixed forms of it. read takes the leading number out of any text, and reformat and
 * rounded are held to read-then-format and format-then-read. Writing first cuts a value to 15
 * significant digits, then rounds half away from zero to the pattern's decimals; reading keeps up
 * to 18 decimals and gives zero outside the range. The round-trip and reformat checks tie the
 * functions together, and a fixture swaps the global locale to show that none of them follows it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <locale>
#include <string>
#include <vector>

#include "core/text/Amount.h"
#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

// The largest magnitude read accepts: one more in the last decimal reads as zero in
// NumbersBeyondTheRangeReadAsZero, so this constant marks the top of the range in both signs.
const std::string kMax = "170141183460469231731.687303715884105727";

// Parses with Amount::parse rather than AmountText::read, so the expected values do not depend on
// the function under test.
Amount amount(const std::string& text) { return Amount::parse(text); }

struct FormatCase {
    const char* value;
    const char* pattern;
    const char* expected;
};

// EXPECT_EQ lets the remaining cases run after one fails, and the message names the value and
// pattern of the failing case.
void expectFormats(const std::vector<FormatCase>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(AmountText::format(amount(c.value), c.pattern), c.expected)
            << c.value << " with \"" << c.pattern << '"';
    }
}

TEST(AmountTextFormat, RoundsTheFifteenDigitTextHalfAwayFromZero) {
    // Each value is cut to 15 significant digits first: 0.12499999999999999 has 17, which round to
    // 0.125000000000000 and then to 0.13, while 0.1249999999999 has only 13 and stays below the
    // half.
    expectFormats({
        {"0.125", "0.00", "0.13"},
        {"1.005", "0.00", "1.01"},
        {"2.675", "0.00", "2.68"},
        {"1.00005", "0.0000", "1.0001"},
        {"0.285", "0.00", "0.29"},
        {"-0.125", "0.00", "-0.13"},
        {"-1.005", "0.00", "-1.01"},
        {"2.5", "0", "3"},
        {"-2.5", "0", "-3"},
        {"0.5", "0", "1"},
        {"0.4999", "0", "0"},
        {"0.05", "0.0", "0.1"},
        {"0.0000005", "0.000000", "0.000001"},
        {"0.00000049", "0.000000", "0.000000"},
        // Below the 15th digit nothing counts.
        {"0.12499999999999999", "0.00", "0.13"},
        {"0.1249999999999", "0.00", "0.12"},
        {"9.999999999999999999", "0.00", "10.00"},
        // Carries through every digit.
        {"9.995", "0.00", "10.00"},
        {"99.9996", "0.000", "100.000"},
        {"-999.5", "0", "-1000"},
    });
}

TEST(AmountTextFormat, PrintsEveryDecimalOfThePattern) {
    // 123456789012345678 keeps 15 digits, 123456789012345 with the next digit 6 rounding it up to
    // ...346, and the dropped places print as zeros.
    expectFormats({
        {"3", "0", "3"},
        {"3", "0.0", "3.0"},
        {"3", "0.00", "3.00"},
        {"3", "0.000", "3.000"},
        {"3", "0.0000", "3.0000"},
        {"3", "0.00000", "3.00000"},
        {"3", "0.000000", "3.000000"},
        {"0.07", "0.00", "0.07"},
        {"2.5", "0.000", "2.500"},
        {"1234567.891", "0.00", "1234567.89"},
        {"100000000000000000000", "0.00", "100000000000000000000.00"},
        {"123456789012345678", "0", "123456789012346000"},
        {"0.000000000000000001", "0.00", "0.00"},
    });
}

TEST(AmountTextFormat, ZeroNeverCarriesASign) {
    // A value that rounds to zero loses its minus, but -0.005 still rounds away from zero to -0.01
    // and keeps it.
    expectFormats({
        {"-0", "0.00", "0.00"},
        {"-0.001", "0.00", "0.00"},
        {"-0.004999", "0.00", "0.00"},
        {"-0.4", "0", "0"},
        {"-0.000000000000000001", "0.000000", "0.000000"},
        {"-0.005", "0.00", "-0.01"},
    });
}

TEST(AmountTextFormat, DecimalsAreTheZerosAfterThePointAtMostSix) {
    // The decimal count is the number of zeros after the point, capped at six: an empty pattern,
    // "#" and "0." give none, and ten zeros give six, so 1.23456789 prints 1.234568.
    expectFormats({
        {"2.345", "", "2"},
        {"2.345", "#", "2"},
        {"2.345", "0.", "2"},
        {"2.345", "#,##0.00", "2.35"},
        {"1.23456789", "0.0000000000", "1.234568"},
    });
}

TEST(AmountTextFormat, TheEndsOfTheRangeAreWritten) {
    // The 15-digit cut holds at the edges too: 170141183460469 is kept and the remaining integer
    // digits and all decimals print as zeros.
    EXPECT_EQ(AmountText::fmt2(amount(kMax)), "170141183460469000000.00");
    EXPECT_EQ(AmountText::format(-amount(kMax), "0.000000"), "-170141183460469000000.000000");
    EXPECT_EQ(AmountText::plain(-amount(kMax)), "-170141183460469000000");
}

TEST(AmountTextFormat, Fmt2IsTheTwoDecimalPattern) {
    // Halves, a negative, zero and a large value with a half cent all have to agree between fmt2
    // and the explicit pattern.
    for (const char* v : {"0.125", "-2.675", "3", "1000000000.005", "0"}) {
        EXPECT_EQ(AmountText::fmt2(amount(v)), AmountText::format(amount(v), "0.00")) << v;
    }
}

// Reformatting a stored text gives what reading and formatting it gives, whether or not the
// text is already written in the pattern's form: the texts the program writes, and those of
// other writers (blanks, signs, leading zeros, too many digits, negative zero, no digits).
TEST(AmountTextFormat, ReformatIsFormatOfRead) {
    // Fixed texts cover what the program writes and what other writers may leave; 3000 random
    // texts are added below.
    std::vector<std::string> texts = {"23877.62",
                                      "0.00",
                                      "-0.00",
                                      "0.05",
                                      "-0.05",
                                      "100",
                                      "100.0",
                                      "100.000",
                                      "007.50",
                                      "+5.00",
                                      " 5.00",
                                      "5.00 ",
                                      "5.00 lei",
                                      "1,50",
                                      "",
                                      "abc",
                                      "-",
                                      ".50",
                                      "5.",
                                      "-.5",
                                      "1e3",
                                      "00.00",
                                      "-00.10",
                                      "12.5x",
                                      "999999999999.99",
                                      "9999999999999.99",
                                      "99999999999999.99",
                                      "123456789012345.6",
                                      "1234567890123.45",
                                      "-1234567890123.45",
                                      "0.123456",
                                      "1.999999",
                                      kMax};
    // A fixed seed makes the random texts the same on every run, so a failure can be repeated.
    std::uint32_t seed = 35;
    // '0' appears twice in the alphabet, so zeros are drawn twice as often as any other character.
    const std::string alphabet = "0123456789.-+ 0";
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        // The length is seed % 19, from 0 to 18 characters; with the first seed of 35 the first
        // text is 16 characters long.
        for (int length = static_cast<int>(seed % 19); length > 0; --length) {
            // A linear congruential step; the character is taken from bits 16 and up, modulo the
            // 15 characters of the alphabet.
            seed = seed * 1664525u + 1013904223u;
            text += alphabet[(seed >> 16) % alphabet.size()];
        }
        // This extra step is needed: a length of 0 leaves the inner loop without touching the
        // seed, so without it every later length would also stay 0.
        seed = seed * 1664525u + 1013904223u;
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // Each text is tried under five patterns, the grouped "#,##0.00" among them.
        for (const char* pattern : {"0.00", "0", "0.000", "0.000000", "#,##0.00"}) {
            EXPECT_EQ(AmountText::reformat(text, pattern),
                      AmountText::format(AmountText::read(text), pattern))
                << '"' << text << "\" with \"" << pattern << '"';
        }
    }
}

// A line of 3 pieces at 10.0067: the value is written to two decimals and the unit price
// shown again is that value divided back, written without a pattern.
TEST(AmountTextFormat, LineValueAndUnitPriceDividedBack) {
    // 3 × 10.0067 is 30.0201, which two decimals write as 30.02.
    const std::string value = AmountText::fmt2(Amount(3) * amount("10.0067"));
    EXPECT_EQ(value, "30.02");
    // Dividing the written 30.02 back by 3 gives 10.00666..., which plain cuts to 15 significant
    // digits and rounds up at the last one.
    EXPECT_EQ(AmountText::plain(AmountText::read(value) / 3), "10.0066666666667");
}

struct ReadCase {
    std::string text;
    const char* expected;
};

void expectReads(const std::vector<ReadCase>& cases) {
    for (const auto& c : cases) {
        // Expected values go through Amount::parse, so the case text and the expected text may
        // differ in form while meaning the same value.
        EXPECT_EQ(AmountText::read(c.text), amount(c.expected)) << '"' << c.text << '"';
    }
}

TEST(AmountTextRead, TakesTheLeadingNumber) {
    // Reading stops at the first character that cannot continue the number: a comma, a second
    // point, a second sign, an exponent or a letter. A text that does not start with a number,
    // such as "lei 12", "--3" or "abc", reads as zero.
    expectReads({
        {"12.50 lei", "12.5"},
        {"1,5", "1"},
        {"", "0"},
        {"-3.2x", "-3.2"},
        {".5", "0.5"},
        {"-.5", "-0.5"},
        {"5.", "5"},
        {"-", "0"},
        {".", "0"},
        {"+4", "4"},
        {"abc", "0"},
        {"lei 12", "0"},
        {"0012", "12"},
        {"1.2.3", "1.2"},
        {"1-2", "1"},
        {"--3", "0"},
        {"+-3", "0"},
        {"3e5", "3"},
        {"19% - Normala", "19"},
        {"30.02", "30.02"},
        {"-0.01", "-0.01"},
        {"0.1", "0.1"},
    });
}

TEST(AmountTextRead, SkipsBlanksInsideTheNumber) {
    // Blanks and tabs between sign, digits and point are skipped, so "\t3 .2 5" reads as 3.25.
    expectReads({
        {"1 234.5", "1234.5"},
        {"  7", "7"},
        {"- 7", "-7"},
        {"\t3 .2 5", "3.25"},
        {" 12 lei", "12"},
    });
}

TEST(AmountTextRead, KeepsEveryDigitUpToTheEighteenthDecimal) {
    // Up to 18 decimals are kept exactly, and a 19th rounds the 18th half up: ...0005 becomes
    // ...001, while ...00049 drops back to 1.
    expectReads({
        {"9007199254740993", "9007199254740993"},
        {"12345678901234567890.123456789012345678", "12345678901234567890.123456789012345678"},
        {"1.0000000000000000005 lei", "1.000000000000000001"},
        {"1.00000000000000000049", "1"},
        {kMax, kMax.c_str()},
    });
}

TEST(AmountTextRead, NegativeZeroReadsAsPlainZero) {
    // A minus on a zero, or on a value below the 18th decimal, must come back as an unsigned zero.
    for (const char* text : {"-0", "-0.000", "-0.0000000000000000001"}) {
        EXPECT_FALSE(AmountText::read(text).isNegative()) << text;
        EXPECT_EQ(AmountText::read(text).toString(), "0") << text;
    }
}

TEST(AmountTextRead, NumbersBeyondTheRangeReadAsZero) {
    // Too large in either sign, even when written with blanks, gives zero rather than a cut value;
    // a 1 after 400 zeros is too small to keep and also gives zero.
    expectReads({
        {std::string(400, '9'), "0"},
        {"170141183460469231731.687303715884105728", "0"},
        {"-170141183460469231731.687303715884105728 lei", "0"},
        {"1 000 000 000 000 000 000 000", "0"},
        {"0." + std::string(400, '0') + "1", "0"},
    });
}

struct PlainCase {
    Amount value;
    const char* expected;
};

TEST(AmountTextPlain, FifteenSignificantDigitsWithoutTrailingZeros) {
    // plain keeps at most 15 significant digits and writes no trailing zeros or point: 10 / 3 * 3
    // comes back to "10", and tiny values keep their leading zeros down to 18 decimals.
    const PlainCase cases[] = {
        {Amount(10) / 3, "3.33333333333333"},
        {Amount(30) / 3, "10"},
        {amount("30.02") / 3, "10.0066666666667"},
        {amount("0.1") + amount("0.2"), "0.3"},
        {Amount(-10) / 3, "-3.33333333333333"},
        {amount("2.5"), "2.5"},
        {Amount(100), "100"},
        {Amount(0), "0"},
        {amount("-0"), "0"},
        {amount("0.00001"), "0.00001"},
        {amount("0.00000015"), "0.00000015"},
        {amount("100000000000000000"), "100000000000000000"},
        {amount("123456789012345678"), "123456789012346000"},
        {Amount(2) / 3 * 1000000, "666666.666666667"},
        {Amount(10) / 3 * 3, "10"},
        {amount("-0.000000000000000001"), "-0.000000000000000001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AmountText::plain(c.value), c.expected) << c.value;
    }
}

// Each of these came out wrong when amounts were binary fractions: 12345.67 - 12335.96 was
// written 9.71000000000095 and a paid invoice kept a rest of -0.0000000000000000555.
TEST(AmountTextArithmetic, SumsOfReadAmountsAreWrittenExactly) {
    struct Case {
        std::vector<const char*> terms;
        const char* plain;
        const char* fmt2;
    };
    // Each case adds read amounts and must land exactly on the decimal result, both in plain and
    // in fmt2.
    const Case cases[] = {
        {{"0.3", "-0.1", "-0.2"}, "0", "0.00"},
        {{"0.07", "-0.01", "-0.06"}, "0", "0.00"},
        {{"12345.67", "-12335.96"}, "9.71", "9.71"},
        {{"1190.00", "-0.3"}, "1189.7", "1189.70"},
        {{"9007199254740993", "-9007199254740992"}, "1", "1.00"},
        {{"0.1", "0.7"}, "0.8", "0.80"},
    };
    for (const auto& c : cases) {
        // Starts from a default Amount, which these sums require to be zero.
        Amount sum;
        for (const char* term : c.terms) sum += AmountText::read(term);
        EXPECT_EQ(AmountText::plain(sum), c.plain) << c.plain;
        EXPECT_EQ(AmountText::fmt2(sum), c.fmt2) << c.plain;
    }

    Amount total;
    // A hundred thousand additions of 0.01 must total exactly 1000, with no residue building up.
    for (int i = 0; i < 100000; ++i) total += AmountText::read("0.01");
    EXPECT_EQ(AmountText::plain(total), "1000");
}

TEST(AmountTextRoundTrip, TextsReadBackToTheirValue) {
    const Amount values[] = {Amount(10) / 3,
                             Amount(-7) / 9,
                             amount("0.000000001") / 7,
                             amount("98765.4321"),
                             Amount(1000000000000000) / 7,
                             amount("0.3")};
    for (const Amount& v : values) {
        const Amount back = AmountText::read(AmountText::plain(v));
        const Amount error = back - v;
        // The allowed error is |v| × 10^-14; 3.33333333333333 read back for 10/3 is off by about
        // 3.3e-15, well inside the bound of about 3.3e-14.
        const Amount bound = (v.isNegative() ? -v : v) * amount("0.00000000000001");
        EXPECT_LE(error.isNegative() ? -error : error, bound) << v;
        // Writing the read-back value again must give the same text, so plain is stable after one
        // round trip.
        EXPECT_EQ(AmountText::plain(back), AmountText::plain(v)) << v;
        for (const char* pattern : {"0", "0.00", "0.000000"}) {
            const std::string text = AmountText::format(v, pattern);
            // A patterned text must be a fixed point: reading it and formatting it again leaves it
            // unchanged.
            EXPECT_EQ(AmountText::format(AmountText::read(text), pattern), text) << v;
        }
    }
}

// The value a pattern writes is the one read back from the written text, so a figure compared
// or carried on "as printed" never differs from the print by a residue.
TEST(AmountTextRounded, IsTheValueTheWrittenTextReadsBackTo) {
    struct Case {
        Amount value;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {amount("2.345"), "0.00", "2.35"},
        {amount("-2.345"), "0.00", "-2.35"},
        {amount("-0.004"), "0.00", "0"},
        {amount("0.12499999999999999"), "0.00", "0.13"},
        {Amount(10) / 3 * 3, "0.00", "10"},
        {amount("1234.5"), "0", "1235"},
        {amount("1.23456789"), "0.000000000", "1.234568"},
        {amount("12.5"), "0.0000", "12.5"},
        {-amount(kMax), "0.000000", "-170141183460469000000"},
    };
    for (const Case& c : cases) {
        // rounded must equal both the parsed expected text and read(format(...)); -0.004 comes out
        // as plain zero, and ten pattern zeros still stop at six decimals.
        const Amount rounded = AmountText::rounded(c.value, c.pattern);
        EXPECT_EQ(rounded, amount(c.expected)) << c.value << " with \"" << c.pattern << '"';
        EXPECT_EQ(rounded, AmountText::read(AmountText::format(c.value, c.pattern))) << c.value;
    }
}

// A decimal comma in the program's locale must not leak into stored amounts.
struct CommaDecimals : std::numpunct<char> {
    // A decimal comma, a point between thousands and groups of three: the reverse of the stored
    // form, so any use of the global locale would show in the texts.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class AmountTextUnderCommaLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        // The new locale owns the facet; std::locale::global returns the locale in force before,
        // which is kept for TearDown.
        previous_ = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    }
    // Restoring it keeps the comma locale from reaching later tests in the same process.
    void TearDown() override { std::locale::global(previous_); }

  private:
    std::locale previous_;
};

TEST_F(AmountTextUnderCommaLocale, StillWritesAndReadsAPoint) {
    EXPECT_EQ(AmountText::format(amount("1234.5"), "0.00"), "1234.50");
    EXPECT_EQ(AmountText::plain(amount("1234.5")), "1234.5");
    EXPECT_EQ(AmountText::read("1234.5"), amount("1234.5"));
    // A comma still ends the number under this locale, so "1234,5" reads as 1234.
    EXPECT_EQ(AmountText::read("1234,5"), Amount(1234));
}

}  // namespace
}  // namespace quorint::test
