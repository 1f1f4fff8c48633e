/*
 * Checks XmlText::of. It turns tabs, line, page and paragraph separators into spaces and drops
 * control characters, noncharacters and invisible direction and byte-order marks. It replaces each
 * malformed UTF-8 byte with one fixed three-byte sequence.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/XmlText.h"

namespace quorint::test {
namespace {

using namespace std::string_literals;

TEST(XmlTextTest, KeepsWhatXmlHoldsAndNothingElse) {
    const std::pair<std::string, std::string> cases[] = {
        {"Ștefănești SRL €", "Ștefănești SRL €"},
        {"Linia 1\vLinia 2", "Linia 1 Linia 2"},
        {"a\tb\r\nc\fd", "a b  c d"},
        {"a\u2028b\u2029c\u0085d", "a b c d"},
        {"Alfa\0Beta"s, "AlfaBeta"},
        {"x\x01y\x1fz\x7f", "xyz"},
        {"a\u200Eb\u202Ec\uFEFFd", "abcd"},
        {"a\xEF\xBF\xBE"
         "b",
         "ab"},
        {"cut \xC3", "cut \xEF\xBF\xBD"},
        {"\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"", ""},
    };
    // CR LF gives two spaces, so each separator becomes its own space and none are merged.
    for (const auto& [typed, clean] : cases) EXPECT_EQ(XmlText::of(typed), clean) << typed;
}

}  // namespace
}  // namespace quorint::test
