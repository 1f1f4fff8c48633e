#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace quorint {

class Database;

// A company's database written again, encrypted with another key or laid out in pages of
// another size, so that a process killed at any moment leaves the file opening as it was or as
// it is meant to become, never as neither.
//
// The old file is never written: a whole copy is made beside it, checked to open and to hold
// the company, made durable, and renamed over the old file in one step. Until the rename the
// old file stands; after it the new one. (Re-keying the pages in place would leave, after a
// kill, a journal that only the old key can play back: tried with the new key first it would
// write garbage over the file.) Other installations sharing the file cannot write during the
// change, and after it their connections, which still hold the old file, refuse every write
// (Transaction sees the file has moved).
class CompanyRekey {
  public:
    // The points a change passes, in order; a test stops the process at each.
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

    // Lays `file`, which `db` has open with `key`, out again in pages of Database::kPageSize
    // (docs/decisions/0096), keeping its key. The copy is rebuilt table by table, so beyond
    // opening and holding the company it must pass the engine's integrity check and hold as
    // many rows in every table as the file. Failures and afterwards as for rekey().
    static void repage(Database& db, const std::filesystem::path& file, const std::string& key,
                       const Observer& observer = {});

    // Where the copy is made: beside the file, so that the rename stays on one file system.
    static std::filesystem::path temporary(const std::filesystem::path& file);

  private:
    // Makes the copy of `file` through `copy`, checks that it opens with `key` and holds the
    // company (and, `rebuilt`, what repage() checks), and renames it over the file.
    static void replace(Database& db, const std::filesystem::path& file, const std::string& key,
                        bool rebuilt, const Observer& observer,
                        const std::function<void(const std::filesystem::path&)>& copy);
};

}  // namespace quorint
