#pragma once

#include <cstdint>
#include <optional>

#include "core/foundation/storage/Statement.h"
#include "core/nomenclators/ClientRow.h"

namespace quorint {

class Database;

// The SQL of the client nomenclator, tblDateClienti. Statements are prepared once per store,
// so adding many rows inside one transaction stays fast.
class ClientStore {
  public:
    explicit ClientStore(Database& db);

    // Appends the client and returns its generated ID.
    std::int64_t add(const ClientRow& row);

  private:
    Database& db_;
    std::optional<Statement> insert_;
};

}  // namespace quorint
