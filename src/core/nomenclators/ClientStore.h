#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

    // A row of the nomenclator window's list.
    struct Listed {
        std::int64_t ID = 0;
        ClientRow row{};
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
    // Every client whose name or fiscal code contains `text` as a search finds it (SearchFold:
    // letter case and the marks of the Romanian letters ignored), every character taken as it
    // stands; an empty text lists every client with a name or a fiscal code. `orderBy` is the
    // list's ORDER BY clause (ListSort).
    std::vector<Listed> search(std::string_view text, const std::string& orderBy);
    // The e-mail address of the newest client (highest ID) whose name begins with
    // `namePrefix`, ASCII letter case ignored; empty when no name does.
    std::string emailOfNewestNamedLike(std::string_view namePrefix);
    // Deletes row `id`; false when there is no such row.
    bool remove(std::int64_t id);

  private:
    // The country and person mark of row `id`; a client in Romania that is a business keeps
    // no row.
    void writeOrigin(std::int64_t id, const ClientRow& row);

    Database& db_;
    std::optional<Statement> insert_;
    std::optional<Statement> update_;
    std::optional<Statement> byId_;
    // The list is searched again on every key press; its statement is kept while the order
    // stays the same.
    std::optional<Statement> search_;
    std::string searchOrder_;
};

}  // namespace quorint
