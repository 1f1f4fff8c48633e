#include "core/collections/RestDePlata.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/collections/DateFactura.h"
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

std::unordered_map<std::string, Payments> readPayments(Database& db) {
    std::unordered_map<std::string, Payments> payments;
    auto query = db.prepare(
        "SELECT ValoareIncasare, Date_Factura FROM tblIncasari "
        "WHERE Anulat IS NULL OR Anulat = 0");
    while (query.step()) {
        const std::string dateFactura = query.text(1);
        const Amount amount = AmountText::read(query.text(0));
        const bool severalInvoices = DateFactura::paysSeveralInvoices(dateFactura);
        for (std::string& key : DateFactura::invoiceKeys(dateFactura)) {
            Payments& paid = payments[std::move(key)];
            if (paid.sum) paid.sum = withinRange([&] { return *paid.sum + amount; });
            paid.inMultiInvoiceCollection = paid.inMultiInvoiceCollection || severalInvoices;
        }
    }
    return payments;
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

    std::vector<Change> changes;
    auto invoices = db.prepare(
        "SELECT ID, SerieDocument, NumarDocument, TotalValoareValuta_Ron, RestDePlata "
        "FROM tblDocumente WHERE TipDocument = 'Factura'");
    while (invoices.step()) {
        const std::string current = invoices.text(4);
        if (AmountText::read(current).isZero()) continue;
        std::optional<Amount> paid = Amount();
        const auto found =
            payments.find(DateFactura::invoiceKey(invoices.text(1), invoices.text(2)));
        if (found != payments.end()) {
            if (found->second.inMultiInvoiceCollection) continue;
            paid = found->second.sum;
        }
        if (!paid) continue;
        const Amount total = AmountText::read(invoices.text(3));
        const auto rest = withinRange([&] { return total - *paid; });
        if (!rest) continue;
        std::string text = AmountText::plain(*rest);
        if (text != current) changes.push_back({invoices.integer(0), std::move(text)});
    }
    invoices.reset();

    auto update = db.prepare("UPDATE tblDocumente SET RestDePlata = ? WHERE ID = ?");
    for (const Change& change : changes) update.bindAll(change.rest, change.id).run();
    transaction.commit();
}

}  // namespace quorint
