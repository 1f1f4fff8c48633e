#pragma once

namespace quorint {

class Database;

// Brings a company file made by an earlier build, or by the older program, up to what this
// build expects: the speed indexes and whatever later versions add. The version a file has
// reached is kept in PRAGMA user_version; 0 is a file that never had one.
//
// The seventeen tables of the company database never change; what a version adds is indexes,
// tables of its own named "qx…", triggers that write only those (RestWatch), rows such as new
// built-in VAT rates and values a setting lacked (the number patterns). A file stamped with a
// newer version than this build's is therefore opened as it is: an older program still reads and
// writes the seventeen tables correctly, and nothing is run against the file nor is its version
// lowered. Each later version keeps that promise (nothing it adds may break on rows an older
// program writes).
class SchemaUpgrade {
  public:
    // The version this build stamps on the files it creates or upgrades.
    static constexpr int kCurrentVersion = 16;

    // The numeric value of a document number as the numbering rule reads it: the value of its
    // leading digits, 0 when it does not begin with a digit. The index of version 2 is built
    // on this expression, and a query is served by it only when it repeats the text exactly.
    static constexpr const char* kNumarDocumentValue =
        "(CASE WHEN substr(NumarDocument, 1, 1) BETWEEN '0' AND '9' "
        "THEN CAST(NumarDocument AS INTEGER) ELSE 0 END)";

    enum class Outcome {
        Current,
        Upgraded,
        // Stamped by a newer build; left untouched.
        Newer
    };

    // Runs the steps the file has not had yet, then stamps kCurrentVersion, all in one
    // transaction (a savepoint inside a caller's transaction). A current file is only read,
    // so connecting to it takes no write lock. Throws DatabaseError when a step fails (for
    // instance a table missing from a file made elsewhere, or another installation's lock
    // held past the busy timeout); the file then stays exactly as it was.
    static Outcome bringUpToDate(Database& db);

    // The file's PRAGMA user_version.
    static int version(Database& db);
};

}  // namespace quorint
