#include "core/foundation/storage/ServerSchema.h"

#include <string>
#include <vector>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/PostgresConnection.h"
#include "core/foundation/storage/engines/ServerFunctions.h"

namespace quorint {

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
