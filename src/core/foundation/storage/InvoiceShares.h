#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "core/text/Amount.h"

namespace quorint {

class Database;

// What the collections that stand (not cancelled) have allotted to one invoice through their
// allocation rows. The document registration reads it here, below both documents and
// collections: a modified invoice keeps what was already collected against it, even when a
// collection of several invoices pays it and its share cannot be read from the collection's
// text.
class InvoiceShares {
  public:
    // The sum of the standing shares of the invoice with that ID; 0 when none pays it. Throws
    // std::overflow_error when only damaged rows could make it leave the range of Amount.
    static Amount standing(Database& db, std::int64_t invoiceId);

    // The same sum for every invoice that a standing share pays, by invoice ID, in one pass. An
    // invoice whose sum would leave the range of Amount (only damaged rows) maps to nullopt.
    static std::unordered_map<std::int64_t, std::optional<Amount>> standingByInvoice(Database& db);
};

}  // namespace quorint
