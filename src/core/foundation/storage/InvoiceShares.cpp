#include "core/foundation/storage/InvoiceShares.h"

#include <stdexcept>
#include <string>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Statement.h"

namespace quorint {

namespace {

// A share counts while its collection stands: cancelling a collection cancels its allocation
// rows with it, and the collection's flag is the one the lists show.
constexpr const char* kStandingShares =
    "SELECT CAST(a.IDFactura AS INTEGER), a.ValoareIncasare FROM tblIncasaridefalcate a "
    "JOIN tblIncasari c ON c.ID = CAST(a.IDIncasare AS INTEGER) "
    "WHERE (c.Anulat IS NULL OR c.Anulat = 0)";

}  // namespace

Amount InvoiceShares::standing(Database& db, std::int64_t invoiceId) {
    auto query = db.prepare(std::string(kStandingShares) + " AND a.IDFactura = ?");
    query.bindAll(std::to_string(invoiceId));
    Amount sum;
    while (query.step()) sum += query.amount(1);
    return sum;
}

std::unordered_map<std::int64_t, std::optional<Amount>> InvoiceShares::standingByInvoice(
    Database& db) {
    std::unordered_map<std::int64_t, std::optional<Amount>> sums;
    auto query = db.prepare(kStandingShares);
    while (query.step()) {
        std::optional<Amount>& sum = sums.try_emplace(query.integer(0), Amount()).first->second;
        if (!sum) continue;
        try {
            *sum += query.amount(1);
        } catch (const std::overflow_error&) {
            sum.reset();
        }
    }
    return sums;
}

}  // namespace quorint
