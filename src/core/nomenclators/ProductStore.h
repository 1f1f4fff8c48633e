#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/storage/Statement.h"
#include "core/nomenclators/ProductRow.h"
#include "core/text/Amount.h"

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

    // A row of the nomenclator window's list.
    struct Listed {
        std::int64_t ID = 0;
        ProductRow row{};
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
    // Every product whose name contains `text` as a search finds it (SearchFold), every
    // character taken as it stands, and whose price,
    // read by value (a text without a leading number counting as 0), lies within the bounds
    // given, both included. `orderBy` is the list's ORDER BY clause (ListSort).
    std::vector<Listed> search(std::string_view text, const std::optional<Amount>& minimum,
                               const std::optional<Amount>& maximum, const std::string& orderBy);
    // Deletes row `id`; false when there is no such row.
    bool remove(std::int64_t id);
    // Writes `rateItem` into CotaTVA of row `id` and nothing else; false when there is no such
    // row.
    bool setRate(std::int64_t id, const std::string& rateItem);

  private:
    Database& db_;
    std::optional<Statement> insert_;
    std::optional<Statement> update_;
    std::optional<Statement> byId_;
    std::optional<Statement> setRate_;
    // The list is searched again on every key press; its statement is kept while the order
    // stays the same.
    std::optional<Statement> search_;
    std::string searchOrder_;
};

}  // namespace quorint
