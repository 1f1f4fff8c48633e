#pragma once

#include <optional>

#include "core/mail/MailAccountRow.h"

namespace quorint {

class Database;

// The SQL of the company's three mail accounts, tblMailAcount: ID 1 "Quorint", 2 "SMTP",
// 3 "Gmail".
class MailAccountStore {
  public:
    explicit MailAccountStore(Database& db);

    // The row of that ID; nullopt when the file has none.
    std::optional<MailAccountRow> load(int id);
    // The ID of the first row whose Activ is yes; nullopt when none is.
    std::optional<int> activeId();
    // Writes every column of row.ID but ID and TipServer; throws DatabaseError when the row
    // is missing.
    void save(const MailAccountRow& row);
    // Activ yes on that row and no on every other, in one transaction.
    void activate(int id);
    // Empties Parola and ParolaCont of every row: for a copy that leaves the computer.
    void removePasswords();

  private:
    Database& db_;
};

}  // namespace quorint
