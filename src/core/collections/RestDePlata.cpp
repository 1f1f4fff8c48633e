#include "core/collections/RestDePlata.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/documents/DocumentStore.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/InvoiceShares.h"
#include "core/foundation/storage/RestWatch.h"
#include "core/foundation/storage/Transaction.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

// The rest to write for the invoice once `paid` stands collected against it; empty when its
// stored rest already has that value, or when the sums leave the range of Amount (only damaged
// rows hold such numbers: that invoice keeps what it has, the others are still recomputed).
std::optional<std::string> recomputedRest(const DocumentStore::InvoiceRest& invoice,
                                          const std::optional<Amount>& paid) {
    if (!paid) return std::nullopt;
    try {
        const Amount rest = invoice.TotalValoareValuta_Ron.amount() - *paid;
        if (invoice.RestDePlata.amount() == rest) return std::nullopt;
        return AmountText::plain(rest);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

std::optional<Amount> standing(Database& db, std::int64_t invoiceId) {
    try {
        return InvoiceShares::standing(db, invoiceId);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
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
    const auto shares = InvoiceShares::standingByInvoice(db);

    DocumentStore documents(db);
    std::vector<Change> changes;
    documents.forEachInvoiceRest([&](const DocumentStore::InvoiceRest& invoice) {
        const auto found = shares.find(invoice.ID);
        auto rest = recomputedRest(invoice, found == shares.end() ? Amount() : found->second);
        if (rest) changes.push_back({invoice.ID, std::move(*rest)});
    });

    for (const Change& change : changes) documents.setRestDePlata(change.id, change.rest);
    RestWatch::markRecomputed(db);
    transaction.commit();
}

void RestDePlata::recalculateInvoices(Database& db, const std::vector<std::int64_t>& invoiceIds) {
    Transaction transaction(db, Transaction::Mode::Immediate);
    DocumentStore documents(db);
    for (const std::int64_t id : invoiceIds) {
        const auto invoice = documents.invoiceRest(id);
        if (!invoice) continue;
        if (auto rest = recomputedRest(*invoice, standing(db, id))) {
            documents.setRestDePlata(id, *rest);
        }
    }
    transaction.commit();
}

}  // namespace quorint
