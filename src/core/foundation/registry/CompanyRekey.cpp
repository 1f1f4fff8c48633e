#include "core/foundation/registry/CompanyRekey.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/platform/FileDescriptor.h"

namespace quorint {

namespace {

void tell(const CompanyRekey::Observer& observer, CompanyRekey::Step step) {
    if (observer) observer(step);
}

// What is in `path` reaches the disk before anything depends on it.
void makeDurable(const std::filesystem::path& path, int flags) {
    FileDescriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
        throw std::filesystem::filesystem_error("Cannot write to disk", path,
                                                std::error_code(errno, std::system_category()));
    }
}

std::vector<std::string> tableNames(Database& db) {
    std::vector<std::string> names;
    auto query = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (query.step()) names.push_back(query.text(0));
    return names;
}

long long rowsOf(Database& db, const std::string& table) {
    // A name cannot be a bound value: it is quoted, its quotes doubled.
    std::string quoted = "\"";
    for (const char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    auto query = db.prepare("SELECT count(*) FROM " + quoted + "\"");
    query.step();
    return query.integer(0);
}

// A copy rebuilt row by row passes the engine's own check and holds, table by table, as many
// rows as the file it replaces.
void checkRebuilt(Database& original, Database& copy) {
    auto integrity = copy.prepare("PRAGMA integrity_check");
    if (!integrity.step() || integrity.text(0) != "ok") {
        throw DatabaseError(SQLITE_CORRUPT,
                            "The copy \"" + copy.path().string() + "\" fails the integrity check");
    }
    const std::vector<std::string> tables = tableNames(original);
    if (tableNames(copy) != tables) {
        throw DatabaseError(SQLITE_CORRUPT,
                            "The copy \"" + copy.path().string() + "\" lacks tables");
    }
    for (const std::string& table : tables) {
        if (rowsOf(copy, table) != rowsOf(original, table)) {
            throw DatabaseError(SQLITE_CORRUPT,
                                "The copy \"" + copy.path().string() + "\" lacks rows of " + table);
        }
    }
}

}  // namespace

std::filesystem::path CompanyRekey::temporary(const std::filesystem::path& file) {
    return file.parent_path() / ("." + file.filename().string() + ".rekey");
}

void CompanyRekey::rekey(Database& db, const std::filesystem::path& file, const std::string& oldKey,
                         const std::string& newKey, const Observer& observer) {
    if (newKey.empty()) {
        throw DatabaseError(SQLITE_MISUSE,
                            "An empty password cannot protect \"" + file.string() + "\"");
    }
    replace(db, file, newKey, false, observer, [&](const std::filesystem::path& copy) {
        Database source = Database::open(file, oldKey);
        source.copyInto(copy, newKey, [&observer] { tell(observer, Step::Copying); });
    });
}

void CompanyRekey::repage(Database& db, const std::filesystem::path& file, const std::string& key,
                          const Observer& observer) {
    replace(db, file, key, true, observer, [&](const std::filesystem::path& copy) {
        Database source = Database::open(file, key);
        tell(observer, Step::Copying);
        source.exportInto(copy, key, Database::kPageSize);
    });
}

void CompanyRekey::replace(Database& db, const std::filesystem::path& file, const std::string& key,
                           bool rebuilt, const Observer& observer,
                           const std::function<void(const std::filesystem::path&)>& copyOf) {
    // A write lock on the file for the whole change: no installation can change a row the copy
    // has already passed, nor begin a write that would land in the old file once renamed.
    Transaction locked(db, Transaction::Mode::Immediate);
    tell(observer, Step::Locked);

    // A copy left by a change that was killed; the lock says none is running now.
    const std::filesystem::path copy = temporary(file);
    std::filesystem::remove(copy);
    try {
        // The copy reads through a connection of its own: the engine copies nothing from a
        // connection in the middle of a write transaction.
        copyOf(copy);
        {
            Database check = Database::open(copy, key);
            if (!CompanySchema::holdsCompany(check)) {
                throw DatabaseError(SQLITE_CORRUPT,
                                    "The copy \"" + copy.string() + "\" holds no company");
            }
            if (rebuilt) checkRebuilt(db, check);
        }
        makeDurable(copy, O_RDONLY);
        tell(observer, Step::Copied);
        std::filesystem::rename(copy, file);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        throw;
    }
    // The rename itself survives a power cut only once its folder is written.
    try {
        makeDurable(file.parent_path().empty() ? "." : file.parent_path(), O_RDONLY | O_DIRECTORY);
    } catch (const std::filesystem::filesystem_error&) {
        // The new file is in place and whole; a folder that cannot be synced (some network
        // shares) leaves the rename to the file system's own writing.
    }
    tell(observer, Step::Replaced);
}

}  // namespace quorint
