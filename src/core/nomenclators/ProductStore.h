#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/foundation/storage/Statement.h"
#include "core/nomenclators/ProductRow.h"

namespace quorint {

class Database;

// The SQL of the product nomenclator, tblNomenclator. Statements are prepared once per store,
// so adding many rows inside one transaction and matching on every key press stay fast.
class ProductStore {
  public:
    struct Key {
        std::int64_t ID = 0;
        std::string DenumireProdus{};
        std::string Moneda{};
    };

    explicit ProductStore(Database& db);

    // Appends the product and returns its generated ID.
    std::int64_t add(const ProductRow& row);
    // Overwrites every column of ProductRow in row `id`; false when there is no such row.
    bool update(std::int64_t id, const ProductRow& row);
    // NULL texts read as empty.
    std::optional<ProductRow> byId(std::int64_t id);
    // Every product with a name that is not empty, in table order.
    std::vector<Key> keys();
    // True when some row holds the same name, unit, price, rate and currency, compared without
    // regard to ASCII letter case, and the same include-VAT flag (NULL counting as false).
    bool holds(const ProductRow& row);

  private:
    Database& db_;
    std::optional<Statement> insert_;
    std::optional<Statement> update_;
    std::optional<Statement> byId_;
};

}  // namespace quorint
