#pragma once

#include <string>
#include <string_view>

namespace quorint {

// The program's SQL, written once for both engines in the file engine's words, as the server
// reads it. Outside quoted texts, names and dollar-quoted bodies: `?` and `?N` become `$n`; INTEGER
// becomes BIGINT (the file's integers are 64-bit), BLOB BYTEA, REAL DOUBLE PRECISION; an ID
// declared INTEGER PRIMARY KEY AUTOINCREMENT an identity; IFNULL is COALESCE, INSTR STRPOS; LIKE is
// ILIKE, since the file engine's LIKE ignores the case of ASCII letters; INSERT OR IGNORE ends
// in ON CONFLICT DO NOTHING; a unary plus before a name, which keeps a column out of the file
// engine's index choice, goes, as do its index hints (NOT INDEXED, INDEXED BY). Every INSERT
// returns the new row's ID, which the connection keeps as the last one inserted. COLLATE NOCASE
// stays: the server holds a collation of that name.
class PostgresDialect {
  public:
    struct Translation {
        std::string sql;
        int parameters = 0;
        // INSERT, UPDATE, DELETE and schema changes: they take the company's write lock.
        bool writes = false;
        // An INSERT, whose RETURNING row the connection reads and hides.
        bool inserts = false;
        // A LIKE on a bound pattern: how many rows the pattern keeps decides between an index
        // and reading the table, so the server plans it for each run's values.
        bool plannedPerRun = false;
    };

    // One statement, or (`script`) several without parameters, which then return nothing
    // and may not ignore conflicts.
    static Translation translate(std::string_view sql, bool script = false);
};

}  // namespace quorint
