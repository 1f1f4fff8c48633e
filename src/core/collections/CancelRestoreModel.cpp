/*
 * Both actions read the row, build a question from its kind, series and number and client, and ask
 * Yes or No. They then open an immediate transaction for the flag writes and
 * RestDePlata::recalculateInvoices, and commit both together. Any std::runtime_error from the
 * stores or the transaction reaches refused(), which shows it and returns false; the commit was
 * never reached.
 */
#include "core/collections/CancelRestoreModel.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "core/collections/CollectionStore.h"
#include "core/collections/RestDePlata.h"
#include "core/documents/DocumentStore.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/platform/Prompter.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

// "<kind> , seria: <series and number> (client: <client>) ?", the tail of every question.
std::string named(const std::string& kind, const std::string& seriesAndNumber,
                  const std::string& client) {
    // Example: kind "Factura", series and number "FA0012" and client "Client SRL" give "Factura ,
    // seria: FA0012 (client: Client SRL) ?".
    return kind + " , seria: " + seriesAndNumber + " (client: " + client + ") ?";
}

// The value the documents list shows: the grand total in the document's currency, or the
// general total where that is empty.
const Amount& listedValue(const DocumentRow& document) {
    // Compared against the rest to pay: a listed value above the rest means part of the document
    // has been collected.
    return document.TotalValoareValuta_Ron.empty() ? document.ProdusTotalGENERAL.amount()
                                                   : document.TotalValoareValuta_Ron.amount();
}

}  // namespace

CancelRestoreModel::CancelRestoreModel(Database& db, Prompter& prompter)
    : db_(db), prompter_(prompter) {}

bool CancelRestoreModel::refused(const std::runtime_error& error) {
    prompter_.showMessage(MessageIcon::Error,
                          std::string("Anularea sau restaurarea nu s-a facut; nu s-a salvat "
                                      "nimic.\n\n") +
                              error.what(),
                          "Eroare la salvare");
    // Always false, so each action can return it directly as its result.
    return false;
}

bool CancelRestoreModel::cmdAnulare_Click(std::int64_t documentId) {
    try {
        DocumentStore documents(db_);
        const auto stored = documents.document(documentId);
        // A missing ID returns false before any question is asked and before any transaction is
        // opened.
        if (!stored) return false;
        const DocumentRow& row = stored->row;
        const std::string& type = row.TipDocument;
        const std::string seriesAndNumber = row.SerieDocument + row.NumarDocument;
        const std::string& client = row.ClientNume;
        // A NULL Anulat counts as not cancelled, so the question offers cancelling.
        const bool cancelled = row.Anulat.value_or(false);

        std::string question;
        std::string title;
        if (cancelled) {
            question = "Doriti sa restaurati " + named(type, seriesAndNumber, client);
            title = "Restaurare document";
        } else {
            // The stronger warning is chosen when collections exist. A listed value of 1000 with a
            // rest of 400 warns; with a rest of 1000 the question is plain.
            question = listedValue(row) > row.RestDePlata.amount()
                           ? "Ati selectat " + named(type, seriesAndNumber, client) +
                                 ", in vederea anularii\n\n"
                                 "Exista incasari inregistrate pentru aceasta factura !\n"
                                 "Sigur doriti sa o anulati ?"
                           : "Doriti sa anulati " + named(type, seriesAndNumber, client);
            title = "Anulare document";
        }
        const bool yes = prompter_.askYesNo(MessageIcon::Information, question, title);

        // The transaction opens even on No, so the recomputation of this document's rest runs and
        // commits either way; only setCancelled waits for Yes.
        Transaction transaction(db_, Transaction::Mode::Immediate);
        if (yes) documents.setCancelled(documentId, !cancelled);
        RestDePlata::recalculateInvoices(db_, {documentId});
        transaction.commit();
        return yes;
    } catch (const std::runtime_error& error) {
        return refused(error);
    }
}

bool CancelRestoreModel::cmdAnulare_2_Click(std::int64_t collectionId) {
    try {
        CollectionStore collections(db_);
        DocumentStore documents(db_);
        const auto collection = collections.header(collectionId);
        if (!collection) return false;
        const std::string name =
            named(collection->TipIncasare, collection->SerieChitanta + collection->NumarDocument,
                  collection->ClientNume);

        std::string question;
        std::string title = "Restaurare incasare";
        // Restoring takes each allotted amount off its invoice's rest again. An invoice whose
        // current rest is below its allotted amount is listed: a rest of 50 with 80 allotted would
        // go to -30.
        if (collection->Anulat) {
            std::vector<std::string> overCollected;
            for (const auto& allocation : collections.allocationsOf(collectionId)) {
                // An invoice that invoiceRest does not find is left out of the warning.
                const auto invoice = documents.invoiceRest(allocation.IDFactura);
                if (invoice &&
                    invoice->RestDePlata.amount() < allocation.ValoareIncasare.amount()) {
                    overCollected.push_back(invoice->SerieDocument + invoice->NumarDocument);
                }
            }
            if (overCollected.empty()) {
                question = "Doriti sa restaurati " + name;
            } else {
                question =
                    "Daca restaurati aceasta incasare, se va depasi valoarea totala a incasarilor "
                    "efectuate pentru urmatoarele facturi:\n\n";
                for (const std::string& invoice : overCollected) {
                    question += "   . Factura Seria: " + invoice + "\n";
                }
                question += "\n\nContinuati restaurarea ?";
            }
        } else {
            question = "Doriti sa anulati " + name;
            title = "Anulare incasare";
        }
        const bool yes = prompter_.askYesNo(MessageIcon::Information, question, title);

        // Under the write lock the allocations are read again: what the question was built on
        // may have changed meanwhile.
        Transaction transaction(db_, Transaction::Mode::Immediate);
        std::vector<std::int64_t> invoices;
        if (yes) {
            for (const auto& allocation : collections.allocationsOf(collectionId)) {
                // The new flag is the negation of the allocation's own stored flag. Cancelling
                // adds the allotted amount back to the invoice's rest and restoring takes it off:
                // with a rest of 200 and 150 allotted, cancelling gives 350 and restoring gives
                // 50.
                const bool nowCancelled = !allocation.Anulat;
                collections.setAllocationCancelled(allocation.ID, nowCancelled);
                const auto rest = documents.restDePlataOf(allocation.IDFactura);
                // An invoice with no stored rest still has its allocation flag flipped, but gets
                // no rest update and stays out of the recomputation.
                if (!rest) continue;
                const Amount& amount = allocation.ValoareIncasare.amount();
                const Amount& before = *rest;
                documents.setRestDePlata(
                    allocation.IDFactura,
                    AmountText::plain(nowCancelled ? before + amount : before - amount));
                invoices.push_back(allocation.IDFactura);
            }
            // collection->Anulat is the flag read before the question was asked, so the collection
            // gets the opposite of that.
            collections.setCancelled(collectionId, !collection->Anulat);
        }
        // On No the list is empty, and the recomputation is called with no invoices.
        RestDePlata::recalculateInvoices(db_, invoices);
        transaction.commit();
        return yes;
    } catch (const std::runtime_error& error) {
        return refused(error);
    }
}

}  // namespace quorint
