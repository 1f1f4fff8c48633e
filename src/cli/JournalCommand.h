#pragma once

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

// "journal sales" of quorint-cli: the sales journal of a period as its window shows it, printed
// tab separated, as JSON, as the window's CSV export or as its PDF.
class JournalCommand {
  public:
    // journal sales.
    static std::vector<CommandDeclaration> declarations();

    JournalCommand(Database& db, Prompter& prompter, const Clock& clock, DocumentPdf::Place place,
                   std::ostream& out, std::ostream& err);

    // The invoices issued from `from` to `to` (yyyy-MM-dd). Exit codes as CliApplication's.
    int sales(const std::string& from, const std::string& to, bool json,
              const ReportOptions& options);

  private:
    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    DocumentPdf::Place place_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
