/*
 * Turns the chosen row of the reports window into a drawn PDF or a Mail for the send dialog.
 * Document rows are looked up through a DocumentStore, built per call over the shared Database,
 * and drawn by DocumentPdf. Collection rows are first checked by isReceipt, which warns through
 * the Prompter, and then drawn by the injected receipt printer. A std::runtime_error from a store
 * or a drawer ends the action with nothing shown or an empty result.
 */
#include "core/reports/window/ReportRowActions.h"

#include <stdexcept>

#include "core/documents/DocumentStore.h"
#include "core/nomenclators/ClientStore.h"
#include "core/output/files/DocumentPdf.h"
#include "core/platform/Prompter.h"

namespace quorint {

ReportRowActions::ReportRowActions(Database& db, Prompter& prompter, DocumentPdf& pdf,
                                   ReceiptPrinter receipts)
    : db_(db), prompter_(prompter), pdf_(pdf), receipts_(std::move(receipts)) {}

void ReportRowActions::cmdPDF_Click(std::int64_t id, bool forced) {
    try {
        const auto key = DocumentStore(db_).keyOf(id);
        // No key means there is no document with that ID, so nothing is drawn.
        if (!key) return;
        pdf_.show(*key, forced ? DocumentPdf::Flow::ForcedShow : DocumentPdf::Flow::Show);
    } catch (const std::runtime_error&) {
        // A document that cannot be read is not drawn; the list stays as it is.
    }
}

std::optional<ReportRowActions::Mail> ReportRowActions::cmdEmail_Click(
    std::int64_t id, const std::string& tipDocument, const std::string& serieDocument) {
    try {
        const auto stored = DocumentStore(db_).document(id);
        if (!stored) return std::nullopt;
        const DocumentRow& row = stored->row;
        // The PDF is drawn from the type, series and number stored with the document; the row's
        // cells only make the subject.
        const auto pdf = pdf_.show({row.TipDocument, row.SerieDocument, row.NumarDocument},
                                   DocumentPdf::Flow::Mail);
        if (!pdf) return std::nullopt;
        return Mail{tipDocument + " " + serieDocument, row.ClientEmail, *pdf};
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

bool ReportRowActions::isReceipt(const std::string& tipDocument) {
    // The match is exact and case-sensitive: any other text, the empty one included, brings up the
    // error message.
    if (tipDocument == kReceipt) return true;
    prompter_.showMessage(MessageIcon::Error, kSelectReceipt, kSelectReceiptTitle);
    return false;
}

void ReportRowActions::cmdPDF_2_Click(std::int64_t id, const std::string& tipDocument) {
    // The kind is checked first, so a wrong row is reported even when no printer was given; false
    // asks for the shown flow.
    if (!isReceipt(tipDocument) || !receipts_) return;
    receipts_(id, false);
}

std::optional<ReportRowActions::Mail> ReportRowActions::cmdEmail_2_Click(
    std::int64_t id, const std::string& tipDocument, const std::string& serieDocument,
    const std::string& clientNume) {
    if (!isReceipt(tipDocument) || !receipts_) return std::nullopt;
    const auto pdf = receipts_(id, true);
    if (!pdf) return std::nullopt;
    // The recipient may be empty when no client matches; the Mail is still returned with its
    // attachment.
    return Mail{tipDocument + " " + serieDocument, Extrage_Email_Client(clientNume), *pdf};
}

std::string ReportRowActions::Extrage_Email_Client(const std::string& clientNume) {
    try {
        return ClientStore(db_).emailOfNewestNamedLike(clientNume);
    } catch (const std::runtime_error&) {
        return {};
    }
}

}  // namespace quorint
