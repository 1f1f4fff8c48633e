#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "core/foundation/registry/CurrentCompany.h"

namespace quorint {

class Database;
class Prompter;

// "company move-to-server" and "company move-to-file": a company's rows carried between its
// file and a database on a PostgreSQL server (CompanyMove), the settings switched after.
class MoveCommand {
  public:
    static std::vector<CommandDeclaration> declarations();

    MoveCommand(CurrentCompany company, Prompter& prompter, std::ostream& out, std::ostream& err);

    // `file` is the company's open file; `uri` was checked by the declaration.
    int toServer(Database& file, const std::string& uri);
    // `server` is the company's open database on its server; `key` the program's key, which
    // protects the new file.
    int toFile(Database& server, const std::string& key);

  private:
    CurrentCompany company_;
    Prompter& prompter_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
