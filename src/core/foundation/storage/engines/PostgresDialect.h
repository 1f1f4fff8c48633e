#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorint {

// The program's SQL, written once for both engines in the file engine's words, as the server
// reads it. Outside quoted texts, names and dollar-quoted bodies: `?` and `?N` become `$n`; INTEGER
// becomes BIGINT (the file's integers are 64-bit), BLOB BYTEA, REAL DOUBLE PRECISION; a TEXT
// column a table declares is collated "C", so that it compares by bytes as on a file whatever the
// database's collation; an ID
// declared INTEGER PRIMARY KEY (AUTOINCREMENT or not) an identity; IFNULL is COALESCE, INSTR
// STRPOS; LIKE is ILIKE, since the file engine's LIKE ignores the case of ASCII letters; CAST(x AS
// BLOB), a text's bytes, is convert_to(CAST(x AS TEXT), 'UTF8'), their length octet_length(…) (the
// server's cast reads backslashes as escapes), CAST(x AS INTEGER) qxInteger(x) (the server's cast
// refuses "12/A", the file reads 12); INSERT OR IGNORE ends in ON CONFLICT DO NOTHING; INSERT OR
// REPLACE in ON CONFLICT (key) DO UPDATE SET for every other column of the table (see `Table`); a
// unary plus before a name, which keeps a column out of the file engine's index choice, goes, as do
// its index hints (NOT INDEXED, INDEXED BY). Every INSERT returns the new row's ID, which the
// connection keeps as the last one inserted. COLLATE NOCASE stays: the server holds a collation of
// that name.
class PostgresDialect {
  public:
    struct Translation {
        std::string sql;
        int parameters = 0;
        // INSERT, UPDATE, DELETE and schema changes: they take the company's write lock.
        bool writes = false;
        // An INSERT, whose RETURNING row the connection reads and hides.
        bool inserts = false;
        // An INSERT OR REPLACE, written for the table's columns as they were when translated.
        bool replaces = false;
        // A LIKE on a bound pattern: how many rows the pattern keeps decides between an index
        // and reading the table, so the server plans it for each run's values.
        bool plannedPerRun = false;
    };

    // What an INSERT OR REPLACE needs of its table, names as the server gives them: every
    // column in order, and the columns of each unique key, the primary key among them.
    //
    // The file engine deletes the row whose key the new one repeats and inserts the new one: the
    // columns the INSERT does not name take their defaults, the ID a new number. The server
    // updates the row instead, every column but the key's to the value the INSERT proposed
    // (`excluded`, defaults and the identity's next number included), so both engines end with
    // the same row. The key is the one unique key whose columns the INSERT names all; the
    // server takes one key only, so an INSERT that names none or several is refused.
    struct Table {
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> uniqueKeys;
    };
    using TableLookup = std::function<Table(std::string_view name)>;

    // One statement, or (`script`) several without parameters, which then return nothing
    // and may not ignore conflicts nor replace rows. `table` is asked for the table of an
    // INSERT OR REPLACE.
    static Translation translate(std::string_view sql, bool script = false,
                                 const TableLookup& table = {});
};

}  // namespace quorint
