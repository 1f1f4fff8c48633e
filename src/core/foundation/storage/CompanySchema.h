#pragma once

#include <filesystem>
#include <string>

#include "core/foundation/storage/RelayAccount.h"

namespace quorint {

class Database;

// The company database: its seventeen tables and the first rows a new company starts with.
// Indexes and later additions come from SchemaUpgrade, which also stamps the version.
class CompanySchema {
  public:
    // Creates `dbFile` protected by `password` with every table, its first rows and every
    // step of SchemaUpgrade, stamped with the current version, all in one transaction.
    // `companyName` and `cui` go into the supplier row when not empty. Throws DatabaseError when
    // the file exists already or any statement fails; a failed creation removes the file it made,
    // so the company can be created again.
    static void Creaza_Baza_Date_Firma(const std::filesystem::path& dbFile,
                                       const std::string& password, const std::string& companyName,
                                       const std::string& cui, const RelayAccount& relay);

    // Lays out a company in an empty database on a server, as Creaza_Baza_Date_Firma does in a
    // new file, in one transaction. Throws DatabaseError when `db` holds a company already or
    // any statement fails; a failed layout leaves the database as it was.
    static void layOutOnServer(Database& db, const std::string& companyName, const std::string& cui,
                               const RelayAccount& relay);

    // True when `db` holds a company: its supplier table, the company itself, is there. An
    // empty file, one cut before its first table and another program's database hold none.
    // Throws DatabaseError when the file cannot be read.
    static bool holdsCompany(Database& db);
};

}  // namespace quorint
