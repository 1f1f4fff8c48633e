/*
 * Reads and writes rows of qxExportEfactura matched on the document's type, series and number;
 * find() returns the export moment and file of the first matching row.
 */
#include "core/efactura/ExportStateStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

ExportStateStore::ExportStateStore(Database& db) : db_(db) {}

void ExportStateStore::record(const DocumentStore::Key& key, const std::string& when,
                              const std::string& file) {
    // INSERT OR REPLACE removes a row whose unique key clashes with the new one before inserting
    // it.
    db_.execute(
        "INSERT OR REPLACE INTO qxExportEfactura "
        "(TipDocument, SerieDocument, NumarDocument, DataExport, Fisier) VALUES (?, ?, ?, ?, ?)",
        key.TipDocument, key.SerieDocument, key.NumarDocument, when, file);
}

std::optional<ExportStateStore::State> ExportStateStore::find(const DocumentStore::Key& key) {
    auto query = db_.prepare(
        "SELECT DataExport, Fisier FROM qxExportEfactura "
        "WHERE TipDocument = ? AND SerieDocument = ? AND NumarDocument = ?");
    query.bindAll(key.TipDocument, key.SerieDocument, key.NumarDocument);
    // No matching row gives empty; a row's two columns come back in the SELECT's order.
    if (!query.step()) return std::nullopt;
    return State{query.text(0), query.text(1)};
}

}  // namespace quorint
