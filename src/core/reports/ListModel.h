#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/reports/CurrencyTotals.h"
#include "core/reports/ListColumn.h"
#include "core/reports/ListFilter.h"
#include "core/reports/ListQuery.h"
#include "core/reports/ListSort.h"

namespace quorint {

class Database;
class Statement;

// One list of stored documents or collections, as every list window shows it: the rows its
// query and filters keep, newest first until a column is clicked, numbered from 1, followed by
// an empty row and the totals rows.
//
// The totals add the rows that are not cancelled, one currency at a time: a list whose counted
// rows are all in one currency ends with the one "Total:" row, a list of several currencies
// with a row per currency ("Total RON:", "Total EUR:"…, lei first, then alphabetically), whose
// currency column names it. A cancelled row stays listed and marked, and adds nothing.
//
// Filtering and searching run in SQL over the rows the filters keep, with every typed value
// bound as a parameter. A refresh reads the kept rows' IDs, cancelled marks and currencies in
// one pass over the lists' index and keeps the IDs in the order shown; a click sorts those IDs
// by the one column clicked; a screen of rows is then read by its IDs. The amounts are summed
// in a second pass, when the totals rows are first asked for: they stand at the list's end,
// and reading every kept row's amounts is most of a refresh's work (on a server, most of what
// crosses the network). A list over a hundred thousand documents so shows its first screen
// without sorting, summing or reading the rows it does not show.
class ListModel {
  public:
    struct Row {
        enum class Kind { Data, Blank, Totals };
        Kind kind = Kind::Data;
        // The stored row's ID; 0 for the totals rows.
        std::int64_t id = 0;
        bool cancelled = false;
        // One text per column, as shown; the totals rows' cells are empty but for the caption,
        // the sums and, beside another currency's row, the currency.
        std::vector<std::string> cells{};
        // A totals row: the currency of the rows it adds; empty when no row counted and the
        // filter names no currency.
        std::string currency{};
    };

    static constexpr const char* kTotal = "Total:";
    // The caption of one currency's totals row in a list of several: "Total EUR:".
    static std::string totalCaption(const std::string& currency);
    static constexpr const char* kCancelledMark = "Anulat !";

    ListModel(Database& db, ListQuery query, ListFilter filter = {});

    // Makes the functions the lists' SQL calls available on `db` (sort keys, exact sums, the
    // folded search). Cheap after the first call.
    static void install(Database& db);

    const ListQuery& query() const { return query_; }
    const std::vector<ListColumn>& columns() const { return query_.columns; }
    const ListFilter& filter() const { return filter_; }
    // The filter as the list applies it: the query's fixed values over `filter()`.
    ListFilter effectiveFilter() const;

    // Another column set or other rows (a tab or a kind changed); takes effect at refresh().
    void setQuery(ListQuery query);
    void setFilter(ListFilter filter) { filter_ = std::move(filter); }

    // Finds the rows the filters keep and the currencies their totals rows stand for, reads
    // the value pattern, and brings back the newest-first order; the sort direction stays for
    // the next click. A database failure leaves the list empty.
    void refresh();
    // The IDs of the rows the filters keep, in the order shown.
    const std::vector<std::int64_t>& keptIds() const { return order_; }
    // The position of the row with that ID among the kept rows in the order shown.
    std::optional<std::size_t> positionOf(std::int64_t id) const;
    // The rows the filters keep, and the rows shown: those and, when there are any and the
    // list has totals, the empty row and the totals rows.
    std::size_t dataRowCount() const { return dataRows_; }
    std::size_t rowCount() const;
    // Rows `first` to `first + count - 1` of those shown (fewer past the end), in the order
    // shown, numbered by their position. A database failure gives no data rows.
    std::vector<Row> rows(std::size_t first, std::size_t count);
    // One row per currency of the counted rows, or the one "Total:" row; summed at the first
    // call after a refresh. Should the sums fail to be read, their cells stay empty.
    const std::vector<Row>& totalsRows();
    // Every row shown, handed to `visit` as it is read: the rows the filters keep, from one
    // query ordered as the list is (its own order, or the last click's), numbered by their
    // position, then, when there are any, the empty row and the totals rows summed over them.
    // A list of any length passes through without being held whole; nothing the window shows
    // changes. Needs no refresh(): the rows are read as they stand. Throws DatabaseError when
    // the rows cannot be read.
    void forEachRow(const std::function<void(const Row&)>& visit);

    // A click on the header of `column` (0 is the key column): sorts the kept rows by it
    // (ListSort); the running numbers and the totals rows follow. A database failure leaves
    // the order as it was. Before the first refresh() only the order is taken, for
    // forEachRow().
    void Sorteaza_Coloana(std::size_t column);
    // The same sort in `direction`, for a window whose clicks choose the direction themselves.
    void sortBy(std::size_t column, ListSort::Direction direction);
    const ListSort& sort() const { return sort_; }

    // The rows of the query with the filters applied, every column of the list's source under
    // the lists' own names, and in `binds` the values to bind to its parameters in order; in
    // the table's order, with no index, when `inTableOrder`. A report that reads more of each
    // kept row than a list shows selects from it in a statement of its own, on a database that
    // install() prepared.
    std::string selection(std::vector<std::string>& binds, bool inTableOrder = false) const;

  private:
    // Where the cells of a data row are among a statement's columns, found once per statement.
    struct Positions {
        int id = 0;
        int cancelled = 0;
        // One per list column; -1 for a column without a field.
        std::vector<int> cells{};
    };
    Positions positionsIn(const Statement& rows) const;
    Row dataRow(const Statement& row, const Positions& at, std::size_t position) const;
    // The same into a row already there, its cells' storage kept.
    void fillDataRow(const Statement& row, const Positions& at, std::size_t position,
                     Row& shown) const;
    void loadValuePattern();
    // The kept rows' IDs in the list's own order, and the totals rows with their sums at 0.
    void readKept();
    // The totals rows' sums, once per refresh.
    void sumTotals();
    // The kept rows' sums per currency, read again with the filters of the refresh.
    CurrencyTotals keptSums();
    // The totals rows of the sums of each currency, in the order they are shown.
    std::vector<Row> totalsRowsOf(const std::vector<CurrencyTotals::Total>& totals) const;
    // The kept IDs in the order of the clicked column.
    void sortKept();
    // sortKept() after a click on a refreshed list; a database failure keeps the order shown.
    void sortKeptAgain();
    // The kept rows at positions `first` to `end - 1`, read by their IDs.
    std::vector<Row> keptRows(std::size_t first, std::size_t end) const;

    Database& db_;
    ListQuery query_;
    ListFilter filter_;
    ListSort sort_;
    std::string valuePattern_ = "0.00";
    std::size_t dataRows_ = 0;
    bool refreshed_ = false;
    // The IDs of the kept rows in the order shown.
    std::vector<std::int64_t> order_{};
    std::vector<Row> totals_{};
    bool totalsSummed_ = false;
};

}  // namespace quorint
