#include "core/collections/CollectionStore.h"

#include <string>

#include "core/foundation/storage/Database.h"

namespace quorint {

CollectionStore::CollectionStore(Database& db) : db_(db) {}

std::int64_t CollectionStore::addCollection(const CollectionRow& row) {
    if (!insertCollection_) {
        insertCollection_.emplace(db_.prepare(
            "INSERT INTO tblIncasari (TipIncasare, DataIncasare, SerieChitanta, NumarDocument, "
            "Date_Factura, RestDePlata, FurnizorNume, FurnizorCodFiscal, ClientID, ClientNume, "
            "ClientCodFiscal, ValoareIncasare, Anulat, Moneda, CursValutar, TotalValoare_Ron) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    insertCollection_
        ->bindAll(row.TipIncasare, row.DataIncasare, row.SerieChitanta, row.NumarDocument,
                  row.Date_Factura, row.RestDePlata, row.FurnizorNume, row.FurnizorCodFiscal,
                  row.ClientID, row.ClientNume, row.ClientCodFiscal, row.ValoareIncasare,
                  row.Anulat, row.Moneda, row.CursValutar, row.TotalValoare_Ron)
        .run();
    return db_.lastInsertRowId();
}

void CollectionStore::addAllocation(const AllocationRow& row) {
    if (!insertAllocation_) {
        insertAllocation_.emplace(db_.prepare(
            "INSERT INTO tblIncasaridefalcate (IDFactura, IDIncasare, ValoareIncasare, Anulat) "
            "VALUES (?, ?, ?, ?)"));
    }
    insertAllocation_
        ->bindAll(std::to_string(row.IDFactura), std::to_string(row.IDIncasare),
                  row.ValoareIncasare, row.Anulat)
        .run();
}

void CollectionStore::forEachCountedCollection(
    const std::function<void(const std::string&, const std::string&)>& visit) {
    auto query = db_.prepare(
        "SELECT ValoareIncasare, Date_Factura FROM tblIncasari "
        "WHERE Anulat IS NULL OR Anulat = 0");
    while (query.step()) visit(query.text(0), query.text(1));
}

bool CollectionStore::holdsReceiptSeries(std::string_view series) {
    auto query = db_.prepare(
        "SELECT 1 FROM tblIncasari WHERE TipIncasare = 'Chitanta' "
        "AND SerieChitanta = ? COLLATE NOCASE LIMIT 1");
    query.bindAll(series);
    return query.step();
}

}  // namespace quorint
