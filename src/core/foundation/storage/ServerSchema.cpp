#include "core/foundation/storage/ServerSchema.h"

#include <string>
#include <vector>

#include "core/foundation/storage/Database.h"

namespace quorint {

void ServerSchema::install(Database& db) {
    // The file engine's NOCASE: letters equal whatever their case, accents still counting.
    db.executeScript(
        "CREATE COLLATION IF NOT EXISTS nocase (provider = icu, locale = 'und-u-ks-level2', "
        "deterministic = false)");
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
