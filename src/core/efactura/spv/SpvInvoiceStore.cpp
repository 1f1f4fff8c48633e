/*
 * Reads and writes the qxSpvFactura rows that track each invoice sent to the e-Factura system,
 * looked up by DocumentID, and lists the tblDocumente invoices that still need sending or
 * acceptance. An upload moves a row through beginUpload (kUnknown), then uploaded (kInProgress
 * with its index) or forget (row deleted), and later decided (final state and messages), with
 * keepArchive storing the authority's archive beside it. None of these methods opens a
 * transaction; SpvService wraps the writes in its own. stareOf keeps one prepared statement in
 * stare_ and resets it after each use, so it can be called row after row.
 */
#include "core/efactura/spv/SpvInvoiceStore.h"

#include "core/documents/series/DocumentTypes.h"
#include "core/foundation/storage/Database.h"

namespace quorint {

namespace {

// The column order here is the index order invoiceOf reads: DocumentID is column 0 and Mesaje
// column 6, so adding a column means changing both.
constexpr const char* kColumns =
    "DocumentID, Stare, IndexIncarcare, DataIncarcare, DataStare, IdDescarcare, Mesaje";

// Builds an Invoice by position from a row selected with kColumns; the brace order must follow the
// struct's field order.
SpvInvoiceStore::Invoice invoiceOf(const Statement& query) {
    return {query.integer(0), query.text(1), query.text(2), query.text(3),
            query.text(4),    query.text(5), query.text(6)};
}

}  // namespace

SpvInvoiceStore::SpvInvoiceStore(Database& db) : db_(db) {}

std::optional<SpvInvoiceStore::Invoice> SpvInvoiceStore::find(std::int64_t documentId) {
    auto query =
        db_.prepare(std::string("SELECT ") + kColumns + " FROM qxSpvFactura WHERE DocumentID = ?");
    query.bindAll(documentId);
    // No row means the invoice was never sent, or its row was removed by forget after a refused or
    // failed upload.
    if (!query.step()) return std::nullopt;
    return invoiceOf(query);
}

std::optional<std::string> SpvInvoiceStore::stareOf(std::int64_t documentId) {
    // Prepared on the first call only and reused by every later call on this store object; binding
    // again replaces the previous DocumentID.
    if (!stare_) stare_.emplace(db_.prepare("SELECT Stare FROM qxSpvFactura WHERE DocumentID = ?"));
    stare_->bindAll(documentId);
    std::optional<std::string> stare;
    if (stare_->step()) stare = stare_->text(0);
    // Reset at once: a statement left on a row would hold its read lock.
    stare_->reset();
    return stare;
}

// DataIncarcare is text in "YYYY-MM-DD HH:MM:SS" form, so ordering it as text is chronological; ID
// breaks ties between equal times.
std::vector<SpvInvoiceStore::Invoice> SpvInvoiceStore::inState(const std::string& stare) {
    auto query = db_.prepare(std::string("SELECT ") + kColumns +
                             " FROM qxSpvFactura WHERE Stare = ? ORDER BY DataIncarcare, ID");
    query.bindAll(stare);
    std::vector<Invoice> invoices;
    while (query.step()) invoices.push_back(invoiceOf(query));
    return invoices;
}

// The LEFT JOIN keeps documents with no qxSpvFactura row; IFNULL turns their missing Stare into ''
// so they count as not accepted, as do rows in any state but kAccepted. The date test compares
// text, so `day` must use DataDocument's layout.
std::vector<SpvInvoiceStore::Pending> SpvInvoiceStore::notAcceptedSince(const std::string& day) {
    auto query = db_.prepare(
        "SELECT d.TipDocument, d.SerieDocument, d.NumarDocument, d.DataDocument, d.ID "
        "FROM tblDocumente d LEFT JOIN qxSpvFactura q ON q.DocumentID = d.ID "
        "WHERE d.TipDocument LIKE 'Factura%' AND d.DataDocument >= ? AND IFNULL(d.Anulat, 0) = 0 "
        "AND IFNULL(q.Stare, '') <> ? ORDER BY d.DataDocument, d.ID");
    query.bindAll(day, kAccepted);
    std::vector<Pending> pending;
    while (query.step()) {
        pending.push_back(
            {{query.text(0), query.text(1), query.text(2)}, query.text(3), query.integer(4)});
    }
    return pending;
}

// Unlike notAcceptedSince, this takes only documents with no row at all (q.ID IS NULL) and only
// the three exact types, so a row left in kUnknown or kRefused keeps its invoice out of this list.
std::vector<SpvInvoiceStore::Pending> SpvInvoiceStore::unsent() {
    auto query = db_.prepare(
        "SELECT d.TipDocument, d.SerieDocument, d.NumarDocument, IFNULL(d.DataDocument, ''), "
        "d.ID FROM tblDocumente d LEFT JOIN qxSpvFactura q ON q.DocumentID = d.ID "
        "WHERE d.TipDocument IN (?, ?, ?) AND IFNULL(d.Anulat, 0) = 0 AND q.ID IS NULL "
        "ORDER BY d.DataDocument, d.ID");
    // The three type constants fill the IN list's three placeholders in order.
    query.bindAll(DocumentTypes::kFactura, DocumentTypes::kFacturaAvans,
                  DocumentTypes::kFacturaStorno);
    std::vector<Pending> unsent;
    while (query.step()) {
        unsent.push_back(
            {{query.text(0), query.text(1), query.text(2)}, query.text(3), query.integer(4)});
    }
    return unsent;
}

// Sets only DocumentID, Stare and DataIncarcare; a resend of an invoice whose row is in kUnknown
// or kRefused comes through here again.
void SpvInvoiceStore::beginUpload(std::int64_t documentId, const std::string& when) {
    db_.execute(
        "INSERT OR REPLACE INTO qxSpvFactura (DocumentID, Stare, DataIncarcare) VALUES (?, ?, ?)",
        documentId, kUnknown, when);
}

void SpvInvoiceStore::uploaded(std::int64_t documentId, const std::string& index,
                               const std::string& when) {
    // Clears IdDescarcare, Mesaje and Arhiva so nothing from an earlier refused upload stays
    // beside the new index; DataStare takes the upload time until a decision.
    db_.execute(
        "UPDATE qxSpvFactura SET Stare = ?, IndexIncarcare = ?, DataIncarcare = ?, DataStare = ?, "
        "IdDescarcare = '', Mesaje = '', Arhiva = NULL WHERE DocumentID = ?",
        kInProgress, index, when, when, documentId);
}

void SpvInvoiceStore::forget(std::int64_t documentId) {
    db_.execute("DELETE FROM qxSpvFactura WHERE DocumentID = ?", documentId);
}

// Leaves IndexIncarcare and DataIncarcare as they were; the archive is stored separately by
// keepArchive.
void SpvInvoiceStore::decided(std::int64_t documentId, const std::string& stare,
                              const std::string& when, const std::string& idDescarcare,
                              const std::string& mesaje) {
    db_.execute(
        "UPDATE qxSpvFactura SET Stare = ?, DataStare = ?, IdDescarcare = ?, Mesaje = ? "
        "WHERE DocumentID = ?",
        stare, when, idDescarcare, mesaje, documentId);
}

void SpvInvoiceStore::keepArchive(std::int64_t documentId, const std::string& bytes) {
    // The bytes are bound as a blob rather than text, as the archive is binary; placeholders are
    // numbered from 1.
    auto update = db_.prepare("UPDATE qxSpvFactura SET Arhiva = ? WHERE DocumentID = ?");
    update.bindBlob(1, bytes).bind(2, documentId).run();
}

std::string SpvInvoiceStore::archive(std::int64_t documentId) {
    auto query = db_.prepare("SELECT Arhiva FROM qxSpvFactura WHERE DocumentID = ?");
    query.bindAll(documentId);
    // An empty string when no row matches, so callers treat a missing row and a missing archive
    // alike.
    return query.step() ? query.blob(0) : std::string();
}

}  // namespace quorint
