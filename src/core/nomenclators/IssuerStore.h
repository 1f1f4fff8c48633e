#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/nomenclators/IssuerRow.h"

namespace quorint {

class Database;

// The SQL of the issuers, tblDateEmitenti.
class IssuerStore {
  public:
    explicit IssuerStore(Database& db);

    // Every issuer with a name that is not empty, in table order; NULL texts read as empty.
    std::vector<IssuerRow> all();
    // The last row whose name equals `name` without regard to ASCII letter case.
    std::optional<IssuerRow> byName(std::string_view name);
    // Appends an issuer (ID of `row` ignored) and returns its generated ID.
    std::int64_t add(const IssuerRow& row);
    // Overwrites name and personal number of row `id`; false when there is no such row.
    bool update(std::int64_t id, const std::string& name, const std::string& cnp);
    // Row `id` becomes the only one marked "activ".
    void markActive(std::int64_t id);

  private:
    Database& db_;
};

}  // namespace quorint
