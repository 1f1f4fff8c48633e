#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/backup/StashwellSecrets.h"
#include "core/foundation/registry/CurrentCompany.h"
#include "core/platform/HomeFolder.h"

namespace quorint {

class Database;
class ProgramSettings;

// The e-mail backup hand-off at exit: writes Stashwell.ini in the home folder for the backup
// agent and starts it. Nothing is reported; the program is ending.
//
// The file holds every key the agent needs but the secrets: it is owner-only, yet a secret in
// a file outlives the run. The password the send needs, the archive password and the key of
// the company's database reach the agent on its standard input instead (StashwellSecrets).
class StashwellHandOff {
  public:
    static constexpr const char* kFileName = "Stashwell.ini";
    static constexpr const char* kSection = "EmailBackup";
    static constexpr const char* kWorkFolder = "tempeml";

    // What the agent gets: the file written and the secrets for its standard input.
    struct Prepared {
        std::filesystem::path file;
        StashwellSecrets secrets;
    };

    // `backColor` is the main window's colour, red in the lowest byte; `databaseKey` the key
    // `db` was opened with.
    StashwellHandOff(Database& db, std::string databaseKey, CurrentCompany company, HomeFolder home,
                     const ProgramSettings& settings, std::uint32_t backColor);

    // Steps 1 to 6: removes a left-over Stashwell.ini and tempeml, then, when EmailBackup is 1
    // and the recipient is a valid address, writes the file. Nothing when the backup is off,
    // nor when a stored archive password cannot be unscrambled: the backup is not sent
    // rather than sent without the password the user chose.
    std::optional<Prepared> prepare();

    // Auto_Email_Backup_Database: prepare() and, when the file was written and `agent` is an
    // executable file, start it in the home folder without waiting. The agent's process id,
    // or -1 when none was started.
    int Auto_Email_Backup_Database(const std::filesystem::path& agent);

  private:
    Database& db_;
    std::string databaseKey_;
    CurrentCompany company_;
    HomeFolder home_;
    const ProgramSettings& settings_;
    std::uint32_t backColor_;
};

}  // namespace quorint
