#include "core/configuration/DocumentSeriesStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

DocumentSeriesStore::DocumentSeriesStore(Database& db) : db_(db) {}

std::int64_t DocumentSeriesStore::add(const DocumentSeriesRow& row) {
    if (!insert_) {
        insert_.emplace(db_.prepare(
            "INSERT INTO tblSeriiDocumenteFurnizor (FurnizorTipDocument, FurnizorSerieDocument, "
            "FurnizorPrimulNrDocument, FurnizorNrCurentDocument, FurnizorSerieActiva) "
            "VALUES (?, ?, ?, ?, ?)"));
    }
    insert_
        ->bindAll(row.FurnizorTipDocument, row.FurnizorSerieDocument, row.FurnizorPrimulNrDocument,
                  row.FurnizorNrCurentDocument, row.FurnizorSerieActiva)
        .run();
    return db_.lastInsertRowId();
}

}  // namespace quorint
