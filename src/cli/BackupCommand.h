#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "core/foundation/registry/CurrentCompany.h"
#include "core/platform/HomeFolder.h"

namespace quorint {

class Clock;
class Database;
class ProgramSettings;
class Prompter;

// The "backup" commands of quorint-cli: the two exit-time backups on demand, and the password
// of the e-mailed archive.
class BackupCommand {
  public:
    // backup now, email and password set|remove.
    static std::vector<CommandDeclaration> declarations();

    // `databaseKey` is the key `db` was opened with, which the copies keep.
    BackupCommand(Database& db, std::string databaseKey, CurrentCompany company, HomeFolder home,
                  const ProgramSettings& settings, Prompter& prompter, const Clock& clock,
                  std::istream& in, std::ostream& out, std::ostream& err);

    // The local copy into `folder`, else into the configured BackupPath, as a new generation;
    // prints its path.
    int now(const std::optional<std::string>& folder);
    // The e-mail hand-off: writes Stashwell.ini and starts the companion stashwell; prints the
    // agent's process id.
    int email();
    // Sets the archive password to the line read from `in` (`set`), or removes it, as the
    // backup tab's field does. An empty line is refused: it would remove the password.
    int password(bool set);

  private:
    int refused(const std::string& reason);

    Database& db_;
    std::string databaseKey_;
    CurrentCompany company_;
    HomeFolder home_;
    const ProgramSettings& settings_;
    Prompter& prompter_;
    const Clock& clock_;
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
