/*
 * Checks that TextFilter::lettersOnly keeps only ASCII letters and lettersAndDigits only ASCII
 * letters and digits, in their original order. Path signs, punctuation, control characters and
 * every byte of a multibyte UTF-8 letter are dropped.
 */
#include <gtest/gtest.h>

#include "core/text/TextFilter.h"

namespace quorint::test {
namespace {

struct FilterCase {
    const char* text;
    const char* letters;
    const char* lettersAndDigits;
};

TEST(TextFilter, KeepsTheAllowedCharactersInOrder) {
    const FilterCase cases[] = {
        {"", "", ""},
        {"FACT", "FACT", "FACT"},
        {"Seria A-1", "SeriaA", "SeriaA1"},
        {"2024 zZ 09", "zZ", "2024zZ09"},
        {"../etc/passwd", "etcpasswd", "etcpasswd"},
        {"a_b.c:d\\e", "abcde", "abcde"},
        {"SC \xC8\x98tefan & Fiii SRL 3", "SCtefanFiiiSRL", "SCtefanFiiiSRL3"},  // "Ș"
        {"\t\r\n@[`{", "", ""},
    };
    // Both filters run on each input, so one table covers them.
    for (const auto& c : cases) {
        EXPECT_EQ(TextFilter::lettersOnly(c.text), c.letters) << '"' << c.text << '"';
        EXPECT_EQ(TextFilter::lettersAndDigits(c.text), c.lettersAndDigits) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace quorint::test
