/*
 * Builds the rows of received invoices from SpvInboxStore. Each downloaded archive is read through
 * SpvReceivedInvoice for the supplier name, number, issue date and total; otherwise the fiscal
 * code and a placeholder stand in. Actualizeaza asks the service for the list, then always reloads
 * the rows from the store. The PDF and save commands go through SpvService and report through the
 * Prompter. cmdPDF_Click takes an index into rows_, which holds only as long as the last Incarca.
 */
#include "core/efactura/spv/SpvInboxModel.h"

#include <stdexcept>

#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvInboxStore.h"
#include "core/efactura/spv/SpvReceivedInvoice.h"
#include "core/efactura/spv/SpvService.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace {

// "YYYYMMDDHHMM" as dd.MM.yyyy HH:mm; the text as it came when it is not that.
std::string shownMoment(const std::string& text) {
    // For example "111122334455" becomes "33.22.1111 44:55"; any other length or a non-digit
    // leaves the text as it came.
    if (text.size() != 12 || text.find_first_not_of("0123456789") != std::string::npos) {
        return text;
    }
    return text.substr(6, 2) + "." + text.substr(4, 2) + "." + text.substr(0, 4) + " " +
           text.substr(8, 2) + ":" + text.substr(10, 2);
}

}  // namespace

SpvInboxModel::SpvInboxModel(Database& db, SpvService& service, Prompter& prompter)
    : db_(db), service_(service), prompter_(prompter) {}

void SpvInboxModel::Incarca() {
    // Cleared first, so a read error part way through leaves only the rows gathered before it.
    rows_.clear();
    try {
        SpvInboxStore inbox(db_);
        for (const SpvInboxStore::Received& received : inbox.all()) {
            Row row;
            row.IdMesaj = received.IdMesaj;
            row.primita = shownMoment(received.DataCreare);
            row.furnizor = received.CifEmitent;
            row.cifFurnizor = received.CifEmitent;
            row.descarcata = received.downloaded;
            if (!received.downloaded) row.factura = "(nedescarcata)";
            if (received.downloaded) {
                // When the archive yields no XML or no summary, a downloaded row keeps the fiscal
                // code and an empty invoice number.
                const auto xml = SpvReceivedInvoice::xmlOf(inbox.archive(received.IdMesaj));
                const auto summary = xml ? SpvReceivedInvoice::summary(*xml) : std::nullopt;
                if (summary) {
                    // An empty supplier name in the invoice leaves the fiscal code shown.
                    if (!summary->supplier.empty()) row.furnizor = summary->supplier;
                    row.factura =
                        (summary->creditNote ? "Nota de creditare " : "") + summary->number;
                    row.dataFactura = summary->issueDate;
                    row.total = summary->total;
                }
            }
            rows_.push_back(std::move(row));
        }
    } catch (const std::runtime_error&) {
        prompter_.showMessage(MessageIcon::Error,
                              "Facturile primite nu au putut fi citite din baza de date.", kTitle);
    }
}

bool SpvInboxModel::Actualizeaza() {
    // The rows are reloaded even when the listing failed, so they always match the store.
    const bool listed = service_.inbox(kDays).has_value();
    Incarca();
    return listed;
}

bool SpvInboxModel::cmdPDF_Click(std::size_t row) {
    // An index past the rows returns false without asking the service.
    if (row >= rows_.size()) return false;
    const auto pdf = service_.receivedPdf(rows_[row].IdMesaj);
    if (!pdf) return false;
    prompter_.openWithSystemViewer(pdf->string());
    return true;
}

bool SpvInboxModel::cmdSalveaza_Click() {
    const auto folder = prompter_.chooseFolder("Alegeti dosarul in care se scriu arhivele");
    // A cancelled folder choice returns false without any message.
    if (!folder) return false;
    const auto written = service_.writeInbox(*folder);
    if (!written) return false;
    prompter_.showMessage(MessageIcon::Information,
                          "Arhive scrise in \"" + *folder + "\": " + std::to_string(*written) + ".",
                          kTitle);
    return true;
}

bool SpvInboxModel::autorizat() {
    try {
        // A read error counts as not authorised.
        return !SpvAccountStore(db_).load().AccessToken.empty();
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::string SpvInboxModel::stare() {
    // The wording switches between none, one and the plural count.
    const std::string count = rows_.empty() ? "Nicio factura primita in SPV."
                              : rows_.size() == 1
                                  ? "O factura primita in SPV."
                                  : std::to_string(rows_.size()) + " facturi primite in SPV.";
    if (autorizat()) return count;
    return count + " Programul nu este autorizat in SPV: Configurare, fila e-Factura.";
}

}  // namespace quorint
