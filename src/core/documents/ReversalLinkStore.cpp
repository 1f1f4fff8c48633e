/*
 * Records and reads which invoice each reversal undoes, keyed by the reversal's document ID in
 * qxStornoFactura.
 */
#include "core/documents/ReversalLinkStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

ReversalLinkStore::ReversalLinkStore(Database& db) : db_(db) {}

void ReversalLinkStore::link(std::int64_t reversalId, std::int64_t invoiceId) {
    // INSERT OR REPLACE deletes any row that conflicts with the new one on a unique key and then
    // inserts, rather than failing.
    db_.execute("INSERT OR REPLACE INTO qxStornoFactura (DocumentID, FacturaID) VALUES (?, ?)",
                reversalId, invoiceId);
}

std::optional<std::int64_t> ReversalLinkStore::invoiceOf(std::int64_t reversalId) {
    auto query = db_.prepare("SELECT FacturaID FROM qxStornoFactura WHERE DocumentID = ?");
    query.bindAll(reversalId);
    // No row means no link was recorded.
    if (!query.step()) return std::nullopt;
    return query.integer(0);
}

}  // namespace quorint
