/*
 * Turns ReportRows into the command line's output shapes: a tab-separated table, JSON arrays of
 * either data or totals rows, and a CSV export. Table and JSON show only columns with a non-empty
 * header, chosen by named(). Each row's cells are fetched into one reused vector.
 */
#include "cli/ReportOutput.h"

#include <algorithm>
#include <vector>

#include "cli/CliApplication.h"
#include "core/platform/ListSeparator.h"
#include "core/reports/ReportRows.h"
#include "core/reports/csv/CsvExport.h"
#include "core/reports/csv/CsvExportFile.h"

namespace quorint {

namespace {

// Keeps a cell on one line and in one column of the table: "a", tab, "b", newline, "c" becomes "a
// b c".
std::string flat(std::string cell) {
    std::replace_if(
        cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return cell;
}

// Returns indices rather than copies so cells.at(i) still addresses the full row; columns with an
// empty header are left out of table and JSON.
std::vector<std::size_t> named(const std::vector<ListColumn>& columns) {
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].header.empty()) shown.push_back(i);
    }
    return shown;
}

nlohmann::json rowsOf(const ReportRows& rows, bool totals) {
    const std::vector<ListColumn> columns = rows.columns();
    const std::vector<std::size_t> shown = named(columns);
    nlohmann::json listed = nlohmann::json::array();
    std::vector<std::string> cells;
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        const ReportRows::Style style = rows.style(row);
        const bool total = style == ReportRows::Style::Total;
        const bool data = style == ReportRows::Style::Data || style == ReportRows::Style::Cancelled;
        // With totals only Total rows pass; otherwise only Data and Cancelled rows, so Blank and
        // any other style never appear in either array.
        if (totals ? !total : !data) continue;
        rows.cells(row, cells);
        nlohmann::json object = nlohmann::json::object();
        // cells.at throws if a row has fewer cells than the shown column index.
        for (const std::size_t i : shown) object[columns[i].header] = cells.at(i);
        listed.push_back(std::move(object));
    }
    return listed;
}

}  // namespace

void ReportOutput::table(const ReportRows& rows, std::ostream& out) {
    const std::vector<ListColumn> columns = rows.columns();
    const std::vector<std::size_t> shown = named(columns);
    for (std::size_t n = 0; n < shown.size(); ++n) {
        out << (n == 0 ? "" : "\t") << columns[shown[n]].header;
    }
    out << '\n';
    std::vector<std::string> cells;
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        // Only Blank rows are skipped, so totals and every other style print alongside the data,
        // unlike the JSON arrays.
        if (rows.style(row) == ReportRows::Style::Blank) continue;
        rows.cells(row, cells);
        for (std::size_t n = 0; n < shown.size(); ++n) {
            out << (n == 0 ? "" : "\t") << flat(cells.at(shown[n]));
        }
        out << '\n';
    }
}

nlohmann::json ReportOutput::dataRows(const ReportRows& rows) { return rowsOf(rows, false); }

nlohmann::json ReportOutput::totalsRows(const ReportRows& rows) { return rowsOf(rows, true); }

int ReportOutput::csv(const ReportRows& rows, const std::string& target, std::ostream& out,
                      std::ostream& err) {
    // The separator follows the regional list separator, so the same report can be written with
    // different separators on different machines.
    const char separator = ListSeparator::regional();
    if (target == "-") {
        CsvExport::Export_Report(rows, out, separator);
        return CliApplication::kDone;
    }
    // The export runs as a callback handed to writeWhole; on failure only the error line is
    // written and out gets nothing.
    if (!CsvExportFile::writeWhole(
            target, [&](std::ostream& file) { CsvExport::Export_Report(rows, file, separator); })) {
        err << "quorint-cli: fisierul " << target << " nu a putut fi scris\n";
        return CliApplication::kRefused;
    }
    out << target << '\n';
    return CliApplication::kDone;
}

}  // namespace quorint
