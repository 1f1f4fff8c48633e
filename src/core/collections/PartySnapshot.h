#pragma once

#include <string>

#include "core/collections/CollectionRow.h"

namespace quorint {

class Database;

// The copies of the supplier and the client a collection keeps, as they stood when it was
// recorded.
class PartySnapshot {
  public:
    // The supplier's columns from its data (row 1 of tblDateFurnizor).
    static void supplier(Database& db, CollectionRow& row);
    // The client's columns from its documents whose ClientNume is `name` without regard to
    // case, the newest document's values standing; left empty when it has none.
    static void client(Database& db, const std::string& name, CollectionRow& row);
};

}  // namespace quorint
