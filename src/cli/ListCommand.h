#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"

namespace quorint {

class CommandArguments;
class Database;
class ListModel;

// The "list documents" and "list collections" commands of quorint-cli: the lists of the
// reports window, with its filters and its column sort, printed as the window shows them.
class ListCommand {
  public:
    // list documents and list collections.
    static std::vector<CommandDeclaration> declarations();

    // The options only these commands take.
    struct Options {
        std::optional<std::string> type;
        std::optional<std::string> currency;
        std::optional<std::string> state;
        std::optional<std::string> paid;
        std::optional<std::string> from;
        std::optional<std::string> to;
        bool due = false;
        std::optional<std::string> search;
        std::optional<std::string> sort;
        // The list as the window's export writes it, to this file; "-" for standard output.
        std::optional<std::string> csv;
    };

    // The options as a script gave them to one of these commands.
    static Options optionsOf(const CommandArguments& arguments);

    ListCommand(Database& db, std::ostream& out, std::ostream& err);

    // Prints the list named by `what` ("documents" or "collections"): a header line, then a
    // line per row with the cells of every named column, tab separated, the totals rows last;
    // with `json`, {"rows": [...], "total": {...}, "totals": [...]} keyed by the column
    // headers, "totals" a row per currency and "total" the one row of a list in one currency
    // (null otherwise); with a CSV target, the file the reports window's export writes, in the
    // regional list separator. Exit codes as CliApplication's.
    int run(const std::string& what, const Options& options, bool json);

  private:
    // The list to `target`, a file or "-" for standard output; prints the file's path.
    int writeCsv(ListModel& list, bool documents, const std::string& target);
    // The list as tab-separated lines, or as JSON, each row written as it is read.
    void writeTable(ListModel& list, const std::vector<std::size_t>& named);
    void writeJson(ListModel& list, bool documents, const std::vector<std::size_t>& named);

    Database& db_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
