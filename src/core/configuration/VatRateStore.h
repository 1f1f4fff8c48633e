#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/configuration/VatRateRow.h"
#include "core/foundation/storage/Statement.h"

namespace quorint {

class Database;

// The SQL of the VAT rates, tblCoteTVA.
class VatRateStore {
  public:
    explicit VatRateStore(Database& db);

    // Appends the rate and returns its generated ID.
    std::int64_t add(const VatRateRow& row);
    // Every rate in table order, the order the editor offers them in.
    std::vector<VatRateRow> list();
    // Replaces every rate with `rows` in their order, in one transaction (a savepoint inside a
    // caller's); the IDs are generated anew.
    void replaceAll(const std::vector<VatRateRow>& rows);

  private:
    Database& db_;
    std::optional<Statement> insert_;
};

}  // namespace quorint
