#pragma once

#include <cstdint>
#include <optional>

#include "core/output/records/ReceiptRecord.h"

namespace quorint {

class Database;

// Reads the receipt record of a collection, so the receipt layout never reads the database.
class ReceiptRecords {
  public:
    explicit ReceiptRecords(Database& db);
    // Empty when no collection has that ID. Throws DatabaseError.
    std::optional<ReceiptRecord> receipt(std::int64_t id);

  private:
    Database& db_;
};

}  // namespace quorint
