/*
 * Checks the folding used for search. SearchFold::fold lowercases letters and strips the marks
 * from Romanian letters only, in both their comma-below and cedilla forms. Other accented letters,
 * signs and bytes that are not UTF-8 pass through unchanged apart from case. SearchFold::contains
 * is expected to match a needle against a text whatever the marks and case on either side.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/SearchFold.h"

namespace quorint::test {
namespace {

// One input and the exact string fold must return for it.
struct FoldCase {
    const char* text;
    const char* folded;
};

TEST(SearchFoldTest, LettersLoseTheirCaseAndTheRomanianLettersTheirMarks) {
    const FoldCase cases[] = {
        {"Brașov", "brasov"},
        {"ȘTEFĂNEȘTI", "stefanesti"},
        {"Ştefăneşti", "stefanesti"},  // cedilla forms
        {"ŢARĂ", "tara"},
        {"Țară", "tara"},
        {"ÎNTÂI în", "intai in"},
        {"Râmnicu Sărat", "ramnicu sarat"},
        {"ȚȚțțŢŢţţ", "tttttttt"},
        // Other marks keep their letter, small.
        {"Élan Szőke", "élan szőke"},
        {"Łódź", "łódź"},
        {"ÀÉÖ × ÷", "àéö × ÷"},
        // Nothing else changes: digits, signs, longer sequences, bytes that are no UTF-8.
        {"FCT-12/a", "fct-12/a"},
        {"€ 10 ✓", "€ 10 ✓"},
        {"\xC4", "\xC4"},
        {"a\xFFZ", "a\xFFz"},
        {"", ""},
    };
    for (const FoldCase& c : cases) {
        // Streaming the input names the failing case in the test output.
        EXPECT_EQ(SearchFold::fold(c.text), c.folded) << c.text;
    }
}

TEST(SearchFoldTest, ASearchFindsWhatIsTypedWithOrWithoutMarksInEitherCase) {
    struct Case {
        const char* text;
        const char* needle;
        bool found;
    };
    // "Cafe Élan" with "elan" is not found because É only loses its case and folds to "é", not
    // "e". An empty needle counts as found in any text.
    const Case cases[] = {
        {"Agroverde Brașov SRL", "brasov", true},
        {"Agroverde Brasov SRL", "BRAȘOV", true},
        {"Comuna Ștefănești", "stefanesti", true},
        {"Comuna Ştefăneşti", "ȘTEFĂNEȘTI", true},
        {"Țară Nouă", "ȚARĂ", true},
        {"Țară Nouă", "nouaa", false},
        {"Cafe Élan", "elan", false},
        {"anything", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchFold::contains(c.text, c.needle), c.found) << c.text << " / " << c.needle;
    }
}

}  // namespace
}  // namespace quorint::test
