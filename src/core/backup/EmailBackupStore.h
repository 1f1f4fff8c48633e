#pragma once

#include <string>

namespace quorint {

class Database;

// Where the e-mail backup goes (tblEmailBackup, row ID 1), and the password its archive is
// encrypted with (qxBackupArhiva): in the encrypted company file, scrambled as the mail
// passwords are, in a table of its own rather than a column another program may read as text.
class EmailBackupStore {
  public:
    explicit EmailBackupStore(Database& db);

    // SendToEmailBackup of row 1; empty when NULL or when the row is missing.
    std::string recipient();
    // Writes SendToEmailBackup of row 1, adding the row when the file has none.
    void setRecipient(const std::string& address);
    // The archive password as stored (scrambled); empty for none.
    std::string archivePassword();
    // Stores `scrambled` as the archive password; an empty text removes it.
    void setArchivePassword(const std::string& scrambled);

  private:
    Database& db_;
};

}  // namespace quorint
