/*
 * Copies a company's tables between an SQLite file and a PostgreSQL server, and switches the
 * company's settings only after the copy has been checked. catalogue reads each side's tables and
 * columns, sameLayout refuses when the two sides differ, and copyRows moves each row with its
 * value types. copy then compares row counts and amount sums. toServer and toFile run copy inside
 * write transactions on both sides, write the settings file last, and undo what they laid out when
 * a later step throws. Every refusal is a MoveFailure whose message ends by telling the user that
 * nothing changed.
 */
#include "core/foundation/registry/CompanyMove.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/Setting.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RestWatch.h"
#include "core/foundation/storage/SchemaUpgrade.h"
#include "core/foundation/storage/ServerSchema.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/text/Amount.h"

namespace quorint {

namespace {

// The settings-file section that holds the connection mode ("Mod") and the server key.
constexpr const char* kSection = "DbConnect";
// The server keeps the schema's version in a table of its own; a file keeps it in its header.
constexpr const char* kVersionTable = "qxversiuneschema";
// Appended by the MoveFailure constructor, so every refusal ends with this sentence and callers of
// fail() give only the reason.
constexpr const char* kNothingChanged = "\r\nFirma nu a fost mutata; nimic nu s-a schimbat.";

struct Column {
    std::string name;
    // The server's data_type; empty on a file, where each value says its own type.
    std::string type;
};

struct Table {
    std::string name;
    std::vector<Column> columns;
};

// Lowercases byte by byte; table and column names are compared in this form, so "Facturi" on one
// side matches "facturi" on the other.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A move refused or undone, its message already the user's.
class MoveFailure : public std::runtime_error {
  public:
    explicit MoveFailure(const std::string& why) : std::runtime_error(why + kNothingChanged) {}
};

[[noreturn]] void fail(const std::string& why) { throw MoveFailure(why); }

// Table and column names go into the SQL text: only plain names, as the program's own are.
const std::string& plainName(const std::string& name) {
    // For example, "tabel_1" passes, while "1tabel", "nume tabel" and "" refuse the whole move.
    // The name comes back unchanged, so the call can stand inside an expression.
    const bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name.front())) &&
                       std::all_of(name.begin(), name.end(),
                                   [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    if (!plain)
        fail("Baza de date contine un tabel sau o coloana cu un nume neasteptat: \"" + name +
             "\".");
    return name;
}

// Lists the base tables, sorted by name, each with its columns. On a file, the engine's own tables
// are left out by their "sqlite_" prefix. Every name passes plainName, so an odd name refuses the
// move before any row is deleted or written.
std::vector<Table> catalogue(Database& db) {
    std::vector<Table> tables;
    const bool file = db.engine() == Database::Engine::File;
    auto names =
        db.prepare(file ? "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                          "substr(name, 1, 7) <> 'sqlite_' ORDER BY name"
                        : "SELECT table_name FROM information_schema.tables WHERE table_schema = "
                          "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name");
    while (names.step()) {
        std::string name = names.text(0);
        // The version table is left out on both sides; it is compared in lowercase, so the
        // server's table is skipped whatever the case of its name.
        if (lower(name) != kVersionTable) tables.push_back({plainName(name), {}});
    }
    for (Table& table : tables) {
        if (file) {
            // The name is a plain one, checked above; a pragma takes no parameter.
            auto columns = db.prepare("PRAGMA table_info(" + table.name + ")");
            while (columns.step()) table.columns.push_back({plainName(columns.text(1)), ""});
            continue;
        }
        auto columns = db.prepare(
            "SELECT column_name, data_type FROM information_schema.columns WHERE table_schema = "
            "current_schema() AND table_name = ? ORDER BY ordinal_position");
        // On the server the table name is a bound value, not part of the SQL text.
        columns.bind(1, table.name);
        while (columns.step()) {
            table.columns.push_back({plainName(columns.text(0)), columns.text(1)});
        }
    }
    return tables;
}

// A case-insensitive lookup. The pointer points into `tables` and is valid while that vector
// lives; null when no table matches.
const Table* find(const std::vector<Table>& tables, const std::string& name) {
    const std::string wanted = lower(name);
    for (const Table& table : tables) {
        if (lower(table.name) == wanted) return &table;
    }
    return nullptr;
}

// A set of lowercased names, so neither the order nor the case of the columns counts when two
// tables are compared.
std::set<std::string> columnNames(const Table& table) {
    std::set<std::string> names;
    for (const Column& column : table.columns) names.insert(lower(column.name));
    return names;
}

// Both sides hold the same tables with the same columns, whatever the case of their names.
void sameLayout(const std::vector<Table>& from, const std::vector<Table>& to) {
    // Every source table must exist on the receiving side with the same column set. The second
    // loop catches tables that exist only on the receiving side. Both loops run before copy
    // deletes anything.
    for (const Table& table : from) {
        const Table* other = find(to, table.name);
        if (other == nullptr) {
            fail("Tabelul " + table.name + " nu exista in baza de date care primeste firma.");
        }
        if (columnNames(table) != columnNames(*other)) {
            fail("Tabelul " + table.name + " nu are aceleasi coloane in cele doua baze de date.");
        }
    }
    for (const Table& table : to) {
        if (find(from, table.name) == nullptr) {
            fail("Tabelul " + table.name + " nu exista in baza de date a firmei.");
        }
    }
}

// Builds one SELECT and one INSERT per table. For example, columns ID and Nume read from a file
// give "SELECT typeof(ID), ID, typeof(Nume), Nume FROM T ORDER BY ID" and "INSERT INTO T (ID,
// Nume) VALUES (?, ?)". The ORDER BY needs an ID column in every table.
void copyRows(Database& from, Database& to, const Table& table) {
    const bool fromFile = from.engine() == Database::Engine::File;
    const bool toServer = to.engine() == Database::Engine::Server;
    std::string selected;
    std::string names;
    std::string placeholders;
    for (const Column& column : table.columns) {
        if (!names.empty()) {
            selected += ", ";
            names += ", ";
            placeholders += ", ";
        }
        // A file's value carries its own type: an integer stays an integer, bytes stay bytes.
        selected += fromFile ? "typeof(" + column.name + "), " + column.name : column.name;
        names += column.name;
        placeholders += "?";
    }
    auto select = from.prepare("SELECT " + selected + " FROM " + table.name + " ORDER BY ID");
    auto insert =
        to.prepare("INSERT INTO " + table.name + " (" + names + ") VALUES (" + placeholders + ")");
    while (select.step()) {
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const int parameter = static_cast<int>(i) + 1;
            // From a file each value follows its type.
            const int value = fromFile ? 2 * static_cast<int>(i) + 1 : static_cast<int>(i);
            const std::string type = fromFile ? select.text(value - 1) : table.columns[i].type;
            // NULL is tested before the type, so the branches below see only values.
            if (select.isNull(value)) {
                insert.bindNull(parameter);
            } else if (type == "integer" || type == "bigint" || type == "smallint") {
                insert.bind(parameter, select.integer(value));
            } else if (type == "real" || type == "double precision") {
                insert.bind(parameter, select.real(value));
            } else if (type == "blob" || type == "bytea") {
                insert.bindBlob(parameter, select.blob(value));
            } else {
                const std::string text = select.text(value);
                // The server's texts hold no NUL: such a text would arrive without it.
                if (toServer && text.find('\0') != std::string::npos) {
                    fail("Tabelul " + table.name + ", coloana " + table.columns[i].name +
                         ", are un text cu un caracter nul, pe care serverul nu il poate pastra.");
                }
                insert.bind(parameter, std::string_view(text));
            }
        }
        insert.run();
    }
}

// count(*) always yields one row; the table name comes from the catalogue and is plain.
std::int64_t rowCount(Database& db, const std::string& table) {
    auto count = db.prepare("SELECT count(*) FROM " + table);
    count.step();
    return count.integer(0);
}

// Adds the values through Amount, skipping NULLs. Both sides are read by this same code, so their
// sums compare like for like whatever the engine.
Amount amountSum(Database& db, const std::string& table, const std::string& column) {
    Amount sum;
    auto values = db.prepare("SELECT " + column + " FROM " + table);
    while (values.step()) {
        if (!values.isNull(0)) sum += values.amount(0);
    }
    return sum;
}

std::string engineName(const Database& db) {
    return db.engine() == Database::Engine::File ? "fisier" : "server";
}

// Reads the version of the side being read. The receiving side is laid out by this build, so a
// source at another version is refused with a message that tells the user what to do.
void checkVersion(Database& db) {
    const int version = SchemaUpgrade::version(db);
    if (version != SchemaUpgrade::kCurrentVersion) {
        fail("Baza de date a firmei (" + engineName(db) + ") are versiunea " +
             std::to_string(version) + ", iar acest program lucreaza cu versiunea " +
             std::to_string(SchemaUpgrade::kCurrentVersion) +
             ". Deschideti firma cu o versiune potrivita a programului si incercati din nou.");
    }
}

// The server's base tables in the current schema. toServer uses them to require an empty server
// and to choose what its undo drops.
std::set<std::string> serverTables(Database& server) {
    std::set<std::string> names;
    auto tables = server.prepare(
        "SELECT table_name FROM information_schema.tables WHERE table_schema = "
        "current_schema() AND table_type = 'BASE TABLE'");
    while (tables.step()) names.insert(tables.text(0));
    return names;
}

}  // namespace

CompanyMove::CompanyMove(std::vector<AmountColumn> amounts) : amounts_(std::move(amounts)) {}

// Order: read both catalogues, compare layouts, delete every receiving row, copy, then compare
// counts and sums. Any step can throw MoveFailure; undoing the deletes and copied rows is left to
// the caller's transaction on `to`.
void CompanyMove::copy(Database& from, Database& to) const {
    const std::vector<Table> source = catalogue(from);
    const std::vector<Table> target = catalogue(to);
    sameLayout(source, target);
    // Names the table being copied; it stays empty when a DELETE fails, so the message then names
    // no table.
    std::string current;
    try {
        for (const Table& table : target) to.prepare("DELETE FROM " + table.name).run();
        for (const Table& table : source) {
            current = table.name;
            copyRows(from, to, table);
        }
    } catch (const DatabaseError& error) {
        fail("Copierea randurilor tabelului " + current + " nu a reusit: " + error.what());
    }
    // Counts are compared after the whole copy, so a row dropped in any table refuses the move.
    // For example, 120 rows held and 119 copied.
    for (const Table& table : source) {
        const std::int64_t copied = rowCount(to, table.name);
        const std::int64_t held = rowCount(from, table.name);
        if (copied != held) {
            fail("Tabelul " + table.name + " are " + std::to_string(held) + " randuri, iar copia " +
                 std::to_string(copied) + ".");
        }
    }
    // A listed column missing from the source refuses the move. When the table itself is missing,
    // `columns` is empty, so the refusal comes before `table` is dereferenced. For example,
    // Facturi.Total matches a source table "FACTURI" with a column "total".
    for (const AmountColumn& amount : amounts_) {
        const Table* table = find(source, amount.table);
        const std::set<std::string> columns =
            table != nullptr ? columnNames(*table) : std::set<std::string>();
        if (!columns.contains(lower(amount.column))) {
            fail("Coloana de sume " + amount.table + "." + amount.column +
                 " lipseste din baza de date a firmei.");
        }
        // Only amount.column is checked here, because it comes from the caller; table->name was
        // already checked by the catalogue.
        const Amount held = amountSum(from, table->name, plainName(amount.column));
        const Amount copied = amountSum(to, table->name, amount.column);
        if (held != copied) {
            fail("Suma coloanei " + amount.table + "." + amount.column + " este " +
                 held.toString() + ", iar in copie " + copied.toString() + ".");
        }
    }
}

// Order: check the file's version, require a server with no company and no tables, lock the file
// for writing, lay out and fill the server in one transaction, then write the settings. The file's
// lock is released only after the settings are written.
void CompanyMove::toServer(const CurrentCompany& company, Database& file, Database& server,
                           const std::string& uri) const {
    // The server's tables before the move. The undo drops only tables not in this set; past the
    // emptiness check the set is empty.
    std::set<std::string> before;
    try {
        checkVersion(file);
        if (CompanySchema::holdsCompany(server)) {
            fail("Baza de date de pe server contine deja o firma.");
        }
        before = serverTables(server);
        if (!before.empty()) {
            fail("Baza de date de pe server nu este goala (are tabelul " + *before.begin() +
                 "); mutati firma intr-o baza de date noua.");
        }
        // Read under the file's write lock: no other installation writes a row that the copy
        // would leave behind.
        Transaction reading(file, Transaction::Mode::Immediate);
        {
            Transaction writing(server, Transaction::Mode::Immediate);
            CompanySchema::layOutOnServer(server, "", "", {});
            copy(file, server);
            ServerSchema::alignIdentities(server);
            writing.commit();
        }
        // Read before any write, so the former key can be put back when the mode cannot be
        // written.
        const std::string formerUri =
            Setting::read(company.settingsFile, kSection, CompanyConnection::kServerKey);
        try {
            // The mode last: it is what switches the company.
            IniFile::INIwrite(company.settingsFile, kSection, CompanyConnection::kServerKey, uri);
            IniFile::INIwrite(company.settingsFile, kSection, "Mod",
                              CompanyConnection::kServerMode);
        } catch (const std::runtime_error& error) {
            // The company stays on its file: what was laid out on the server goes again.
            Transaction undo(server, Transaction::Mode::Immediate);
            for (const std::string& table : serverTables(server)) {
                if (!before.contains(table)) server.executeScript("DROP TABLE " + table);
            }
            undo.commit();
            try {
                IniFile::INIwrite(company.settingsFile, kSection, CompanyConnection::kServerKey,
                                  formerUri);
            } catch (const std::runtime_error&) {
                // Without Mod "Server" the key is not read.
            }
            fail(std::string("Setarile firmei nu au putut fi scrise: ") + error.what());
        }
        // Committed only now, so the file stays locked until the company's settings point at the
        // server.
        reading.commit();
    } catch (const DatabaseError& error) {
        fail(std::string("Mutarea pe server nu a reusit: ") + error.what());
    }
}

// For example, db/123.db gives db/123.db.nou.
std::filesystem::path CompanyMove::newFile(const CurrentCompany& company) {
    std::filesystem::path path = company.localDatabasePath;
    return path += ".nou";
}

// Order: check the server's version, refuse a leftover new file, create it, copy under the
// server's lock, put the old file aside, rename the new one into place, clear Mod, then clear the
// key. Returns the name the old file was put aside under, empty when there was none.
std::filesystem::path CompanyMove::toFile(const CurrentCompany& company, Database& server,
                                          const std::string& key) const {
    try {
        checkVersion(server);
    } catch (const DatabaseError& e) {
        fail(std::string("Baza de date de pe server nu poate fi citita: ") + e.what());
    }
    const std::filesystem::path target = company.localDatabasePath;
    const std::filesystem::path fresh = newFile(company);
    std::error_code error;
    // An error while checking counts as the file being there, so a file that cannot be checked is
    // never overwritten.
    if (std::filesystem::exists(fresh, error) || error) {
        fail("Fisierul " + fresh.string() +
             " exista deja, ramas de la o mutare intrerupta; mutati-l deoparte si incercati "
             "din nou.");
    }
    try {
        CompanySchema::Creaza_Baza_Date_Firma(fresh, key, "", "", {});
    } catch (const DatabaseError& e) {
        fail("Fisierul nou " + fresh.string() + " nu a putut fi creat: " + e.what());
    }
    std::filesystem::path aside;
    try {
        // Held until the settings point at the file: no other user writes on the server a row
        // the file would not have.
        Transaction reading(server, Transaction::Mode::Immediate);
        {
            // The connection lives only inside this block, so the file is closed before it is
            // renamed.
            Database file = Database::open(fresh, key);
            // The copy's writes are the program's own: the rests it brings are right.
            RestWatch::trustOwnWrites(file);
            Transaction writing(file, Transaction::Mode::Immediate);
            copy(server, file);
            writing.commit();
        }
        if (std::filesystem::exists(target)) {
            // The first free name wins: db/123.db.inainte-de-server, then
            // db/123.db.inainte-de-server-2, -3 and so on.
            for (int n = 1; aside.empty() || std::filesystem::exists(aside); ++n) {
                aside = target;
                aside += ".inainte-de-server" + (n == 1 ? std::string() : "-" + std::to_string(n));
            }
            std::filesystem::rename(target, aside);
        }
        try {
            std::filesystem::rename(fresh, target);
            // An empty Mod switches the company back to its local file.
            IniFile::INIwrite(company.settingsFile, kSection, "Mod", "");
        } catch (const std::exception&) {
            // Undoes in reverse order: the new file goes back to its .nou name if it had already
            // taken the target's name, then the set-aside file returns. The error_code overloads
            // keep the undo from throwing over the exception being rethrown.
            if (std::filesystem::exists(target, error) && !std::filesystem::exists(fresh, error)) {
                std::filesystem::rename(target, fresh, error);
            }
            if (!aside.empty()) std::filesystem::rename(aside, target, error);
            aside.clear();
            throw;
        }
        // Cleared after Mod: once Mod is no longer "Server", the key is not read.
        IniFile::INIwrite(company.settingsFile, kSection, CompanyConnection::kServerKey, "");
        reading.commit();
    } catch (const MoveFailure&) {
        std::filesystem::remove(fresh, error);
        throw;
    } catch (const std::exception& e) {
        std::filesystem::remove(fresh, error);
        fail(std::string("Mutarea in fisier nu a reusit: ") + e.what());
    }
    return aside;
}

}  // namespace quorint
