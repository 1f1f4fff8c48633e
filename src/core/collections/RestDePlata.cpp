#include "core/collections/RestDePlata.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

struct Payments {
    // Empty once the amounts add up beyond the range of Amount.
    std::optional<Amount> sum = Amount();
    // Listed in a collection that pays several invoices.
    bool inMultiInvoiceCollection = false;
};

// Series and numbers are matched as the collection dialog's list shows them; letter case does
// not tell two invoices apart there, so it does not here either.
std::string invoiceKey(std::string_view text) {
    return AsciiText::lower(AsciiText::trimBlanks(text));
}

// Entries are "<series><number> / <date>" each ended by ", " (or "(partial), "); the key of an
// entry is what stands before " / ". Text without " / " (a collection without invoices keeps a
// free description) names no invoice.
std::vector<std::string> invoiceKeys(std::string_view dateFactura) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < dateFactura.size()) {
        auto end = dateFactura.find(", ", start);
        if (end == std::string_view::npos) end = dateFactura.size();
        const std::string_view entry = dateFactura.substr(start, end - start);
        const auto slash = entry.find(" / ");
        if (slash != std::string_view::npos) {
            std::string key = invoiceKey(entry.substr(0, slash));
            if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) {
                keys.push_back(std::move(key));
            }
        }
        start = end + 2;
    }
    return keys;
}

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
        const bool severalInvoices = std::count(dateFactura.begin(), dateFactura.end(), ',') >= 2;
        for (std::string& key : invoiceKeys(dateFactura)) {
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
    // writing, or its payment would be lost from the rest written here.
    Transaction transaction(db, Transaction::Mode::Immediate);
    const auto payments = readPayments(db);

    std::vector<Change> changes;
    auto invoices = db.prepare(
        "SELECT ID, SerieDocument, NumarDocument, TotalValoareValuta_Ron, RestDePlata "
        "FROM tblDocumente WHERE TipDocument = 'Factura'");
    while (invoices.step()) {
        const std::string current = invoices.text(4);
        if (AmountText::read(current).isZero()) continue;
        std::string key = invoiceKey(invoices.text(1));
        key += invoiceKey(invoices.text(2));
        std::optional<Amount> paid = Amount();
        if (const auto found = payments.find(key); found != payments.end()) {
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
