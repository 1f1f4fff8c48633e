#include "core/backup/LocalBackup.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/backup/FileCopy.h"
#include "core/foundation/settings/Setting.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/platform/Clock.h"

namespace quorint {

namespace fs = std::filesystem;

namespace {

// The date and time in a copy's name: read as it is written, and sorted as it was made.
constexpr std::string_view kStampForm = "0000-00-00_00-00-00";
constexpr std::string_view kExtension = ".db";

std::string stampOf(const Clock& clock) {
    const std::time_t now = std::chrono::system_clock::to_time_t(clock.now());
    std::tm local{};
    localtime_r(&now, &local);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%d_%H-%M-%S", &local);
    return out;
}

bool isStamp(std::string_view text) {
    if (text.size() != kStampForm.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (kStampForm[i] == '0' ? !digit : text[i] != kStampForm[i]) return false;
    }
    return true;
}

}  // namespace

LocalBackup::LocalBackup(Database& db, CurrentCompany company, std::string password,
                         const Clock& clock)
    : db_(db), company_(std::move(company)), password_(std::move(password)), clock_(clock) {}

fs::path LocalBackup::configuredFolder() const {
    return Setting::read(company_.settingsFile, kSection, "BackupPath");
}

fs::path LocalBackup::destination(const fs::path& folder) const {
    return folder / (company_.cui + "_" + stampOf(clock_) + std::string(kExtension));
}

bool LocalBackup::Auto_Local_Backup_Database() {
    if (Setting::read(company_.settingsFile, kSection, "AutoBackup") != "1") return false;
    const fs::path folder = configuredFolder();
    if (folder.empty()) return false;
    return copyTo(folder);
}

bool LocalBackup::copyTo(const fs::path& folder) {
    lastError_.clear();
    const fs::path target = destination(folder);
    // One temporary per company, outside the generations' names: a copy cut short by an
    // earlier crash is in the way of the next one, which removes it.
    const fs::path temporary = FileCopy::temporaryFor(folder / company_.databaseFileName);
    try {
        // A file opened as an empty company would otherwise push the good copies out.
        if (!CompanySchema::holdsCompany(db_)) {
            lastError_ = "\"" + db_.path().string() + "\" holds no company; nothing was copied";
            return false;
        }
        FileCopy::DeleteFileIfExist(temporary);
        db_.copyInto(temporary, password_);
        fs::rename(temporary, target);
    } catch (const std::runtime_error& e) {
        lastError_ = e.what();
        FileCopy::DeleteFileIfExist(temporary);
        return false;
    }
    lastCopy_ = target;
    removeOldGenerations(folder, target);
    return true;
}

bool LocalBackup::isGeneration(const std::string& name) const {
    const std::string prefix = company_.cui + "_";
    return name.size() == prefix.size() + kStampForm.size() + kExtension.size() &&
           name.starts_with(prefix) && name.ends_with(kExtension) &&
           isStamp(std::string_view(name).substr(prefix.size(), kStampForm.size()));
}

void LocalBackup::removeOldGenerations(const fs::path& folder, const fs::path& kept) const {
    std::vector<std::string> older;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name != kept.filename().string() && isGeneration(name) &&
            it->is_regular_file(typeError)) {
            older.push_back(name);
        }
    }
    // The copy just made counts among the last ones whatever its name says: a clock set back
    // must not make it the first to go.
    std::sort(older.begin(), older.end(), std::greater<>());
    for (std::size_t i = kGenerations - 1; i < older.size(); ++i) {
        FileCopy::DeleteFileIfExist(folder / older[i]);
    }
}

}  // namespace quorint
