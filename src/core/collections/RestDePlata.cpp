#include "core/collections/RestDePlata.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/collections/CollectionStore.h"
#include "core/collections/DateFactura.h"
#include "core/documents/DocumentStore.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

struct Payments {
    // Empty once the amounts add up beyond the range of Amount.
    std::optional<Amount> sum = Amount();
    // Listed in a collection that pays several invoices.
    bool inMultiInvoiceCollection = false;
};

// Only damaged rows hold numbers that reach the ends of the range. A result beyond it stays
// unknown: that invoice keeps the rest it has, and the others are still recomputed.
template <typename Operation>
std::optional<Amount> withinRange(Operation operation) {
    try {
        return operation();
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

void addPayment(Payments& paid, const Amount& amount, bool severalInvoices) {
    if (paid.sum) paid.sum = withinRange([&] { return *paid.sum + amount; });
    paid.inMultiInvoiceCollection = paid.inMultiInvoiceCollection || severalInvoices;
}

std::unordered_map<std::string, Payments> readPayments(Database& db) {
    std::unordered_map<std::string, Payments> payments;
    CollectionStore(db).forEachCountedCollection(
        [&](const std::string& valoare, const std::string& dateFactura) {
            const Amount amount = AmountText::read(valoare);
            const bool severalInvoices = DateFactura::paysSeveralInvoices(dateFactura);
            for (std::string& key : DateFactura::invoiceKeys(dateFactura)) {
                addPayment(payments[std::move(key)], amount, severalInvoices);
            }
        });
    return payments;
}

// The rest to write for the invoice, paid by `payments` (none when null); empty when the
// invoice keeps the text it has.
std::optional<std::string> recomputedRest(const DocumentStore::InvoiceRest& invoice,
                                          const Payments* payments) {
    if (AmountText::read(invoice.RestDePlata).isZero()) return std::nullopt;
    std::optional<Amount> paid = Amount();
    if (payments != nullptr) {
        if (payments->inMultiInvoiceCollection) return std::nullopt;
        paid = payments->sum;
    }
    if (!paid) return std::nullopt;
    const Amount total = AmountText::read(invoice.TotalValoareValuta_Ron);
    const auto rest = withinRange([&] { return total - *paid; });
    if (!rest) return std::nullopt;
    std::string text = AmountText::plain(*rest);
    if (text == invoice.RestDePlata) return std::nullopt;
    return text;
}

struct Change {
    std::int64_t id;
    std::string rest;
};

}  // namespace

void RestDePlata::Recalculeaza_RestDePlata(Database& db) {
    // Immediate: another installation must not add a collection between the reading and the
    // writing, or its payment would be lost from the rest written here. Inside a caller's
    // save the caller's transaction holds that lock, so the caller begins it immediate.
    Transaction transaction(db, Transaction::Mode::Immediate);
    const auto payments = readPayments(db);

    DocumentStore documents(db);
    std::vector<Change> changes;
    documents.forEachInvoiceRest([&](const DocumentStore::InvoiceRest& invoice) {
        const auto found =
            payments.find(DateFactura::invoiceKey(invoice.SerieDocument, invoice.NumarDocument));
        auto rest = recomputedRest(invoice, found == payments.end() ? nullptr : &found->second);
        if (rest) changes.push_back({invoice.ID, std::move(*rest)});
    });

    for (const Change& change : changes) documents.setRestDePlata(change.id, change.rest);
    transaction.commit();
}

void RestDePlata::recalculateInvoices(Database& db, const std::vector<std::int64_t>& invoiceIds) {
    Transaction transaction(db, Transaction::Mode::Immediate);
    DocumentStore documents(db);
    CollectionStore collections(db);
    for (const std::int64_t id : invoiceIds) {
        const auto invoice = documents.invoiceRest(id);
        if (!invoice) continue;
        const std::string key =
            DateFactura::invoiceKey(invoice->SerieDocument, invoice->NumarDocument);
        Payments payments;
        bool paidAtAll = false;
        collections.forEachCountedCollectionOf(
            id, [&](const std::string& valoare, const std::string& dateFactura) {
                const auto keys = DateFactura::invoiceKeys(dateFactura);
                if (std::find(keys.begin(), keys.end(), key) == keys.end()) return;
                paidAtAll = true;
                addPayment(payments, AmountText::read(valoare),
                           DateFactura::paysSeveralInvoices(dateFactura));
            });
        if (auto rest = recomputedRest(*invoice, paidAtAll ? &payments : nullptr)) {
            documents.setRestDePlata(id, *rest);
        }
    }
    transaction.commit();
}

}  // namespace quorint
