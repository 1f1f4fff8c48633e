#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/foundation/registry/CurrentCompany.h"

namespace quorint {

class Clock;
class Database;

// The copy of the company database made at exit into the folder the user chose (section
// Backup of the company settings file: AutoBackup "1" and BackupPath), and on demand.
//
// The copy is taken through the open connection, which is the network database in network
// mode and the local one otherwise, by the engine's page copy: the file may be in use by
// another installation, and a byte copy of a file being written can be torn. It lands under
// a temporary name and takes its own name only when whole.
//
// Copies are kept in generations: each is named after the company and the local date and time
// it was made, <CUI>_yyyy-mm-dd_hh-mm-ss.db, and the last kGenerations of them stay, so a copy
// of a damaged company never takes the place of the only good one. Other files of the folder,
// the single <CUI>.db copy of earlier builds among them, are never touched.
class LocalBackup {
  public:
    static constexpr const char* kSection = "Backup";
    static constexpr std::size_t kGenerations = 7;

    // `password` is the database password, which the copy keeps; `clock` names the copies.
    LocalBackup(Database& db, CurrentCompany company, std::string password, const Clock& clock);

    // The exit step: copies when AutoBackup is "1" and BackupPath is set. True when a copy
    // was made; nothing is reported, as the program is ending.
    bool Auto_Local_Backup_Database();

    // Copies into `folder` as a new generation and removes the generations beyond the last
    // kGenerations. False, with the reason in lastError(), when the copy could not be made or
    // the open file holds no company; the earlier copies then stay as they were.
    bool copyTo(const std::filesystem::path& folder);

    // Where a copy into `folder` made now lands; a second copy within the same second takes
    // the place of the first.
    std::filesystem::path destination(const std::filesystem::path& folder) const;
    // The copy the last successful copyTo() made.
    const std::filesystem::path& lastCopy() const { return lastCopy_; }
    // The folder of the settings, empty when none is set.
    std::filesystem::path configuredFolder() const;
    const std::string& lastError() const { return lastError_; }

  private:
    // Removes the oldest generations of `folder` but `kept`, which was just made.
    void removeOldGenerations(const std::filesystem::path& folder,
                              const std::filesystem::path& kept) const;
    bool isGeneration(const std::string& name) const;

    Database& db_;
    CurrentCompany company_;
    std::string password_;
    const Clock& clock_;
    std::filesystem::path lastCopy_;
    std::string lastError_;
};

}  // namespace quorint
