/*
 * Holds the document part of a collection against invoices and stores it. The invoice list,
 * SelIncasareModel, supplies the client, currency, rate, amount and ticked invoices; this model
 * adds the kind, number and date. cmdIncaseaza_Click writes the collection row, its allocation
 * rows and the recomputed rests of the ticked invoices inside one immediate transaction. It takes
 * a receipt number from series_ when the kind is "Chitanta".
 */
#include "core/collections/IncasareModel.h"

#include <stdexcept>

#include "core/collections/CollectionStore.h"
#include "core/collections/PartySnapshot.h"
#include "core/collections/RestDePlata.h"
#include "core/collections/SelIncasareModel.h"
#include "core/foundation/storage/Transaction.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/text/AmountText.h"
#include "core/text/StoredDate.h"

namespace quorint {

IncasareModel::IncasareModel(Database& db, Prompter& prompter, const Clock& clock,
                             SelIncasareModel& invoices)
    : db_(db), prompter_(prompter), clock_(clock), invoices_(invoices), series_(db) {}

void IncasareModel::Form_Load() {
    date_ = LocalDate::today(clock_);
    // A number typed in an earlier use of the window is dropped together with the kind.
    kind_ = kNoKind;
    typedNumber_.clear();
}

const std::vector<std::string>& IncasareModel::kinds() {
    // The first entry is kNoKind, the state in which cmdIncaseaza_Click refuses to store.
    static const std::vector<std::string> list{kNoKind,          kReceipt, "Ordin de Plata",
                                               "Bilet la Ordin", "CEC",    "Transfer bancar",
                                               "Bon Fiscal"};
    return list;
}

bool IncasareModel::cboTipDocumentIncasare_Click(const std::string& kind) {
    kind_ = kind;
    // Each change of kind drops the typed number, so a number typed for one kind is never stored
    // under another.
    typedNumber_.clear();
    if (kind_ != kReceipt) return false;
    try {
        if (!series_.exists()) {
            // Reset to kNoKind so the registration stops at its first check until a series exists.
            kind_ = kNoKind;
            return ReceiptSeries::askToDefine(prompter_);
        }
        series_.fill();
    } catch (const std::runtime_error&) {
        // The series stay empty; the number check stops the registration.
    }
    return false;
}

std::string IncasareModel::txtNrDocument() const {
    return kind_ == kReceipt ? series_.number() : typedNumber_;
}

const std::string& IncasareModel::txtValoareIncasata() const {
    return invoices_.txtValoareIncasata();
}

bool IncasareModel::cmdIncaseaza_Click() {
    // Checks run in this order and stop at the first failure; for receipts the number is the
    // series counter, which is empty when no series is chosen or its lookup failed.
    if (kind_ == kNoKind) {
        prompter_.showMessage(MessageIcon::Error, "Selectati tipul documentului !", "Tip document");
        return false;
    }
    if (txtNrDocument().empty()) {
        prompter_.showMessage(MessageIcon::Error, "Introduceti seria si numarul documentului",
                              "Numar document");
        return false;
    }
    if (txtValoareIncasata().empty()) {
        prompter_.showMessage(MessageIcon::Error, "Introduceti valoarea incasarii",
                              "Valoare incasare");
        return false;
    }
    try {
        Transaction transaction(db_, Transaction::Mode::Immediate);
        CollectionRow row;
        row.TipIncasare = kind_;
        row.Anulat = false;
        row.DataIncasare = StoredDate::text(date_);
        if (kind_ == kReceipt) {
            row.SerieChitanta = series_.selectedSeries();
            row.NumarDocument = series_.take();
        } else {
            row.NumarDocument = typedNumber_;
        }
        PartySnapshot::supplier(db_, row);
        PartySnapshot::client(db_, invoices_.strNumeClient(), row);
        row.ClientID = invoices_.clientId();
        // Called before addCollection because it yields the Date_Factura text the row carries; the
        // allocation rows need the row's ID and come after it.
        row.Date_Factura = invoices_.Verifica_Check_Bifate_si_Actualizeaza_rest_plata();
        row.ValoareIncasare = txtValoareIncasata();
        row.Moneda = invoices_.Moneda();
        const Amount total = AmountText::read(txtValoareIncasata());
        // Without a rate, as in lei, CursValutar stores a default Amount and the total stays as
        // handed over; with a rate the total is multiplied, so 200 at 5 gives 1000.
        const auto rate = invoices_.rateInForce();
        row.CursValutar = AmountText::plain(rate.value_or(Amount()));
        row.TotalValoare_Ron = AmountText::plain(rate ? total * *rate : total);
        const std::int64_t id = CollectionStore(db_).addCollection(row);
        invoices_.Verifica_Check_Bifate_si_Salvare_Incasare_in_tblIncasaridefalcate(id);
        // Only the ticked invoices' rests are recomputed, from their standing allocations, which
        // now include the rows just written.
        RestDePlata::recalculateInvoices(db_, invoices_.tickedIds());
        transaction.commit();
        collectionId_ = id;
        storedNumber_ = row.NumarDocument;
    } catch (const std::runtime_error& e) {
        prompter_.showMessage(MessageIcon::Error,
                              std::string("Incasarea nu a fost inregistrata: ") + e.what(),
                              "Incasare");
        return false;
    }
    // Reached only after a successful commit; a failed save returns before it.
    invoices_.cboClientNume_Click();
    return true;
}

}  // namespace quorint
