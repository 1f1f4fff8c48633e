#pragma once

#include <ostream>
#include <vector>

#include "cli/CommandDeclaration.h"

namespace quorint {

class Database;
class Prompter;

// The "clients list" and "products list" commands of quorint-cli: the nomenclator window's
// lists, as it shows them when opened on the tab.
class NomenclatorCommand {
  public:
    // clients list and products list.
    static std::vector<CommandDeclaration> declarations();

    NomenclatorCommand(Database& db, Prompter& prompter, std::ostream& out);

    // One line per listed row, the window's cells in column order, tab separated; with
    // `json`, an array of objects keyed by column name. Exit codes as CliApplication's.
    int clients(bool json);
    int products(bool json);

  private:
    Database& db_;
    Prompter& prompter_;
    std::ostream& out_;
};

}  // namespace quorint
