#pragma once

#include <cstdint>
#include <optional>

namespace quorint {

class Database;

// The SQL of qxStornoFactura: which invoice a reversal undoes, recorded when the reversal is
// made. Two identical monthly invoices cannot be told apart by their lines; the link can.
class ReversalLinkStore {
  public:
    explicit ReversalLinkStore(Database& db);

    // Replaces the link of that reversal, if it had one.
    void link(std::int64_t reversalId, std::int64_t invoiceId);
    // Empty for a reversal written before links were kept, or a document that is no reversal.
    std::optional<std::int64_t> invoiceOf(std::int64_t reversalId);

  private:
    Database& db_;
};

}  // namespace quorint
