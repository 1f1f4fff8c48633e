/*
 * Keeps the messages received from the system in qxSpvPrimite, found by IdMesaj, with the
 * downloaded archive stored as a blob in Arhiva. all() lists them newest DataCreare first,
 * breaking ties by ID descending, and marks a message as downloaded when its Arhiva is not null.
 */
#include "core/efactura/spv/SpvInboxStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

SpvInboxStore::SpvInboxStore(Database& db) : db_(db) {}

bool SpvInboxStore::add(const Received& received) {
    db_.execute(
        "INSERT OR IGNORE INTO qxSpvPrimite (IdMesaj, DataCreare, CifEmitent, Detalii) "
        "VALUES (?, ?, ?, ?)",
        received.IdMesaj, received.DataCreare, received.CifEmitent, received.Detalii);
    // changes() reports whether the row was inserted, so false means the insert was ignored.
    return db_.changes() > 0;
}

bool SpvInboxStore::has(const std::string& idMesaj) {
    auto query = db_.prepare("SELECT 1 FROM qxSpvPrimite WHERE IdMesaj = ?");
    query.bindAll(idMesaj);
    return query.step();
}

void SpvInboxStore::keepArchive(const std::string& idMesaj, const std::string& bytes) {
    auto update = db_.prepare("UPDATE qxSpvPrimite SET Arhiva = ? WHERE IdMesaj = ?");
    // An IdMesaj with no row changes nothing and raises no error here.
    update.bindBlob(1, bytes).bind(2, idMesaj).run();
}

std::string SpvInboxStore::archive(const std::string& idMesaj) {
    auto query = db_.prepare("SELECT Arhiva FROM qxSpvPrimite WHERE IdMesaj = ?");
    query.bindAll(idMesaj);
    // An empty string stands both for a missing row and for whatever blob(0) gives for a message
    // not yet downloaded.
    return query.step() ? query.blob(0) : std::string();
}

std::vector<SpvInboxStore::Received> SpvInboxStore::all() {
    auto query = db_.prepare(
        "SELECT IdMesaj, DataCreare, CifEmitent, Detalii, Arhiva IS NOT NULL FROM qxSpvPrimite "
        "ORDER BY DataCreare DESC, ID DESC");
    std::vector<Received> received;
    while (query.step()) {
        received.push_back(
            {query.text(0), query.text(1), query.text(2), query.text(3), query.integer(4) != 0});
    }
    return received;
}

}  // namespace quorint
