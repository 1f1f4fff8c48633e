#include "core/backup/LocalBackup.h"

#include <cstdio>
#include <system_error>

#include "core/backup/FileCopy.h"
#include "core/foundation/settings/Setting.h"
#include "core/foundation/storage/Database.h"

namespace quorint {

LocalBackup::LocalBackup(Database& db, CurrentCompany company, std::string password)
    : db_(db), company_(std::move(company)), password_(std::move(password)) {}

std::filesystem::path LocalBackup::configuredFolder() const {
    return Setting::read(company_.settingsFile, kSection, "BackupPath");
}

std::filesystem::path LocalBackup::destination(const std::filesystem::path& folder) const {
    return folder / company_.databaseFileName;
}

bool LocalBackup::Auto_Local_Backup_Database() {
    if (Setting::read(company_.settingsFile, kSection, "AutoBackup") != "1") return false;
    const std::filesystem::path folder = configuredFolder();
    if (folder.empty()) return false;
    return copyTo(folder);
}

bool LocalBackup::copyTo(const std::filesystem::path& folder) {
    lastError_.clear();
    const std::filesystem::path target = destination(folder);
    const std::filesystem::path temporary = FileCopy::temporaryFor(target);
    // A copy cut short by an earlier crash is in the way of a new one.
    FileCopy::DeleteFileIfExist(temporary);
    try {
        db_.copyInto(temporary, password_);
        std::filesystem::rename(temporary, target);
        return true;
    } catch (const std::runtime_error& e) {
        lastError_ = e.what();
        FileCopy::DeleteFileIfExist(temporary);
        return false;
    }
}

}  // namespace quorint
