/*
 * Reads and advances the per-document write counter that qxVersiuneDocument keeps beside
 * tblDocumente. stateOf joins a document with its version row, so that a save can compare
 * cancellation and version with what its editor loaded. bump, run inside the writing transaction,
 * raises the counter or starts it at 1, and stamps it with the local time that storedTime formats.
 */
#include "core/documents/DocumentVersionStore.h"

#include <ctime>

#include "core/foundation/storage/Database.h"

namespace quorint {

DocumentVersionStore::DocumentVersionStore(Database& db) : db_(db) {}

std::optional<DocumentVersionStore::State> DocumentVersionStore::stateOf(std::int64_t documentId) {
    // The LEFT JOIN keeps a document that has no version row: its version columns come back NULL
    // and it still yields a State, at version 0.
    auto query = db_.prepare(
        "SELECT d.Anulat, v.Versiune, v.ModificatDe, v.ModificatLa FROM tblDocumente d "
        "LEFT JOIN qxVersiuneDocument v ON v.DocumentID = d.ID WHERE d.ID = ?");
    query.bindAll(documentId);
    if (!query.step()) return std::nullopt;
    State state;
    // A NULL Anulat reads as not cancelled.
    state.cancelled = query.yesNo(0).value_or(false);
    if (!query.isNull(1)) {
        state.version = {query.integer(1), query.text(2), query.text(3)};
    }
    return state;
}

void DocumentVersionStore::bump(std::int64_t documentId, const std::string& by,
                                std::chrono::system_clock::time_point when) {
    const std::string at = storedTime(when);
    db_.execute(
        "UPDATE qxVersiuneDocument SET Versiune = Versiune + 1, ModificatDe = ?, "
        "ModificatLa = ? WHERE DocumentID = ?",
        by, at, documentId);
    // When the update touched no row, the document had none yet, so its first write inserts
    // version 1.
    if (db_.changes() > 0) return;
    db_.execute(
        "INSERT INTO qxVersiuneDocument (DocumentID, Versiune, ModificatDe, ModificatLa) "
        "VALUES (?, 1, ?, ?)",
        documentId, by, at);
}

std::string DocumentVersionStore::storedTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Twenty bytes hold the nineteen characters of "YYYY-MM-DD HH:MM:SS" for a four-digit year,
    // plus the terminating zero.
    char text[20];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace quorint
