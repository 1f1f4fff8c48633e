#pragma once

#include <string>

namespace quorint {

class Database;

// The SQL of tblEmailBackup, row ID 1: where the e-mail backup goes.
class EmailBackupStore {
  public:
    explicit EmailBackupStore(Database& db);

    // SendToEmailBackup of row 1; empty when NULL or when the row is missing.
    std::string recipient();
    // Writes SendToEmailBackup of row 1, adding the row when the file has none.
    void setRecipient(const std::string& address);

  private:
    Database& db_;
};

}  // namespace quorint
