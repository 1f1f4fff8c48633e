#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/reports/ListColumn.h"

namespace quorint {

class Database;
class Statement;

// The column-click sort of a list whose rows come from a query: the clicked column and the
// list's one direction become the query's ORDER BY, so the database sorts by the same typed
// keys a click promises (SortKey) and only the rows shown travel.
//
// The ORDER BY is made from the list's own column table and a column position, never from
// anything a user typed.
//
// A list that keeps its rows' IDs sorts them here instead, by the same keys and in the same
// order as the ORDER BY would: the database then reads only the clicked column once, without a
// key function call and a sorter record per row.
class ListSort {
  public:
    enum class Direction { Ascending, Descending };
    // A kept row: its ID and the key of its cell in the clicked column (keyOf()).
    struct Entry {
        std::int64_t id = 0;
        std::string key{};
    };

    // SQL names of the keys, usable in any statement of a database that install() prepared.
    static constexpr const char* kNumberKey = "qxNumberKey";
    static constexpr const char* kDateKey = "qxDateKey";
    static constexpr const char* kAmountKey = "qxAmountKey";
    static constexpr const char* kTextOrder = "qxRomanian";

    // Makes the keys callable from SQL on `db`: qxNumberKey(text), qxDateKey(text) and
    // qxAmountKey(text) as SortKey's number(), date() and amount(), and the collation
    // qxRomanian as RomanianOrder. Cheap after the first call.
    static void install(Database& db);

    // `keyColumn` orders the list before any click (its rows' table order), and breaks ties
    // after one.
    explicit ListSort(std::string keyColumn = "ID", Direction base = Direction::Ascending);

    // A click on the header of column `column` (0 is the key column): flips the direction,
    // which is one for the whole list, whichever column is clicked, and sorts by that column.
    // The direction starts ascending, so the first click sorts descending. Throws
    // std::out_of_range for a position past `columns`.
    void Sorteaza_Coloana(std::span<const ListColumn> columns, std::size_t column);
    // A sort by column `column` in `direction`, for a window whose clicks choose their
    // direction themselves; the next Sorteaza_Coloana flips it.
    void sortBy(std::span<const ListColumn> columns, std::size_t column, Direction direction);
    // A refresh brings back the list's own order; the direction stays for the next click.
    void forgetColumn() { column_.reset(); }

    Direction direction() const { return direction_; }
    std::optional<std::size_t> column() const { return column_; }

    // The ORDER BY clause of the list's query, for `columns` as given to Sorteaza_Coloana.
    // Installs the keys on `db`.
    std::string orderBy(Database& db, std::span<const ListColumn> columns) const;

    // The column whose cells the order needs, when one does: the clicked column's field.
    // Without one, the order follows from the IDs alone.
    std::optional<std::string> sortedField() const;
    // The key of the cell in `column` of `row` for arrange(): the clicked column's cell as the
    // ORDER BY compares it.
    std::string keyOf(const Statement& row, int column) const;
    // Puts the IDs in the list's own order, or in the order of a click on a column that shows
    // no cell (the running number).
    void arrange(std::vector<std::int64_t>& ids) const;
    // Puts the entries in the order of the click, ties by the list's own order.
    void arrange(std::vector<Entry>& entries) const;

  private:
    // What the clicked column sorts by.
    std::string key() const;
    // The direction of the IDs when no cell decides.
    Direction idDirection() const;

    std::string keyColumn_;
    Direction base_;
    Direction direction_ = Direction::Ascending;
    std::optional<std::size_t> column_;
    ListColumn::Sort sort_ = ListColumn::Sort::None;
    std::string field_;
    bool yesNo_ = false;
    bool yesFirst_ = false;
};

}  // namespace quorint
