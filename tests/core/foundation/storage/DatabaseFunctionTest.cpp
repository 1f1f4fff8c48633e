/*
 * Tests that Database::defineFunction and defineCollation register C++ callbacks SQL can call. The
 * functions take one text argument and return text, and a collation compares two texts with a sign
 * result. Each test gets a fresh file through the fixture. single() runs a query and returns the
 * first column of its first row as text, so SQL truth values read as "1".
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TempDir.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

std::string reversed(std::string_view text) { return {text.rbegin(), text.rend()}; }
std::string shouted(std::string_view text) { return std::string(text) + "!"; }
// Always throws, so the test can check how a callback's exception reaches the caller.
std::string refusing(std::string_view) { throw std::runtime_error("no key for this text"); }
// Longer texts first.
int byLength(std::string_view a, std::string_view b) {
    // A negative result sorts a before b. For "cccc" against "bb" the result is 2 - 4 = -2, so
    // longer texts come first.
    return static_cast<int>(b.size()) - static_cast<int>(a.size());
}

class DatabaseFunctionTest : public ::testing::Test {
  protected:
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    std::string single(const std::string& sql) {
        auto query = db_.prepare(sql);
        EXPECT_TRUE(query.step());
        return query.text(0);
    }

    TempDir dir_;
    Database db_ = Database::create(dir_.path() / "f.db", "pw");
};

TEST_F(DatabaseFunctionTest, AFunctionIsCalledWithItsTextAndNullReadsAsEmpty) {
    db_.defineFunction("qxReversed", reversed);
    EXPECT_EQ(single("SELECT qxReversed('abc')"), "cba");
    // A NULL argument reaches the callback as an empty text, so reversing it gives '' and the
    // comparison yields 1.
    EXPECT_EQ(single("SELECT qxReversed(NULL) = ''"), "1");
    // The integer 12 reaches the callback as the text "12".
    EXPECT_EQ(single("SELECT qxReversed(12)"), "21");
}

TEST_F(DatabaseFunctionTest, TheFirstDefinitionOfANameStays) {
    db_.defineFunction("qxKey", reversed);
    auto running = db_.prepare("SELECT qxKey('ab') UNION ALL SELECT qxKey('cd')");
    ASSERT_TRUE(running.step());
    // Defining the name again while a statement runs neither fails nor changes it.
    EXPECT_NO_THROW(db_.defineFunction("qxKey", shouted));
    ASSERT_TRUE(running.step());
    // The running statement still uses the first definition: 'cd' reversed is "dc", not the "cd!"
    // the second one would give.
    EXPECT_EQ(running.text(0), "dc");
}

TEST_F(DatabaseFunctionTest, AThrowingFunctionFailsItsStatement) {
    db_.defineFunction("qxRefusing", refusing);
    auto query = db_.prepare("SELECT qxRefusing('x')");
    // The exception thrown inside the callback comes back from step as a DatabaseError rather than
    // escaping through SQLite.
    EXPECT_THROW(query.step(), DatabaseError);
}

TEST_F(DatabaseFunctionTest, ACollationOrdersTheTexts) {
    db_.defineCollation("qxByLength", byLength);
    db_.executeScript("CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('bb'), ('a'), ('cccc');");
    auto query = db_.prepare("SELECT x FROM t ORDER BY x COLLATE qxByLength");
    std::string order;
    while (query.step()) order += query.text(0) + " ";
    // With byLength, the rows come out by descending length: 4, 2, then 1 characters.
    EXPECT_EQ(order, "cccc bb a ");
}

}  // namespace
}  // namespace quorint::test
