#include "core/foundation/registry/CompanyRekey.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/DatabaseError.h"
#include "core/foundation/storage/Transaction.h"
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
    // A write lock on the file for the whole re-key: no installation can change a row the copy
    // has already passed, nor begin a write that would land in the old file once renamed.
    Transaction locked(db, Transaction::Mode::Immediate);
    tell(observer, Step::Locked);

    // A copy left by a re-key that was killed; the lock says none is running now.
    const std::filesystem::path copy = temporary(file);
    std::filesystem::remove(copy);
    try {
        // The copy reads through a connection of its own: the engine copies nothing from a
        // connection in the middle of a write transaction.
        {
            Database source = Database::open(file, oldKey);
            source.copyInto(copy, newKey, [&observer] { tell(observer, Step::Copying); });
        }
        {
            Database check = Database::open(copy, newKey);
            if (!CompanySchema::holdsCompany(check)) {
                throw DatabaseError(SQLITE_CORRUPT,
                                    "The copy \"" + copy.string() + "\" holds no company");
            }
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
