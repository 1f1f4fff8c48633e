#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace quorint {

class ReportRows;

// A report's rows as the command line prints them.
class ReportOutput {
  public:
    // A header line of the columns that have a header, then a line per row, tab separated; the
    // empty rows left out, tabs and line breaks inside a cell turned into blanks.
    static void table(const ReportRows& rows, std::ostream& out);
    // The data rows, each an object keyed by column header.
    static nlohmann::json dataRows(const ReportRows& rows);
    // The totals rows likewise.
    static nlohmann::json totalsRows(const ReportRows& rows);
    // The report as the windows' export writes it, in the regional list separator, to `target`
    // ("-" for `out`); the file is written whole or not at all and its path printed. Exit codes
    // as CliApplication's.
    static int csv(const ReportRows& rows, const std::string& target, std::ostream& out,
                   std::ostream& err);
};

}  // namespace quorint
