#include "core/foundation/storage/RestWatch.h"

#include <array>
#include <span>
#include <string>

#include "core/foundation/storage/Database.h"

namespace quorint {

namespace {

constexpr const char* kCount = "UPDATE qxStareRest SET ScrieriStraine = ScrieriStraine + 1";

struct Watched {
    const char* name;
    const char* event;
};

// What a rest depends on: the invoice's type, total and rest itself (and its ID, which the
// allocation rows name), the allocation rows, and whether their collection stands.
constexpr std::array<Watched, 8> kWatched{{
    {"tblDocumente_insert", "AFTER INSERT ON tblDocumente"},
    {"tblDocumente_update",
     "AFTER UPDATE OF ID, TipDocument, TotalValoareValuta_Ron, RestDePlata ON tblDocumente"},
    {"tblIncasari_insert", "AFTER INSERT ON tblIncasari"},
    {"tblIncasari_update", "AFTER UPDATE OF ID, Anulat ON tblIncasari"},
    {"tblIncasari_delete", "AFTER DELETE ON tblIncasari"},
    {"tblIncasaridefalcate_insert", "AFTER INSERT ON tblIncasaridefalcate"},
    {"tblIncasaridefalcate_update", "AFTER UPDATE ON tblIncasaridefalcate"},
    {"tblIncasaridefalcate_delete", "AFTER DELETE ON tblIncasaridefalcate"},
}};

bool watched(Database& db) { return db.hasTable("qxStareRest"); }

}  // namespace

void RestWatch::install(Database& db) {
    db.executeScript(
        "CREATE TABLE IF NOT EXISTS qxStareRest (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "ScrieriStraine INTEGER NOT NULL)");
    // Only this program writes to a server's database, and it keeps the rests as it writes.
    const bool server = db.engine() == Database::Engine::Server;
    for (const Watched& w : server ? std::span<const Watched>() : std::span(kWatched)) {
        db.executeScript(std::string("CREATE TRIGGER IF NOT EXISTS qxStareRest_") + w.name + " " +
                         w.event + " BEGIN " + kCount + "; END");
    }
    db.executeScript(
        "DELETE FROM qxStareRest; INSERT INTO qxStareRest (ID, ScrieriStraine) VALUES (1, " +
        std::string(server ? "0" : "1") + ")");
}

void RestWatch::trustOwnWrites(Database& db) {
    if (db.engine() == Database::Engine::Server || !watched(db)) return;
    // RAISE(IGNORE) drops only the count's own update: the statement that fired the stored
    // trigger goes on.
    db.executeScript(
        "CREATE TEMP TRIGGER IF NOT EXISTS qxStareRest_proprii BEFORE UPDATE OF ScrieriStraine "
        "ON main.qxStareRest WHEN NEW.ScrieriStraine > OLD.ScrieriStraine "
        "BEGIN SELECT RAISE(IGNORE); END");
}

bool RestWatch::restsMayBeWrong(Database& db) {
    if (!watched(db)) return true;
    auto query = db.prepare("SELECT ScrieriStraine FROM qxStareRest WHERE ID = 1");
    return !query.step() || query.integer(0) != 0;
}

void RestWatch::markRecomputed(Database& db) {
    if (!watched(db)) return;
    // A recomputation that found everything right writes nothing.
    db.executeScript("UPDATE qxStareRest SET ScrieriStraine = 0 WHERE ScrieriStraine <> 0");
    if (db.changes() == 0 && restsMayBeWrong(db)) {
        db.executeScript(
            "DELETE FROM qxStareRest; INSERT INTO qxStareRest (ID, ScrieriStraine) VALUES (1, 0)");
    }
}

}  // namespace quorint
