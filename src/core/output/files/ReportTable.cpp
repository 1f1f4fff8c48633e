/*
 * Converts report rows into a printable table. Columns with an empty header are dropped and the
 * indexes of the rest are kept in `shown`. Each row's cells are then copied in that order, and its
 * style is mapped to a table style.
 */
#include "core/output/files/ReportTable.h"

#include <string>
#include <vector>

namespace quorint {

namespace {

TableLayout::Align alignOf(ListColumn::Align align) {
    switch (align) {
        case ListColumn::Align::Right:
            return TableLayout::Align::Right;
        case ListColumn::Align::Centre:
            return TableLayout::Align::Centre;
        case ListColumn::Align::Left:
            // Left falls through to the return below, as does any value the switch does not name.
            break;
    }
    return TableLayout::Align::Left;
}

}  // namespace

void ReportTable::fill(TableLayout::Table& table, const ReportRows& rows, Closing closing) {
    const std::vector<ListColumn> columns = rows.columns();
    std::vector<std::size_t> shown;
    table.columns.clear();
    table.rows.clear();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].header.empty()) continue;
        shown.push_back(i);
        table.columns.push_back({.header = columns[i].header, .align = alignOf(columns[i].align)});
    }
    std::vector<std::string> cells;
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        const ReportRows::Style style = rows.style(row);
        const bool closingRow =
            style == ReportRows::Style::Blank || style == ReportRows::Style::Total;
        // With LeftOut, Blank and Total rows are skipped before their cells are read.
        if (closing == Closing::LeftOut && closingRow) continue;
        rows.cells(row, cells);
        TableLayout::Row printed;
        // Cancelled prints Muted and Data prints Data; every other style, Blank and Total among
        // them, prints Bold.
        printed.style = style == ReportRows::Style::Cancelled ? TableLayout::Style::Muted
                        : style == ReportRows::Style::Data    ? TableLayout::Style::Data
                                                              : TableLayout::Style::Bold;
        for (const std::size_t i : shown) {
            // A row with fewer cells than a shown column's index gets an empty cell, so every
            // printed row has as many cells as the table has columns.
            printed.cells.push_back(i < cells.size() ? cells[i] : std::string());
        }
        table.rows.push_back(std::move(printed));
    }
}

}  // namespace quorint
