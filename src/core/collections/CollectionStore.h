#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    // Whether a receipt ("Chitanta") of the series is stored, cancelled or not; the series
    // compares without regard to case, as receipt numbering does.
    bool holdsReceiptSeries(std::string_view series);
    // Whether a receipt of the series (compared exactly) holds that number, cancelled or not.
    bool holdsReceiptNumber(std::string_view series, std::string_view number);

    // A stored collection with its ID.
    struct Stored {
        std::int64_t ID = 0;
        CollectionRow row;
    };
    // Every collection, newest first, as the collections list shows them.
    std::vector<Stored> all();
    // The collection with that ID; empty when there is none.
    std::optional<Stored> byId(std::int64_t id);

    // What cancelling and restoring read of a collection.
    struct Header {
        std::int64_t ID = 0;
        std::string TipIncasare;
        std::string SerieChitanta;
        std::string NumarDocument;
        std::string ClientNume;
        bool Anulat = false;
    };
    // Empty when no collection has that ID.
    std::optional<Header> header(std::int64_t id);
    // The collection of that series and number (the series empty for a kind other than a
    // receipt), the newest should several match; empty when none does.
    std::optional<std::int64_t> findId(std::string_view series, std::string_view number);
    void setCancelled(std::int64_t id, bool cancelled);

    // One stored allocation row.
    struct StoredAllocation {
        std::int64_t ID = 0;
        std::int64_t IDFactura = 0;
        ColumnAmount ValoareIncasare;
        bool Anulat = false;
    };
    // The allocation rows of a collection, in table order.
    std::vector<StoredAllocation> allocationsOf(std::int64_t collectionId);
    void setAllocationCancelled(std::int64_t allocationId, bool cancelled);

  private:
    Database& db_;
    std::optional<Statement> insertCollection_;
    std::optional<Statement> insertAllocation_;
};

}  // namespace quorint
