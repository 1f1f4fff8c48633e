/*
 * Checks BaseLetters::of, which turns Latin letters with diacritics into their base letters and
 * writes letters such as ß, Æ, Œ, Þ and Ĳ as two letters, leaving every other character, script
 * and byte as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/BaseLetters.h"

namespace quorint::test {
namespace {

TEST(BaseLettersTest, LettersWithDiacriticsBecomeTheirBaseLetters) {
    struct Case {
        const char* text;
        const char* base;
    };
    // Both the comma-below and the cedilla forms of the Romanian letters fold to the same base
    // letters.
    for (const Case& c :
         std::vector<Case>{{"Ștefănești", "Stefanesti"},
                           {"ȘȚĂÂÎ șțăâî", "STAAI staai"},
                           // The cedilla forms, typed by older keyboards, alike.
                           {"ŞŢ şţ", "ST st"},
                           {"Łódź, Győr, Plzeň, Ærø, Straße, Œuvre, Þór",
                            "Lodz, Gyor, Plzen, AEro, Strasse, OEuvre, THor"},
                           {"Ĳssel ĳs", "IJssel ijs"},
                           {"àáâãäåçèéêëìíîïñòóôõöùúûüýÿ", "aaaaaaceeeeiiiinooooouuuuyy"}}) {
        EXPECT_EQ(BaseLetters::of(c.text), c.base) << c.text;
    }
}

TEST(BaseLettersTest, EverythingElseStaysAsItIs) {
    for (const std::string text :
         {std::string("AB-12 / 2026, nr. 7 & Co."), std::string("× ÷ € — “ghilimele”"),
          std::string("Ελλάδα Россия 日本"), std::string(""), std::string("\xC3(\xFF", 3)}) {
        EXPECT_EQ(BaseLetters::of(text), text);
    }
}

}  // namespace
}  // namespace quorint::test
