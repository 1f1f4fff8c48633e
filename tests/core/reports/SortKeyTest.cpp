/*
 * Checks the text keys SortKey builds so that plain string comparison orders numbers, amounts and
 * dates. The cases cover the digit complement, fixed-width number keys with negatives
 * complemented, the amount key's reading of a leading number, and fourteen-digit date keys. They
 * also check that texts which are not numbers or valid dates get the empty key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/reports/SortKey.h"

namespace quorint::test {
namespace {

// Number keys pad to 30 digits on each side of the point.
const std::string kZeros30(30, '0');
const std::string kNines30(30, '9');

TEST(SortKeyTest, ComplementTurnsEachDigitAndTheMinus) {
    struct Case {
        const char* key;
        const char* complement;
    };
    // Each digit d becomes 9-d and '-' becomes a blank. Points, letters and the empty text pass
    // through unchanged.
    for (const Case& c : {Case{"0123456789", "9876543210"}, Case{"12.50", "87.49"},
                          Case{"-7", " 2"}, Case{"", ""}, Case{"a.b", "a.b"}}) {
        EXPECT_EQ(SortKey::Complement_Cifre(c.key), c.complement) << c.key;
    }
}

TEST(SortKeyTest, NumberKeysAreThirtyDigitsEachSideAndNegativesAreComplemented) {
    EXPECT_EQ(SortKey::number("0"), kZeros30 + "." + kZeros30);
    EXPECT_EQ(SortKey::number("3.5"), std::string(29, '0') + "3." + "5" + std::string(29, '0'));
    // For the trimmed -5, the integer part 0…05 complements to 29 nines and a 4, and the zero
    // fraction to 30 nines, all behind a leading "&".
    EXPECT_EQ(SortKey::number(" -5 "), "&" + std::string(29, '9') + "4." + kNines30);
    EXPECT_EQ(SortKey::number("+12"), std::string(28, '0') + "12." + kZeros30);
}

TEST(SortKeyTest, TextsThatAreNotNumbersHaveTheEmptyKey) {
    for (const char* text :
         {"", " ", "abc", "12 lei", "1,5", "1.2.3", "-", ".", "0722 100 200", "1e5", "--1"}) {
        EXPECT_EQ(SortKey::number(text), "") << text;
    }
}

TEST(SortKeyTest, NumberKeysSortAsTheValuesWithNonNumbersFirst) {
    const std::vector<std::string> cells{"-5", "12", "-100", "0", "3.5", "x", "-0.5", "100.25"};
    std::vector<std::string> sorted = cells;
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return SortKey::number(a) < SortKey::number(b);
    });
    // The empty key of "x" puts it first.
    EXPECT_EQ(sorted,
              (std::vector<std::string>{"x", "-100", "-5", "-0.5", "0", "3.5", "12", "100.25"}));
}

TEST(SortKeyTest, AmountKeyReadsTheLeadingNumberAndCountsOtherTextsAsZero) {
    // Text after the leading number is dropped, and a text with no number, even the empty one,
    // keys as 0.
    EXPECT_EQ(SortKey::amount("12.50 lei"), SortKey::number("12.5"));
    EXPECT_EQ(SortKey::amount("pret la cerere"), SortKey::number("0"));
    EXPECT_EQ(SortKey::amount(""), SortKey::number("0"));
    EXPECT_EQ(SortKey::amount("-3"), SortKey::number("-3"));
}

TEST(SortKeyTest, DateKeysOfValidDatesInBothForms) {
    struct Case {
        const char* cell;
        const char* key;
    };
    for (const Case& c : {
             // Keys take the form YYYYMMDDhhmmss, and a date alone gets midnight. 2000 is a leap
             // year, while 1900 in the next test is not.
             Case{"05.03.2015", "20150305000000"},
             Case{"2015-03-05", "20150305000000"},
             Case{"2015-03-05 13:04:59", "20150305130459"},
             Case{"29.02.2024", "20240229000000"},
             Case{"29.02.2000", "20000229000000"},
             Case{"31.12.1999", "19991231000000"},
         }) {
        EXPECT_EQ(SortKey::date(c.cell), c.key) << c.cell;
    }
}

TEST(SortKeyTest, InvalidDatesHaveTheEmptyKey) {
    // Rejected are impossible days, day 00 or month 13, single-digit parts, hour 24 and a 'T'
    // between date and time.
    for (const char* cell :
         {"", "abc", "31.02.2015", "29.02.2023", "29.02.1900", "00.01.2015", "05.13.2015",
          "5.3.2015", "2015-03-05 24:00:00", "2015-03-05T10:00:00", "2015-3-5"}) {
        EXPECT_EQ(SortKey::date(cell), "") << cell;
    }
}

}  // namespace
}  // namespace quorint::test
