#include "core/documents/DocumentStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

DocumentStore::DocumentStore(Database& db) : db_(db) {}

std::int64_t DocumentStore::addDocument(const DocumentRow& row) {
    if (!insertDocument_) {
        insertDocument_.emplace(db_.prepare(
            "INSERT INTO tblDocumente (TipDocument, DataDocument, SerieDocument, NumarDocument, "
            "ScadentaDocument, CotaTVA, FurnizorNume, FurnizorCodFiscal, FurnizorPlatitorTVA, "
            "ClientID, ClientNume, ClientCodFiscal, Moneda, TotalValoareValuta_Ron, CursValutar, "
            "ProdusTotalValoare, ProdusTotalTVA, ProdusTotalGENERAL, RestDePlata, Anulat) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    insertDocument_
        ->bindAll(row.TipDocument, row.DataDocument, row.SerieDocument, row.NumarDocument,
                  row.ScadentaDocument, row.CotaTVA, row.FurnizorNume, row.FurnizorCodFiscal,
                  row.FurnizorPlatitorTVA, row.ClientID, row.ClientNume, row.ClientCodFiscal,
                  row.Moneda, row.TotalValoareValuta_Ron, row.CursValutar, row.ProdusTotalValoare,
                  row.ProdusTotalTVA, row.ProdusTotalGENERAL, row.RestDePlata, row.Anulat)
        .run();
    return db_.lastInsertRowId();
}

void DocumentStore::addLine(const DocumentLineRow& row) {
    if (!insertLine_) {
        insertLine_.emplace(db_.prepare(
            "INSERT INTO tblProduse (TipDocument, SerieDocument, NumarDocument, ProdusDenumire, "
            "ProdusUM, ProdusCantitate, ProdusPretUnitar, ProdusPretUnitarIncExcTVA, "
            "ProdusValoareFaraTVA, ProdusValoareTVA, ProdusCotaTVA) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    insertLine_
        ->bindAll(row.TipDocument, row.SerieDocument, row.NumarDocument, row.ProdusDenumire,
                  row.ProdusUM, row.ProdusCantitate, row.ProdusPretUnitar,
                  row.ProdusPretUnitarIncExcTVA, row.ProdusValoareFaraTVA, row.ProdusValoareTVA,
                  row.ProdusCotaTVA)
        .run();
}

}  // namespace quorint
