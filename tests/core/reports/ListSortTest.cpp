/*
 * Checks ListSort against a real table. Each test fills tblLista, changes the sort with
 * Sorteaza_Coloana by column position, and reads the names twice: once through the ORDER BY that
 * orderBy builds, and once by sorting IDs in memory with arrange and keyOf. The two orders must
 * agree. Each click flips one direction that all columns share. forgetColumn drops the column but
 * keeps that direction, and positions or fields that are not the list's own throw. A subclass
 * repeats the key checks on a server whose texts use an English collation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CompanyDatabase.h"
#include "core/foundation/storage/Database.h"
#include "core/reports/ListColumn.h"
#include "core/reports/ListSort.h"
#include "core/reports/SortKey.h"

namespace quorint::test {
namespace {

using Align = ListColumn::Align;
using Sort = ListColumn::Sort;

// A list over a small table, so the ORDER BY runs in a real database.
class ListSortTest : public CompanyDatabase {
  protected:
    // An empty icuLocale leaves the database's own collation, and the subclass passes "en-US". The
    // table is made here, so every test starts empty, and the expected orders rely on IDs
    // following the order of the add calls.
    explicit ListSortTest(const std::string& icuLocale = "") : CompanyDatabase(icuLocale) {
        db_->executeScript(
            "CREATE TABLE tblLista (ID INTEGER PRIMARY KEY, Nume TEXT, Valoare TEXT, Data TEXT, "
            "Activ INTEGER)");
    }

    // Binds the three texts to the first three placeholders. Activ gets the given integer or SQL
    // NULL, and the yes/no test uses NULL for a row that never set its flag.
    void add(const char* name, const char* value, const char* date,
             std::optional<int> active = std::nullopt) {
        auto insert =
            db_->prepare("INSERT INTO tblLista (Nume, Valoare, Data, Activ) VALUES (?, ?, ?, ?)");
        insert.bindAll(name, value, date);
        if (active) {
            insert.bind(4, *active);
        } else {
            insert.bindNull(4);
        }
        insert.run();
    }

    // The names in the order the list's query returns them; the IDs sorted in memory must
    // come in the same order.
    std::vector<std::string> names(const ListSort& sort) {
        // orderBy builds the clause from columns_ and the current column and direction, and it is
        // appended right after the table name as it comes.
        auto query = db_->prepare("SELECT Nume FROM tblLista " + sort.orderBy(*db_, columns_));
        std::vector<std::string> result;
        while (query.step()) result.push_back(query.text(0));
        // Every names() call also checks arrange against the database, so each expectation on
        // names() tests both paths at once.
        EXPECT_EQ(arranged(sort), result) << "the IDs sorted in memory";
        return result;
    }

    // The names in the order of the table's IDs as a list that keeps them sorts them.
    std::vector<std::string> arranged(const ListSort& sort) {
        // With a sorted field, its value is read as a third column and turned into a key by keyOf.
        // Without one, only the IDs are arranged, in the list's own order.
        const std::optional<std::string> field = sort.sortedField();
        auto query = db_->prepare("SELECT ID, Nume" + (field ? ", " + *field : std::string()) +
                                  " FROM tblLista");
        std::map<std::int64_t, std::string> nameOf;
        std::vector<std::int64_t> ids;
        std::vector<ListSort::Entry> entries;
        while (query.step()) {
            nameOf[query.integer(0)] = query.text(1);
            if (field) {
                entries.push_back({query.integer(0), sort.keyOf(query, 2)});
            } else {
                ids.push_back(query.integer(0));
            }
        }
        if (field) {
            sort.arrange(entries);
            for (const ListSort::Entry& entry : entries) ids.push_back(entry.id);
        } else {
            sort.arrange(ids);
        }
        std::vector<std::string> result;
        // at() throws if arrange hands back an ID the query never read, so a lost or invented ID
        // cannot pass as an empty name.
        for (const std::int64_t id : ids) result.push_back(nameOf.at(id));
        return result;
    }

    // The positions the tests use are 0 ID, 1 running number with no field, 2 name as text, 3
    // value as number, 4 date, 5 flag shown as "da" or "nu", and 6 an empty column. Seven entries
    // make position 7 out of range.
    const std::vector<ListColumn> columns_{
        {"ID", 0, Align::Left, Sort::None, "ID"},
        {"Nr.crt", 700, Align::Left, Sort::Number, ""},
        {"Nume", 1600, Align::Left, Sort::Text, "Nume"},
        {"Valoare", 1200, Align::Right, Sort::Number, "Valoare"},
        {"Data", 1200, Align::Centre, Sort::Date, "Data"},
        {"Activ", 900, Align::Centre, Sort::None, "Activ", "da", "nu"},
        {"", 700, Align::Left, Sort::None, ""},
    };
};

// Kept IDs in the list's own order, whether they are dense enough for the table of flags or
// not: gaps, negative IDs, a repeated ID and a lone one.
TEST(ListSortIds, KeptIdsComeInTheListsOwnOrderWhateverTheirSpread) {
    // The cases are dense IDs, a spread from -2 to a million, a repeated 10, negatives up to zero,
    // a lone ID and none at all. Each must come out as std::sort orders it.
    const std::vector<std::vector<std::int64_t>> cases = {
        {7, 3, 9, 1, 4, 2, 8, 6, 5},
        {5, 1000000, 3, -2, 77},
        {12, 10, 11, 10, 13},
        {-3, -1, -2, 0},
        {42},
        {},
    };
    for (const auto& ids : cases) {
        std::vector<std::int64_t> ascending = ids;
        std::sort(ascending.begin(), ascending.end());
        // Descending must be the exact reverse of ascending, repeated IDs included.
        std::vector<std::int64_t> descending(ascending.rbegin(), ascending.rend());

        std::vector<std::int64_t> arranged = ids;
        ListSort().arrange(arranged);
        EXPECT_EQ(arranged, ascending);
        arranged = ids;
        ListSort("ID", ListSort::Direction::Descending).arrange(arranged);
        EXPECT_EQ(arranged, descending);
    }
}

TEST_P(ListSortTest, NumbersSortBySignedValueWithNonNumbersFirstAndTheFirstClickDescends) {
    add("a", "-5", "");
    add("b", "12", "");
    add("c", "-100", "");
    add("d", "0", "");
    add("e", "3.5", "");
    add("f", "n/a", "");
    ListSort sort;
    // Before any click the rows keep the table's order.
    EXPECT_EQ(names(sort), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    sort.Sorteaza_Coloana(columns_, 3);
    EXPECT_EQ(sort.direction(), ListSort::Direction::Descending);
    // Descending by value gives 12, 3.5, 0, -5, -100, with "n/a" last. The ascending order below
    // is its exact reverse, so a non-number counts as below every number.
    EXPECT_EQ(names(sort), (std::vector<std::string>{"b", "e", "d", "a", "c", "f"}));
    sort.Sorteaza_Coloana(columns_, 3);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"f", "c", "a", "d", "e", "b"}));
}

TEST_P(ListSortTest, DatesSortChronologicallyWhateverTheirTextOrder) {
    add("march", "", "05.03.2015");
    add("stored", "", "2014-12-31 00:00:00");
    add("invalid", "", "31.02.2015");
    add("january", "", "20.01.2015");
    add("empty", "", "");
    ListSort sort;
    sort.Sorteaza_Coloana(columns_, 4);
    // Descending gives 05.03.2015, 20.01.2015, then the stored 2014-12-31. The impossible 31
    // February and the empty cell have no date and tie, so they keep table order in both
    // directions.
    EXPECT_EQ(names(sort),
              (std::vector<std::string>{"march", "january", "stored", "invalid", "empty"}));
    sort.Sorteaza_Coloana(columns_, 4);
    EXPECT_EQ(names(sort),
              (std::vector<std::string>{"invalid", "empty", "stored", "january", "march"}));
}

TEST_P(ListSortTest, TextsSortInRomanianOrderIgnoringCase) {
    for (const char* name : {"ţara", "Zeta", "alfa", "Ăla", "beta", "șase", "SASE"}) {
        add(name, "", "");
    }
    ListSort sort;
    // The first click descends and this second one ascends.
    sort.Sorteaza_Coloana(columns_, 2);
    sort.Sorteaza_Coloana(columns_, 2);
    EXPECT_EQ(sort.direction(), ListSort::Direction::Ascending);
    // Case is ignored, and each accented letter comes after its plain one: "alfa" before "Ăla",
    // and "SASE" before "șase".
    EXPECT_EQ(names(sort),
              (std::vector<std::string>{"alfa", "Ăla", "beta", "SASE", "șase", "ţara", "Zeta"}));
}

TEST_P(ListSortTest, OneDirectionForTheWholeListFlipsOnAnyColumn) {
    add("b", "1", "");
    add("a", "2", "");
    ListSort sort;
    sort.Sorteaza_Coloana(columns_, 3);  // descending by value
    EXPECT_EQ(names(sort), (std::vector<std::string>{"a", "b"}));
    // A new column takes the flipped direction instead of starting over, so descending on value
    // becomes ascending on name.
    sort.Sorteaza_Coloana(columns_, 2);  // ascending by name
    EXPECT_EQ(sort.column(), 2u);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"a", "b"}));
    sort.Sorteaza_Coloana(columns_, 3);  // descending again
    EXPECT_EQ(names(sort), (std::vector<std::string>{"a", "b"}));
    // The values 1 and 2 make the two directions differ: descending gives a, b and ascending gives
    // b, a.
    sort.Sorteaza_Coloana(columns_, 3);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"b", "a"}));
}

TEST_P(ListSortTest, RunningNumberReversesTheListsOwnOrderAndAnEmptyColumnKeepsIt) {
    add("first", "", "");
    add("second", "", "");
    add("third", "", "");
    ListSort sort;
    // The running number has no field, so sorting by it only reverses the list's own ID order.
    sort.Sorteaza_Coloana(columns_, 1);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"third", "second", "first"}));
    sort.Sorteaza_Coloana(columns_, 1);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"first", "second", "third"}));
    // Column 6 has neither header nor field, and clicking it leaves the rows in their own order.
    sort.Sorteaza_Coloana(columns_, 6);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"first", "second", "third"}));

    // This list's own order is newest first, so clicking the running number gives oldest first.
    ListSort newestFirst("ID", ListSort::Direction::Descending);
    EXPECT_EQ(names(newestFirst), (std::vector<std::string>{"third", "second", "first"}));
    newestFirst.Sorteaza_Coloana(columns_, 1);
    EXPECT_EQ(names(newestFirst), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_P(ListSortTest, YesNoColumnSortsByItsTextsAndTiesKeepTableOrder) {
    add("no1", "", "", 0);
    add("yes1", "", "", -1);
    add("never", "", "");
    add("yes2", "", "", -1);
    add("no2", "", "", 0);
    ListSort sort;
    // Two clicks give ascending, so the flag texts compare as "da" before "nu".
    sort.Sorteaza_Coloana(columns_, 5);
    sort.Sorteaza_Coloana(columns_, 5);
    // "da" before "nu"; a row that never set the flag reads "nu".
    EXPECT_EQ(names(sort), (std::vector<std::string>{"yes1", "yes2", "no1", "never", "no2"}));
}

TEST_P(ListSortTest, ARefreshForgetsTheColumnButKeepsTheDirection) {
    add("b", "1", "");
    add("a", "2", "");
    ListSort sort;
    sort.Sorteaza_Coloana(columns_, 3);
    // Without a column the rows return to ID order, but the direction stays descending. The next
    // click on value therefore ascends: 1 (b) before 2 (a).
    sort.forgetColumn();
    EXPECT_FALSE(sort.column().has_value());
    EXPECT_EQ(names(sort), (std::vector<std::string>{"b", "a"}));
    sort.Sorteaza_Coloana(columns_, 3);
    EXPECT_EQ(sort.direction(), ListSort::Direction::Ascending);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"b", "a"}));
}

TEST_P(ListSortTest, OnlyTheListsOwnColumnsReachTheQuery) {
    ListSort sort;
    // Position 7 is one past the last column, and the throw leaves no column chosen.
    EXPECT_THROW(sort.Sorteaza_Coloana(columns_, columns_.size()), std::out_of_range);
    EXPECT_FALSE(sort.column().has_value());
    const std::vector<ListColumn> forged{
        {"Nume", 1600, Align::Left, Sort::Text, "Nume); DROP TABLE tblLista; --"}};
    // A field that is not a plain column name is refused before it can reach the ORDER BY.
    EXPECT_THROW(sort.Sorteaza_Coloana(forged, 0), std::invalid_argument);
    EXPECT_THROW(ListSort("ID DESC"), std::invalid_argument);
    // The table still exists, and the refused calls left the sort usable.
    EXPECT_NO_THROW(names(sort));
}

// A server whose database sorts texts as English does, as an administrator may have made it: the
// lists still sort and filter as on a file, keys and texts compared by their bytes. The language
// puts "." before "&", which begin and part the keys of numbers, and skips blanks and
// punctuation between letters.
class ListSortOnALinguisticServerTest : public ListSortTest {
  protected:
    ListSortOnALinguisticServerTest() : ListSortTest("en-US") {}

    // Binds the texts to the placeholders in order and returns the first column of every row.
    std::vector<std::string> column(const std::string& sql,
                                    const std::vector<std::string>& binds = {}) {
        auto query = db_->prepare(sql);
        for (std::size_t i = 0; i < binds.size(); ++i) {
            query.bind(static_cast<int>(i + 1), binds[i]);
        }
        std::vector<std::string> result;
        while (query.step()) result.push_back(query.text(0));
        return result;
    }
};

TEST_P(ListSortOnALinguisticServerTest, KeysAndTextsCompareByTheirBytes) {
    add("a.b", "-0.5", "2015-03-05 00:00:00");
    add("a b", "-12", "05.03.2015");
    add("a&b", "0.25", "");
    add("ab", "3.5", "31.02.2015");
    add("B", "-1.75", "2014-12-31 00:00:00");
    add(".5", "x", "20.01.2015");
    add("&1", "-0.05", "2015-01-20 00:00:00");
    ListSort sort;
    // Clicks value and date in both directions. Each names() call checks that the database and
    // memory agree on keys and dates mixed with '.', '&' and blanks.
    for (const std::size_t position : {3, 3, 4, 4}) {
        sort.Sorteaza_Coloana(columns_, position);
        names(sort);
    }
    // The fifth click descends by value: 3.5, 0.25, -0.05, -0.5, -1.75, -12, then "x" with its
    // empty key. The key of -0.5 sorts below that of -0.05 because its complemented fraction
    // starts with 4 against 9.
    sort.Sorteaza_Coloana(columns_, 3);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"ab", "a&b", "&1", "a.b", "B", "a b", ".5"}));

    std::vector<std::string> bytes = column("SELECT Nume FROM tblLista");
    std::sort(bytes.begin(), bytes.end());
    // A plain ORDER BY Nume must match std::sort on std::string, which compares bytes.
    EXPECT_EQ(column("SELECT Nume FROM tblLista ORDER BY Nume"), bytes);
    // As bytes, a blank (0x20) is below '.', '&' and 'b', so "a.b", "a&b" and "ab" exceed "a b".
    // "B", ".5" and "&1" start with bytes below 'a'.
    EXPECT_EQ(column("SELECT Nume FROM tblLista WHERE Nume > 'a b' ORDER BY ID"),
              (std::vector<std::string>{"a.b", "a&b", "ab"}));
    // Only -12 and -1.75 fall below the amount key of -0.5. "x" counts as zero, and -0.05 lies
    // above the bound.
    EXPECT_EQ(column(std::string("SELECT Nume FROM tblLista WHERE ") + ListSort::kAmountKey +
                         "(Valoare) < ? ORDER BY ID",
                     {SortKey::amount("-0.5")}),
              (std::vector<std::string>{"a b", "B"}));
    // The range includes its upper key: 2015-03-05 00:00:00 and 05.03.2015 both equal it. The
    // empty and impossible dates have empty keys and fall below the range.
    EXPECT_EQ(column(std::string("SELECT Nume FROM tblLista WHERE ") + ListSort::kDateKey +
                         "(Data) BETWEEN ? AND ? ORDER BY ID",
                     {SortKey::date("2015-01-01"), SortKey::date("2015-03-05")}),
              (std::vector<std::string>{"a.b", "a b", ".5", "&1"}));
}

QUORINT_ON_BOTH_ENGINES(ListSortTest);
INSTANTIATE_TEST_SUITE_P(Engines, ListSortOnALinguisticServerTest,
                         ::testing::Values(Database::Engine::Server), engineName);

}  // namespace
}  // namespace quorint::test
