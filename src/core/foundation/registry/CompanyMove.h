#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/foundation/registry/CurrentCompany.h"

namespace quorint {

class Database;

// Moves a company between its file and a database on a PostgreSQL server, and back
// (docs/decisions/0119). Every row of every table goes with its ID, every column as it is (NULL
// as NULL, texts byte for byte, bytes as bytes), in one transaction on the receiving side; the
// row counts of every table and the exact sums of every amount column are then compared on
// both sides, and only then is the move kept and the company's settings switched. A move that
// fails at any step leaves the receiving side and the settings as they were.
//
// Failures throw std::runtime_error with a message for the user.
class CompanyMove {
  public:
    // A column whose amounts must add up to the same on both sides.
    struct AmountColumn {
        std::string table;
        std::string column;
    };

    explicit CompanyMove(std::vector<AmountColumn> amounts);

    // Lays the company out on `server`, which must hold no table, copies `file` into it and
    // switches the settings of `company` to the server at `uri`. The caller keeps the file open on
    // a connection of its own: writers of other installations are held off while it is copied.
    void toServer(const CurrentCompany& company, Database& file, Database& server,
                  const std::string& uri) const;

    // Writes a new file next to the company's file, protected by `key` (the program's key, as
    // a new company file is), copies `server` into it, puts the company's file aside (the name
    // it got is returned; empty when there was none) and the new one in its place, and switches
    // the settings of `company` back to the local file.
    std::filesystem::path toFile(const CurrentCompany& company, Database& server,
                                 const std::string& key) const;

    // Copies every row of `from` into `to`, whose tables were laid out by this build and whose
    // own rows are dropped first, then compares both; inside the caller's transaction on `to`.
    void copy(Database& from, Database& to) const;

    // The new file written by toFile before it replaces the company's file.
    static std::filesystem::path newFile(const CurrentCompany& company);

  private:
    std::vector<AmountColumn> amounts_;
};

}  // namespace quorint
