#pragma once

#include <cstdint>
#include <optional>

#include "core/foundation/storage/Statement.h"
#include "core/nomenclators/ProductRow.h"

namespace quorint {

class Database;

// The SQL of the product nomenclator, tblNomenclator. Statements are prepared once per store,
// so adding many rows inside one transaction stays fast.
class ProductStore {
  public:
    explicit ProductStore(Database& db);

    // Appends the product and returns its generated ID.
    std::int64_t add(const ProductRow& row);

  private:
    Database& db_;
    std::optional<Statement> insert_;
};

}  // namespace quorint
