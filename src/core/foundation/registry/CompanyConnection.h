#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/foundation/registry/CurrentCompany.h"
#include "core/foundation/storage/Database.h"

namespace quorint {

class Prompter;

// The connection to the open company's database, local or in the shared network folder chosen
// in section DbConnect of the company settings file. Opened once and kept, so every operation
// sees what the previous ones wrote.
class CompanyConnection {
  public:
    enum class Result {
        Opened,
        // The network database is selected but missing; the settings are back to local and the
        // user was told to restart. The caller ends the program.
        NetworkMissing,
        // The file could not be opened (missing, locked by another program); nothing is kept
        // and nothing was shown.
        Failed,
        // The file is there but holds no company: empty, cut before its first table, damaged,
        // not a database, or a password that does not open it. The user was told which file and
        // what to do; nothing was opened and nothing written to the file, so the caller goes
        // no further with the company (no window over it, no backup of it).
        Refused
    };

    CompanyConnection(CurrentCompany company, std::string password, Prompter& prompter);

    // Drops the current connection, opens the database that the settings select and brings
    // it up to this build's schema version (SchemaUpgrade); a file of a newer build is opened
    // as it is. A failed upgrade still opens the file; a file that holds no company is never
    // opened as an empty one.
    Result Conecteaza_BazaDate();

    bool isOpen() const { return db_.has_value(); }
    // The open connection; throws std::logic_error when none is open.
    Database& db();
    // The key the database opens with: copies of it (backups) are encrypted with the same.
    const std::string& key() const { return password_; }

    // The file the settings select: the network file when DbConnect has Avansat "1", Mod
    // "Retea" and NetworkPath / databaseFileName exists, else the local database. Settings that
    // cannot be read count as absent.
    static std::filesystem::path databasePath(const CurrentCompany& company);

  private:
    // Tells the user that `file` holds no company (`what`) and what to do (`advice`).
    Result refuse(const std::filesystem::path& file, const std::string& what,
                  const std::string& advice);

    CurrentCompany company_;
    std::string password_;
    Prompter& prompter_;
    std::optional<Database> db_;
};

}  // namespace quorint
