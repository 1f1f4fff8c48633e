#include "core/nomenclators/ClientStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

ClientStore::ClientStore(Database& db) : db_(db) {}

std::int64_t ClientStore::add(const ClientRow& row) {
    if (!insert_) {
        insert_.emplace(db_.prepare(
            "INSERT INTO tblDateClienti (ClientNume, ClientSediu, ClientJudet, ClientCodFiscal, "
            "ClientNrRegCom, ClientIban, ClientBanca, ClientTelefon, ClientEmail) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    insert_
        ->bindAll(row.ClientNume, row.ClientSediu, row.ClientJudet, row.ClientCodFiscal,
                  row.ClientNrRegCom, row.ClientIban, row.ClientBanca, row.ClientTelefon,
                  row.ClientEmail)
        .run();
    return db_.lastInsertRowId();
}

}  // namespace quorint
