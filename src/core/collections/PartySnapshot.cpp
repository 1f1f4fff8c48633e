#include "core/collections/PartySnapshot.h"

#include "core/configuration/SupplierStore.h"
#include "core/documents/DocumentStore.h"

namespace quorint {

void PartySnapshot::supplier(Database& db, CollectionRow& row) {
    const SupplierRow supplier = SupplierStore(db).load();
    row.FurnizorNume = supplier.FurnizorNume;
    row.FurnizorSediu = supplier.FurnizorSediu;
    row.FurnizorJudet = supplier.FurnizorJudet;
    row.FurnizorCodFiscal = supplier.FurnizorCodFiscal;
    row.FurnizorNrRegCom = supplier.FurnizorNrRegCom;
    row.FurnizorTelefon = supplier.FurnizorTelefon;
    row.FurnizorEmail = supplier.FurnizorEmail;
    row.FurnizorWeb = supplier.FurnizorWeb;
    row.FurnizorPunctLucru = supplier.FurnizorPunctLucru;
}

void PartySnapshot::client(Database& db, const std::string& name, CollectionRow& row) {
    row.ClientNume = name;
    const auto documents = DocumentStore(db).clientColumnsOf(name);
    if (documents.empty()) return;
    const auto& newest = documents.back();
    row.ClientNume = DocumentStore::valueOf(newest, "ClientNume");
    row.ClientSediu = DocumentStore::valueOf(newest, "ClientSediu");
    row.ClientJudet = DocumentStore::valueOf(newest, "ClientJudet");
    row.ClientCodFiscal = DocumentStore::valueOf(newest, "ClientCodFiscal");
    row.ClientNrRegCom = DocumentStore::valueOf(newest, "ClientNrRegCom");
}

}  // namespace quorint
