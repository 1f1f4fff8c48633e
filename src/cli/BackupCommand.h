#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "core/foundation/registry/CurrentCompany.h"
#include "core/platform/HomeFolder.h"

namespace quorint {

class Clock;
class Database;
class ProgramSettings;

// The "backup" commands of quorint-cli: the two exit-time backups on demand.
class BackupCommand {
  public:
    BackupCommand(Database& db, CurrentCompany company, HomeFolder home,
                  const ProgramSettings& settings, const Clock& clock, std::ostream& out,
                  std::ostream& err);

    // The local copy into `folder`, else into the configured BackupPath, as a new generation;
    // prints its path.
    int now(const std::optional<std::string>& folder);
    // The e-mail hand-off: writes Stashwell.ini and starts the companion stashwell; prints the
    // agent's process id.
    int email();

  private:
    int refused(const std::string& reason);

    Database& db_;
    CurrentCompany company_;
    HomeFolder home_;
    const ProgramSettings& settings_;
    const Clock& clock_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
