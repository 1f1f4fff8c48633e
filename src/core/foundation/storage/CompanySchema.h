#pragma once

#include <filesystem>
#include <string>

#include "core/foundation/storage/RelayAccount.h"

namespace quorint {

// The company database: its seventeen tables, the indexes the lists and collections rely on,
// and the first rows a new company starts with.
class CompanySchema {
  public:
    // Creates `dbFile` protected by `password` with every table and its first rows, all in one
    // transaction. `companyName` and `cui` go into the supplier row when not empty. Throws
    // DatabaseError when the file exists already or any statement fails; a failed creation
    // removes the file it made, so the company can be created again.
    static void Creaza_Baza_Date_Firma(const std::filesystem::path& dbFile,
                                       const std::string& password, const std::string& companyName,
                                       const std::string& cui, const RelayAccount& relay);
};

}  // namespace quorint
