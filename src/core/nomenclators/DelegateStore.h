#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/nomenclators/DelegateRow.h"

namespace quorint {

class Database;

// The SQL of the delegates, tblDateDelegati.
class DelegateStore {
  public:
    explicit DelegateStore(Database& db);

    // The delegates of one client with a name that is not empty, in table order; NULL texts
    // read as empty.
    std::vector<DelegateRow> ofClient(std::int64_t clientId);
    // The last row whose name equals `name` without regard to ASCII letter case, preferring a
    // delegate of `clientId` to one of another client.
    std::optional<DelegateRow> byName(std::string_view name, std::int64_t clientId);
    std::optional<DelegateRow> byId(std::int64_t id);
    // True when some row holds the same name, identity card and vehicle, compared without
    // regard to ASCII letter case.
    bool holds(const DelegateRow& row);
    // Appends a delegate (ID of `row` ignored) and returns its generated ID.
    std::int64_t add(const DelegateRow& row);
    // Overwrites name, identity card and vehicle of row `row.ID`.
    void update(const DelegateRow& row);
    // Row `id` becomes the only delegate of its client marked "activ".
    void markActive(std::int64_t id);

  private:
    Database& db_;
};

}  // namespace quorint
