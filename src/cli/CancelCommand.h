#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"

namespace quorint {

class Database;
class Prompter;

// "document cancel|restore" and "collection cancel|restore" of quorint-cli: the reports
// window's cancel button on the row a script names, with the same question (answered by
// --yes) and the same writes.
class CancelCommand {
  public:
    // document cancel|restore and collection cancel|restore.
    static std::vector<CommandDeclaration> declarations();

    CancelCommand(Database& db, Prompter& prompter, std::ostream& out, std::ostream& err);

    // `cancel` true cancels, false restores; refused when the row is already in that state.
    // Exit codes as CliApplication's.
    int document(const std::string& type, const std::string& series, const std::string& number,
                 bool cancel);
    int collection(const std::string& series, const std::string& number, bool cancel);

  private:
    int refused(const std::string& reason);

    Database& db_;
    Prompter& prompter_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
