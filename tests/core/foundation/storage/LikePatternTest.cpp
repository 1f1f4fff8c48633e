/*
 * Tests LikePattern::contains and startsWith, which turn a typed text into a LIKE pattern run with
 * LikePattern::kEscape. The cases show that %, _ and the escape character in the text match only
 * themselves. Matching ignores ASCII case, and an empty text matches anything, even an empty
 * value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TempDir.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/LikePattern.h"

namespace quorint::test {
namespace {

TEST(LikePatternTest, TypedWildcardsAndTheEscapeMatchOnlyThemselves) {
    TempDir dir;
    Database db = Database::create(dir.path() / "like.db", "pw");
    // ?1 is the value and ?2 the built pattern. kEscape follows the LIKE so the engine reads the
    // pattern's escapes.
    auto query = db.prepare(std::string("SELECT ?1 LIKE ?2 ") + LikePattern::kEscape);
    struct Case {
        const char* text;
        const char* search;
        bool matches;
    };
    // "10%" needs a real percent sign and "t_1" a real underscore. "c:\\t" needs a real backslash,
    // so "C:temp" does not match.
    for (const Case& c : {
             Case{"Reducere 10%", "10%", true},
             Case{"Reducere 10 lei", "10%", false},
             Case{"cont_1", "t_1", true},
             Case{"contX1", "t_1", false},
             Case{"C:\\temp", "c:\\T", true},
             Case{"C:temp", "c:\\t", false},
             Case{"Agro", "", true},
             Case{"", "", true},
             Case{"Agro", "GR", true},
         }) {
        // The statement is reset before each rebinding, so one prepared query serves every case.
        query.reset();
        query.bindAll(c.text, LikePattern::contains(c.search));
        ASSERT_TRUE(query.step());
        // LIKE yields 1 or 0, compared here as a bool.
        EXPECT_EQ(query.integer(0) == 1, c.matches) << c.text << " / " << c.search;
    }
}

TEST(LikePatternTest, APrefixMatchesOnlyAtTheStart) {
    TempDir dir;
    Database db = Database::create(dir.path() / "like.db", "pw");
    auto query = db.prepare(std::string("SELECT ?1 LIKE ?2 ") + LikePattern::kEscape);
    struct Case {
        const char* text;
        const char* prefix;
        bool matches;
    };
    for (const Case& c : {
             // "SC Alfa" fails the prefix "Alfa" because startsWith adds no leading wildcard. "100
             // Flori" fails "10%" because the percent sign is literal.
             Case{"Alfa Construct", "alfa", true},
             Case{"SC Alfa", "Alfa", false},
             Case{"10% Discount", "10%", true},
             Case{"100 Flori", "10%", false},
             Case{"O'Brien_X", "O'Brien_", true},
             Case{"O'BrienAX", "O'Brien_", false},
             Case{"Agro", "", true},
         }) {
        query.reset();
        query.bindAll(c.text, LikePattern::startsWith(c.prefix));
        ASSERT_TRUE(query.step());
        EXPECT_EQ(query.integer(0) == 1, c.matches) << c.text << " / " << c.prefix;
    }
}

}  // namespace
}  // namespace quorint::test
