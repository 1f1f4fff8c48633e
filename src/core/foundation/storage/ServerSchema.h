#pragma once

namespace quorint {

class Database;

// What a company's database on a server holds beside its tables: the collations and functions
// the program's SQL names (on a file they are defined by the program at each opening), and
// identities in step with the IDs written explicitly.
class ServerSchema {
  public:
    // Creates or replaces them; run before the tables are laid out or brought up to date.
    static void install(Database& db);
    // Every committed write to a table sends a notice naming it, which the other users' lists
    // follow; run once the tables are there.
    static void sendWriteNotices(Database& db);
    // Moves each table's identity past its highest ID, after rows were written with their IDs.
    static void alignIdentities(Database& db);
    // Indexes for the lists' search on a server: trigram indexes (pg_trgm) for a typed text
    // anywhere in the searched columns, and an index of which of their texts hold a letter
    // beyond ASCII, for the folded search of names with marks. Nothing on a file, and nothing
    // on a server that does not offer pg_trgm to this user: its search reads every row.
    static void indexSearches(Database& db);
};

}  // namespace quorint
