#include "core/nomenclators/ClientStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

ClientStore::ClientStore(Database& db) : db_(db) {}

std::int64_t ClientStore::add(const ClientRow& row) {
    if (!insert_) {
        insert_.emplace(db_.prepare(
            "INSERT INTO tblDateClienti (ClientNume, ClientSediu, ClientJudet, ClientCodFiscal, "
            "ClientNrRegCom, ClientIban, ClientBanca, ClientTelefon, ClientEmail, "
            "ClientObservatii, ClientAfisazaObservatii) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    insert_
        ->bindAll(row.ClientNume, row.ClientSediu, row.ClientJudet, row.ClientCodFiscal,
                  row.ClientNrRegCom, row.ClientIban, row.ClientBanca, row.ClientTelefon,
                  row.ClientEmail, row.ClientObservatii, row.ClientAfisazaObservatii)
        .run();
    return db_.lastInsertRowId();
}

bool ClientStore::update(std::int64_t id, const ClientRow& row) {
    if (!update_) {
        update_.emplace(db_.prepare(
            "UPDATE tblDateClienti SET ClientNume = ?, ClientSediu = ?, ClientJudet = ?, "
            "ClientCodFiscal = ?, ClientNrRegCom = ?, ClientIban = ?, ClientBanca = ?, "
            "ClientTelefon = ?, ClientEmail = ?, ClientObservatii = ?, "
            "ClientAfisazaObservatii = ? WHERE ID = ?"));
    }
    update_
        ->bindAll(row.ClientNume, row.ClientSediu, row.ClientJudet, row.ClientCodFiscal,
                  row.ClientNrRegCom, row.ClientIban, row.ClientBanca, row.ClientTelefon,
                  row.ClientEmail, row.ClientObservatii, row.ClientAfisazaObservatii, id)
        .run();
    return db_.changes() > 0;
}

std::optional<ClientRow> ClientStore::byId(std::int64_t id) {
    if (!byId_) {
        byId_.emplace(db_.prepare(
            "SELECT ClientNume, ClientSediu, ClientJudet, ClientCodFiscal, ClientNrRegCom, "
            "ClientIban, ClientBanca, ClientTelefon, ClientEmail, ClientObservatii, "
            "ClientAfisazaObservatii FROM tblDateClienti WHERE ID = ?"));
    }
    byId_->reset();
    byId_->bind(1, id);
    if (!byId_->step()) return std::nullopt;
    ClientRow row{.ClientNume = byId_->text(0),
                  .ClientSediu = byId_->text(1),
                  .ClientJudet = byId_->text(2),
                  .ClientCodFiscal = byId_->text(3),
                  .ClientNrRegCom = byId_->text(4),
                  .ClientIban = byId_->text(5),
                  .ClientBanca = byId_->text(6),
                  .ClientTelefon = byId_->text(7),
                  .ClientEmail = byId_->text(8),
                  .ClientObservatii = byId_->text(9),
                  .ClientAfisazaObservatii = byId_->yesNo(10)};
    byId_->reset();
    return row;
}

std::vector<ClientStore::Name> ClientStore::names() {
    auto query =
        db_.prepare("SELECT ID, ClientNume FROM tblDateClienti WHERE ClientNume <> '' ORDER BY ID");
    std::vector<Name> result;
    while (query.step()) result.push_back({query.integer(0), query.text(1)});
    return result;
}

}  // namespace quorint
