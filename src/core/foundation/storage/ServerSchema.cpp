#include "core/foundation/storage/ServerSchema.h"

#include <string>
#include <vector>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/foundation/storage/engines/PostgresConnection.h"
#include "core/foundation/storage/engines/ServerFunctions.h"

namespace quorint {

namespace {

// The texts the lists search, as the lists' conditions write them (ListModel::selection), in
// the program's SQL: the dialect turns both into the server's alike, and the server uses an
// index only for the very expression it was made on.
struct Searched {
    const char* table;
    const char* name;
    const char* text;
};

constexpr Searched kSearched[] = {
    {"tblDocumente", "SerieNumar", "IFNULL(SerieDocument, '') || IFNULL(NumarDocument, '')"},
    {"tblDocumente", "ClientNume", "ClientNume"},
    {"tblIncasari", "SerieNumar", "IFNULL(SerieChitanta, '') || IFNULL(NumarDocument, '')"},
    {"tblIncasari", "ClientNume", "ClientNume"},
    {"tblIncasari", "DateFactura", "Date_Factura"},
};

}  // namespace

void ServerSchema::install(Database& db) {
    // The file engine's NOCASE: letters equal whatever their case, accents still counting.
    db.executeScript(
        "CREATE COLLATION IF NOT EXISTS nocase (provider = icu, locale = 'und-u-ks-level2', "
        "deterministic = false)");
    db.executeScript(ServerFunctions::script());
}

void ServerSchema::sendWriteNotices(Database& db) {
    // The server joins equal notices of one transaction and sends them at its commit only.
    db.executeScript(std::string("CREATE OR REPLACE FUNCTION qx_scriere() RETURNS trigger ") +
                     "LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_notify('" +
                     PostgresConnection::kWritesChannel +
                     "', lower(TG_TABLE_NAME)); RETURN NULL; END $$");
    std::vector<std::string> tables;
    auto listed = db.prepare(
        "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
        "AND table_type = 'BASE TABLE' ORDER BY table_name");
    while (listed.step()) tables.push_back(listed.text(0));
    for (const std::string& table : tables) {
        db.executeScript(
            "CREATE OR REPLACE TRIGGER qx_scriere AFTER INSERT OR UPDATE OR DELETE ON \"" + table +
            "\" FOR EACH STATEMENT EXECUTE FUNCTION qx_scriere()");
    }
}

void ServerSchema::indexSearches(Database& db) {
    if (db.engine() != Database::Engine::Server) return;
    try {
        Transaction extension(db);
        db.executeScript("CREATE EXTENSION IF NOT EXISTS pg_trgm");
        extension.commit();
    } catch (const DatabaseError&) {
        return;
    }
    for (const Searched& searched : kSearched) {
        const std::string index = std::string("idx_") + searched.table + "_cauta_" + searched.name;
        const std::string text = std::string("(") + searched.text + ")";
        db.executeScript("CREATE INDEX IF NOT EXISTS " + index + " ON " + searched.table +
                         " USING gin (" + text + " gin_trgm_ops)");
        db.executeScript("CREATE INDEX IF NOT EXISTS " + index + "_semne ON " + searched.table +
                         " ((length(" + text + ") < length(CAST(" + text + " AS BLOB))))");
    }
}

void ServerSchema::alignIdentities(Database& db) {
    std::vector<std::string> tables;
    auto identities = db.prepare(
        "SELECT table_name FROM information_schema.columns WHERE table_schema = current_schema() "
        "AND is_identity = 'YES' ORDER BY table_name");
    while (identities.step()) tables.push_back(identities.text(0));
    for (const std::string& table : tables) {
        // The names are the server's own, read from its catalogue, and quoted.
        const std::string quoted = "\"" + table + "\"";
        auto align = db.prepare(
            "SELECT setval(pg_get_serial_sequence(?, 'id'), "
            "COALESCE((SELECT max(ID) FROM " +
            quoted + "), 0) + 1, false)");
        align.bind(1, quoted);
        align.step();
    }
}

}  // namespace quorint
