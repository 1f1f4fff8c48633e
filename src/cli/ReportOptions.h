#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorint {

// The options only the report commands take (journal sales, statement, ageing, reminder send),
// taken out of the arguments before the options every command shares are read.
struct ReportOptions {
    // A client by name or fiscal code.
    std::optional<std::string> client;
    // The report as a CSV file, to this file; "-" for the standard output.
    std::optional<std::string> csv;
    // The report as a PDF, to this file.
    std::optional<std::string> pdf;
    // Every client with invoices past due.
    bool allOverdue = false;

    // Whether the arguments ask for a report command.
    static bool isReport(const std::vector<std::string>& args);
    static bool isReportNoun(std::string_view noun);
    // Takes the report options out of `args`; empty when they are well formed, otherwise what
    // is wrong with them.
    static std::string take(std::vector<std::string>& args, ReportOptions& options);
    // A day given as dd.MM.yyyy or yyyy-MM-dd, as yyyy-MM-dd; empty for any other text.
    static std::string isoDay(const std::string& text);
};

}  // namespace quorint
