#pragma once

#include <string>

namespace quorint {

class Database;

// The SQL of tblEmailBackup, row ID 1: where the e-mail backup goes, and the password its
// archive is encrypted with. That password lives in MesajEmail, a column the e-mail backup
// never used for a message, so it stays in the encrypted company file beside the recipient,
// scrambled as the mail passwords are, without a change of the file's tables.
class EmailBackupStore {
  public:
    explicit EmailBackupStore(Database& db);

    // SendToEmailBackup of row 1; empty when NULL or when the row is missing.
    std::string recipient();
    // Writes SendToEmailBackup of row 1, adding the row when the file has none.
    void setRecipient(const std::string& address);
    // The archive password as stored (scrambled); empty for none.
    std::string archivePassword();
    // Stores `scrambled` as the archive password, adding the row when the file has none.
    void setArchivePassword(const std::string& scrambled);

  private:
    Database& db_;
};

}  // namespace quorint
