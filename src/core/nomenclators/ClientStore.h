#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/foundation/storage/Statement.h"
#include "core/nomenclators/ClientRow.h"

namespace quorint {

class Database;

// The SQL of the client nomenclator, tblDateClienti. Statements are prepared once per store,
// so adding many rows inside one transaction and matching on every key press stay fast.
class ClientStore {
  public:
    struct Name {
        std::int64_t ID = 0;
        std::string ClientNume{};
    };

    explicit ClientStore(Database& db);

    // Appends the client and returns its generated ID.
    std::int64_t add(const ClientRow& row);
    // Overwrites every column of ClientRow in row `id`; false when there is no such row.
    bool update(std::int64_t id, const ClientRow& row);
    // NULL texts read as empty.
    std::optional<ClientRow> byId(std::int64_t id);
    // Every client with a name that is not empty, in table order.
    std::vector<Name> names();

  private:
    Database& db_;
    std::optional<Statement> insert_;
    std::optional<Statement> update_;
    std::optional<Statement> byId_;
};

}  // namespace quorint
