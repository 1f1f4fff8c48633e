#pragma once

#include <optional>
#include <string>

namespace quorint {

class CommandArguments;
class CommandDeclaration;

// The options the report commands share (journal sales, statement, ageing): the period and
// where the report goes.
struct ReportOptions {
    // A client by name or fiscal code.
    std::optional<std::string> client;
    // The report as a CSV file, to this file; "-" for the standard output.
    std::optional<std::string> csv;
    // The report as a PDF, to this file.
    std::optional<std::string> pdf;

    // --from DATA --to DATA, both or neither unless `required`, the first not after the second.
    static void declarePeriod(CommandDeclaration& command, bool required);
    // --csv [FISIER], --json and --pdf FISIER, one at a time.
    static void declareOutputs(CommandDeclaration& command);
    // The outputs and client of a report command as a script gave them.
    static ReportOptions of(const CommandArguments& arguments);
};

}  // namespace quorint
