#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "cli/ReportOptions.h"
#include "core/output/files/DocumentPdf.h"

namespace quorint {

class Clock;
class Database;
class Prompter;

// "statement" and "ageing" of quorint-cli: a client's statement and what every client owes by
// days past due, as their windows show them, printed tab separated, as JSON, as the windows'
// CSV export or as their PDF.
class StatementCommand {
  public:
    // statement and ageing.
    static std::vector<CommandDeclaration> declarations();

    StatementCommand(Database& db, Prompter& prompter, const Clock& clock, DocumentPdf::Place place,
                     std::ostream& out, std::ostream& err);

    // The statement of the client named by `client` (its name or fiscal code), over the period
    // when one is given (yyyy-MM-dd), else over all of its history. Exit codes as
    // CliApplication's.
    int statement(const std::string& client, const std::optional<std::string>& from,
                  const std::optional<std::string>& to, bool json, const ReportOptions& options);
    int ageing(bool json, const ReportOptions& options);

  private:
    int pdfWritten(const std::function<void()>& write, const std::string& file);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    DocumentPdf::Place place_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
