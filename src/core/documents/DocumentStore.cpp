#include "core/documents/DocumentStore.h"

#include <stdexcept>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/SchemaUpgrade.h"
#include "core/text/AsciiText.h"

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

std::optional<DocumentStore::HighestNumber> DocumentStore::highestNumber(
    std::string_view seriesType, std::string_view series) {
    auto query =
        db_.prepare(std::string("SELECT NumarDocument, ") + SchemaUpgrade::kNumarDocumentValue +
                    " FROM tblDocumente WHERE TipDocument = ? COLLATE NOCASE "
                    "AND SerieDocument = ? COLLATE NOCASE ORDER BY " +
                    SchemaUpgrade::kNumarDocumentValue + " DESC LIMIT 1");
    std::optional<HighestNumber> highest;
    for (const std::string& type : typesOfSeriesType(seriesType)) {
        query.reset();
        query.bindAll(type, series);
        if (query.step() && (!highest || query.integer(1) > highest->value)) {
            highest = HighestNumber{query.text(0), query.integer(1)};
        }
    }
    return highest;
}

bool DocumentStore::holdsNumber(std::string_view seriesType, std::string_view series,
                                std::int64_t value, std::int64_t exceptId) {
    auto query = db_.prepare(std::string("SELECT 1 FROM tblDocumente WHERE TipDocument = ? "
                                         "COLLATE NOCASE AND SerieDocument = ? COLLATE NOCASE "
                                         "AND ") +
                             SchemaUpgrade::kNumarDocumentValue + " = ? AND ID <> ? LIMIT 1");
    for (const std::string& type : typesOfSeriesType(seriesType)) {
        query.reset();
        query.bindAll(type, series, value, exceptId);
        if (query.step()) return true;
    }
    return false;
}

std::vector<std::string> DocumentStore::typesOfSeriesType(std::string_view seriesType) {
    if (seriesType.empty()) throw std::logic_error("a series type is never empty");
    // Under NOCASE the texts beginning with "factura" in any case lie from "factura" up to,
    // not including, "facturb".
    std::string end = AsciiText::lower(seriesType);
    ++end.back();
    // The first search may find the series type itself; each later one starts past the type
    // found before, skipping its rows on the index.
    auto first = db_.prepare(
        "SELECT TipDocument FROM tblDocumente WHERE TipDocument >= ? COLLATE NOCASE "
        "AND TipDocument < ? COLLATE NOCASE ORDER BY TipDocument COLLATE NOCASE LIMIT 1");
    auto later = db_.prepare(
        "SELECT TipDocument FROM tblDocumente WHERE TipDocument > ? COLLATE NOCASE "
        "AND TipDocument < ? COLLATE NOCASE ORDER BY TipDocument COLLATE NOCASE LIMIT 1");
    std::vector<std::string> types;
    Statement* query = &first;
    query->bindAll(seriesType, end);
    while (query->step()) {
        types.push_back(query->text(0));
        query = &later;
        query->reset();
        query->bindAll(types.back(), end);
    }
    return types;
}

}  // namespace quorint
