/*
 * Copies the supplier's and the client's columns into a collection row, so the row keeps them as
 * they stood when the collection was recorded.
 */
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
    // The name is set first, so a client without documents is still stored by name while its other
    // columns stay untouched.
    row.ClientNume = name;
    const auto documents = DocumentStore(db).clientColumnsOf(name);
    if (documents.empty()) return;
    // back() is taken as the newest document; its spelling of the name replaces the one passed in.
    const DocumentStore::ClientCopy& newest = documents.back();
    row.ClientNume = newest.ClientNume;
    row.ClientSediu = newest.ClientSediu;
    row.ClientJudet = newest.ClientJudet;
    row.ClientCodFiscal = newest.ClientCodFiscal;
    row.ClientNrRegCom = newest.ClientNrRegCom;
}

}  // namespace quorint
