#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/foundation/storage/Database.h"
#include "core/reports/ListColumn.h"
#include "core/reports/ListSort.h"

namespace quorint::test {
namespace {

using Align = ListColumn::Align;
using Sort = ListColumn::Sort;

// A list over a small table, so the ORDER BY runs in a real database.
class ListSortTest : public ::testing::Test {
  protected:
    ListSortTest() {
        db_.emplace(Database::create(dir_.path() / "list.db", "pw"));
        db_->executeScript(
            "CREATE TABLE tblLista (ID INTEGER PRIMARY KEY, Nume TEXT, Valoare TEXT, Data TEXT, "
            "Activ INTEGER)");
    }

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
        auto query = db_->prepare("SELECT Nume FROM tblLista " + sort.orderBy(*db_, columns_));
        std::vector<std::string> result;
        while (query.step()) result.push_back(query.text(0));
        EXPECT_EQ(arranged(sort), result) << "the IDs sorted in memory";
        return result;
    }

    // The names in the order of the table's IDs as a list that keeps them sorts them.
    std::vector<std::string> arranged(const ListSort& sort) {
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
        for (const std::int64_t id : ids) result.push_back(nameOf.at(id));
        return result;
    }

    const std::vector<ListColumn> columns_{
        {"ID", 0, Align::Left, Sort::None, "ID"},
        {"Nr.crt", 700, Align::Left, Sort::Number, ""},
        {"Nume", 1600, Align::Left, Sort::Text, "Nume"},
        {"Valoare", 1200, Align::Right, Sort::Number, "Valoare"},
        {"Data", 1200, Align::Centre, Sort::Date, "Data"},
        {"Activ", 900, Align::Centre, Sort::None, "Activ", "da", "nu"},
        {"", 700, Align::Left, Sort::None, ""},
    };
    TempDir dir_;
    std::optional<Database> db_;
};

// Kept IDs in the list's own order, whether they are dense enough for the table of flags or
// not: gaps, negative IDs, a repeated ID and a lone one.
TEST(ListSortIds, KeptIdsComeInTheListsOwnOrderWhateverTheirSpread) {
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
        std::vector<std::int64_t> descending(ascending.rbegin(), ascending.rend());

        std::vector<std::int64_t> arranged = ids;
        ListSort().arrange(arranged);
        EXPECT_EQ(arranged, ascending);
        arranged = ids;
        ListSort("ID", ListSort::Direction::Descending).arrange(arranged);
        EXPECT_EQ(arranged, descending);
    }
}

TEST_F(ListSortTest, NumbersSortBySignedValueWithNonNumbersFirstAndTheFirstClickDescends) {
    add("a", "-5", "");
    add("b", "12", "");
    add("c", "-100", "");
    add("d", "0", "");
    add("e", "3.5", "");
    add("f", "n/a", "");
    ListSort sort;
    EXPECT_EQ(names(sort), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    sort.Sorteaza_Coloana(columns_, 3);
    EXPECT_EQ(sort.direction(), ListSort::Direction::Descending);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"b", "e", "d", "a", "c", "f"}));
    sort.Sorteaza_Coloana(columns_, 3);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"f", "c", "a", "d", "e", "b"}));
}

TEST_F(ListSortTest, DatesSortChronologicallyWhateverTheirTextOrder) {
    add("march", "", "05.03.2015");
    add("stored", "", "2014-12-31 00:00:00");
    add("invalid", "", "31.02.2015");
    add("january", "", "20.01.2015");
    add("empty", "", "");
    ListSort sort;
    sort.Sorteaza_Coloana(columns_, 4);
    EXPECT_EQ(names(sort),
              (std::vector<std::string>{"march", "january", "stored", "invalid", "empty"}));
    sort.Sorteaza_Coloana(columns_, 4);
    EXPECT_EQ(names(sort),
              (std::vector<std::string>{"invalid", "empty", "stored", "january", "march"}));
}

TEST_F(ListSortTest, TextsSortInRomanianOrderIgnoringCase) {
    for (const char* name : {"ţara", "Zeta", "alfa", "Ăla", "beta", "șase", "SASE"}) {
        add(name, "", "");
    }
    ListSort sort;
    sort.Sorteaza_Coloana(columns_, 2);
    sort.Sorteaza_Coloana(columns_, 2);
    EXPECT_EQ(sort.direction(), ListSort::Direction::Ascending);
    EXPECT_EQ(names(sort),
              (std::vector<std::string>{"alfa", "Ăla", "beta", "SASE", "șase", "ţara", "Zeta"}));
}

TEST_F(ListSortTest, OneDirectionForTheWholeListFlipsOnAnyColumn) {
    add("b", "1", "");
    add("a", "2", "");
    ListSort sort;
    sort.Sorteaza_Coloana(columns_, 3);  // descending by value
    EXPECT_EQ(names(sort), (std::vector<std::string>{"a", "b"}));
    sort.Sorteaza_Coloana(columns_, 2);  // ascending by name
    EXPECT_EQ(sort.column(), 2u);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"a", "b"}));
    sort.Sorteaza_Coloana(columns_, 3);  // descending again
    EXPECT_EQ(names(sort), (std::vector<std::string>{"a", "b"}));
    sort.Sorteaza_Coloana(columns_, 3);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ListSortTest, RunningNumberReversesTheListsOwnOrderAndAnEmptyColumnKeepsIt) {
    add("first", "", "");
    add("second", "", "");
    add("third", "", "");
    ListSort sort;
    sort.Sorteaza_Coloana(columns_, 1);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"third", "second", "first"}));
    sort.Sorteaza_Coloana(columns_, 1);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"first", "second", "third"}));
    sort.Sorteaza_Coloana(columns_, 6);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"first", "second", "third"}));

    ListSort newestFirst("ID", ListSort::Direction::Descending);
    EXPECT_EQ(names(newestFirst), (std::vector<std::string>{"third", "second", "first"}));
    newestFirst.Sorteaza_Coloana(columns_, 1);
    EXPECT_EQ(names(newestFirst), (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(ListSortTest, YesNoColumnSortsByItsTextsAndTiesKeepTableOrder) {
    add("no1", "", "", 0);
    add("yes1", "", "", -1);
    add("never", "", "");
    add("yes2", "", "", -1);
    add("no2", "", "", 0);
    ListSort sort;
    sort.Sorteaza_Coloana(columns_, 5);
    sort.Sorteaza_Coloana(columns_, 5);
    // "da" before "nu"; a row that never set the flag reads "nu".
    EXPECT_EQ(names(sort), (std::vector<std::string>{"yes1", "yes2", "no1", "never", "no2"}));
}

TEST_F(ListSortTest, ARefreshForgetsTheColumnButKeepsTheDirection) {
    add("b", "1", "");
    add("a", "2", "");
    ListSort sort;
    sort.Sorteaza_Coloana(columns_, 3);
    sort.forgetColumn();
    EXPECT_FALSE(sort.column().has_value());
    EXPECT_EQ(names(sort), (std::vector<std::string>{"b", "a"}));
    sort.Sorteaza_Coloana(columns_, 3);
    EXPECT_EQ(sort.direction(), ListSort::Direction::Ascending);
    EXPECT_EQ(names(sort), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ListSortTest, OnlyTheListsOwnColumnsReachTheQuery) {
    ListSort sort;
    EXPECT_THROW(sort.Sorteaza_Coloana(columns_, columns_.size()), std::out_of_range);
    EXPECT_FALSE(sort.column().has_value());
    const std::vector<ListColumn> forged{
        {"Nume", 1600, Align::Left, Sort::Text, "Nume); DROP TABLE tblLista; --"}};
    EXPECT_THROW(sort.Sorteaza_Coloana(forged, 0), std::invalid_argument);
    EXPECT_THROW(ListSort("ID DESC"), std::invalid_argument);
    EXPECT_NO_THROW(names(sort));
}

}  // namespace
}  // namespace quorint::test
