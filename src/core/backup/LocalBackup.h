#pragma once

#include <filesystem>
#include <string>

#include "core/foundation/registry/CurrentCompany.h"

namespace quorint {

class Database;

// The copy of the company database made at exit into the folder the user chose (section
// Backup of the company settings file: AutoBackup "1" and BackupPath), and on demand.
//
// The copy is taken through the open connection, which is the network database in network
// mode and the local one otherwise, by the engine's page copy: the file may be in use by
// another installation, and a byte copy of a file being written can be torn. It lands under
// a temporary name and is renamed over the previous backup only when whole.
class LocalBackup {
  public:
    static constexpr const char* kSection = "Backup";

    // `password` is the database password, which the copy keeps.
    LocalBackup(Database& db, CurrentCompany company, std::string password);

    // The exit step: copies when AutoBackup is "1" and BackupPath is set. True when a copy
    // was made; nothing is reported, as the program is ending.
    bool Auto_Local_Backup_Database();

    // Copies into `folder` as <CUI>.db, replacing an earlier copy there. False, with the
    // reason in lastError(), when the copy could not be made; the earlier copy then stays.
    bool copyTo(const std::filesystem::path& folder);

    // Where a copy into `folder` lands.
    std::filesystem::path destination(const std::filesystem::path& folder) const;
    // The folder of the settings, empty when none is set.
    std::filesystem::path configuredFolder() const;
    const std::string& lastError() const { return lastError_; }

  private:
    Database& db_;
    CurrentCompany company_;
    std::string password_;
    std::string lastError_;
};

}  // namespace quorint
