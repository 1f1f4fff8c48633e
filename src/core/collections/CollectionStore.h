#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/collections/AllocationRow.h"
#include "core/collections/CollectionRow.h"
#include "core/foundation/storage/Statement.h"

namespace quorint {

class Database;

// The SQL of collections, tblIncasari, and of their shares per invoice, tblIncasaridefalcate.
// Statements are prepared once per store, so adding many rows inside one transaction stays
// fast.
class CollectionStore {
  public:
    explicit CollectionStore(Database& db);

    // Appends the collection and returns its generated ID.
    std::int64_t addCollection(const CollectionRow& row);
    // Appends one invoice's share of a collection.
    void addAllocation(const AllocationRow& row);

    // Calls `visit(ValoareIncasare, Date_Factura)` for each collection that counts: not
    // cancelled (Anulat 0 or NULL).
    void forEachCountedCollection(
        const std::function<void(const std::string&, const std::string&)>& visit);

    // Whether a receipt ("Chitanta") of the series is stored, cancelled or not; the series
    // compares without regard to case, as receipt numbering does.
    bool holdsReceiptSeries(std::string_view series);

  private:
    Database& db_;
    std::optional<Statement> insertCollection_;
    std::optional<Statement> insertAllocation_;
};

}  // namespace quorint
