/*
 * Checks SortedNames, which keeps names in Romanian alphabetical order for type-ahead, and
 * TextLimit::cut, which shortens UTF-8 text to a count of whole characters. assign rebuilds the
 * list from the given names, and insert adds one name in its sorted place. completion returns the
 * first listed name that starts with a prefix, ignoring case.
 */
#include <gtest/gtest.h>

#include "core/documents/parties/SortedNames.h"
#include "core/documents/parties/TextLimit.h"

namespace quorint::test {
namespace {

TEST(SortedNamesTest, RomanianOrderExactRepeatsOnceAndCaseInsensitiveTypeAhead) {
    SortedNames names;
    names.assign({"Ștefan", "Sorin", "ana", "Ana", "Ana", "Țandără", "Tudor", "Îrina", "Ion"});
    // Î sorts after I, Ș after S and Ț after T. "ana" and "Ana" are both kept, with the lower-case
    // one first, while the exact repeat of "Ana" is listed once.
    EXPECT_EQ(names.items(), (std::vector<std::string>{"ana", "Ana", "Ion", "Îrina", "Sorin",
                                                       "Ștefan", "Tudor", "Țandără"}));
    // Inserting an existing "Ana" adds nothing, and "Bogdan" lands at index 2, giving 9 names.
    names.insert("Ana");
    names.insert("Bogdan");
    EXPECT_EQ(names.items().size(), 9U);
    EXPECT_EQ(names.items()[2], "Bogdan");

    // "AN" yields "ana", the first match in list order. "tu" yields Tudor, not Țandără, because
    // "t" and "ț" are different letters. An empty prefix yields the first name, and no match
    // yields nullopt.
    EXPECT_EQ(names.completion("AN"), "ana");
    EXPECT_EQ(names.completion("Ște"), "Ștefan");
    EXPECT_EQ(names.completion("tu"), "Tudor");
    EXPECT_EQ(names.completion(""), "ana");
    EXPECT_EQ(names.completion("Zo"), std::nullopt);
}

TEST(SortedNamesTest, RefillingWithAppendedOrChangedNamesKeepsTheOrder) {
    using Names = std::vector<std::string>;
    struct Step {
        Names given;
        Names shown;
    };
    // Assigning the same names again, or the same names with more appended, keeps the order right.
    // Replacing "Sorin" at the front with "Zoe" must move it to the end rather than be treated as
    // an addition, and an empty list is accepted.
    const std::vector<Step> steps{
        {{"Sorin", "Ana"}, {"Ana", "Sorin"}},
        {{"Sorin", "Ana"}, {"Ana", "Sorin"}},
        {{"Sorin", "Ana", "Ștefan", "Ăsa", "Ana"}, {"Ana", "Ăsa", "Sorin", "Ștefan"}},
        {{"Sorin", "Ana", "Ștefan", "Ăsa", "Ana", "Bogdan"},
         {"Ana", "Ăsa", "Bogdan", "Sorin", "Ștefan"}},
        // A name changed in place is not an appended one.
        {{"Zoe", "Ana", "Ștefan", "Ăsa", "Ana", "Bogdan"},
         {"Ana", "Ăsa", "Bogdan", "Ștefan", "Zoe"}},
        {{"Zoe"}, {"Zoe"}},
        {{}, {}},
        {{"Ion"}, {"Ion"}},
    };
    SortedNames names;
    for (const auto& step : steps) {
        names.assign(step.given);
        EXPECT_EQ(names.items(), step.shown);
    }

    // assign replaces the whole list, so an inserted name that is missing from the next assign is
    // gone.
    names.insert("Dan");
    names.assign({"Ion", "Dan", "Alin"});
    EXPECT_EQ(names.items(), (Names{"Alin", "Dan", "Ion"}));
    names.insert("Emil");
    names.assign({"Ion", "Dan", "Alin"});
    EXPECT_EQ(names.items(), (Names{"Alin", "Dan", "Ion"}));
    names.clear();
    names.assign({"Ion"});
    EXPECT_EQ(names.items(), (Names{"Ion"}));
}

TEST(TextLimitTest, CutsWholeCharacters) {
    struct Case {
        std::string text;
        std::size_t limit;
        bool cut;
        std::string result;
    };
    // The limit counts characters, not bytes. "ășț" is six bytes and cut to 2 characters gives
    // "ăș". cut returns true only when it removed something, so "" with limit 0 gives false while
    // "ț" with limit 0 gives true.
    const std::vector<Case> cases{
        {"abc", 3, false, "abc"}, {"abcd", 3, true, "abc"}, {"ășț", 2, true, "ăș"},
        {"aăș", 2, true, "aă"},   {"", 0, false, ""},       {"ț", 0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(TextLimit::cut(text, c.limit), c.cut);
        EXPECT_EQ(text, c.result);
    }
}

}  // namespace
}  // namespace quorint::test
