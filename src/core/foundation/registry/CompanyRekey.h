#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace quorint {

class Database;

// A company's database encrypted again with another key, so that a process killed at any
// moment leaves the file opening with the old key or the new one, never with neither.
//
// The old file is never written: a whole copy with the new key is made beside it, checked to
// open with that key and to hold the company, made durable, and renamed over the old file in
// one step. Until the rename the old file stands; after it the new one. (Re-keying the pages in
// place would leave, after a kill, a journal that only the old key can play back: tried with
// the new key first it would write garbage over the file.) Other installations sharing the
// file cannot write during the re-key, and after it their connections, which still hold the
// old file, refuse every write (Transaction sees the file has moved).
class CompanyRekey {
  public:
    // The points the re-key passes, in order; a test stops the process at each.
    enum class Step {
        // Writers are locked out; nothing is copied yet.
        Locked,
        // Some pages are in the copy (repeated until all are).
        Copying,
        // The copy is whole, checked and on disk, beside the old file.
        Copied,
        // The copy has taken the old file's name.
        Replaced
    };
    using Observer = std::function<void(Step)>;

    // Re-keys `file`, which `db` has open with `oldKey`, to `newKey`. Throws std::runtime_error
    // (DatabaseError, std::filesystem::filesystem_error) when it could not: the file is then
    // as it was. Afterwards `db` still reads the old file's content (the same rows) but writes
    // nothing; the caller opens `file` again with the new key.
    static void rekey(Database& db, const std::filesystem::path& file, const std::string& oldKey,
                      const std::string& newKey, const Observer& observer = {});

    // Where the copy is made: beside the file, so that the rename stays on one file system.
    static std::filesystem::path temporary(const std::filesystem::path& file);
};

}  // namespace quorint
