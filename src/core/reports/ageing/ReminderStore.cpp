#include "core/reports/ageing/ReminderStore.h"

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/text/SearchFold.h"

namespace quorint {

ReminderStore::ReminderStore(Database& db) : db_(db) {}

std::string ReminderStore::keyOf(std::string_view client) { return SearchFold::fold(client); }

void ReminderStore::record(std::string_view client, const std::string& DataMemento,
                           const std::string& Email) {
    const std::string key = keyOf(client);
    // Without UPSERT (the engine may be SQLite 3.15): the row is changed, or made when there
    // was none, inside one transaction so another installation cannot add it in between.
    Transaction transaction(db_, Transaction::Mode::Immediate);
    db_.execute(
        "UPDATE qxMementoPlata SET ClientNume = ?, DataMemento = ?, Email = ? "
        "WHERE CheieClient = ?",
        client, DataMemento, Email, key);
    if (db_.changes() == 0) {
        db_.execute(
            "INSERT INTO qxMementoPlata (CheieClient, ClientNume, DataMemento, Email) "
            "VALUES (?, ?, ?, ?)",
            key, client, DataMemento, Email);
    }
    transaction.commit();
}

std::unordered_map<std::string, std::string> ReminderStore::lastDays() {
    auto query = db_.prepare("SELECT CheieClient, DataMemento FROM qxMementoPlata");
    std::unordered_map<std::string, std::string> days;
    while (query.step()) days.emplace(query.text(0), query.text(1));
    return days;
}

}  // namespace quorint
