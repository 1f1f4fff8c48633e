/*
 * Reads and writes the e-mail backup recipient in row 1 of one table and the scrambled archive
 * password in another, each method running its statements on the shared Database.
 */
#include "core/backup/EmailBackupStore.h"

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint {

EmailBackupStore::EmailBackupStore(Database& db) : db_(db) {}

std::string EmailBackupStore::recipient() {
    auto query = db_.prepare("SELECT SendToEmailBackup FROM tblEmailBackup WHERE ID = 1");
    return query.step() ? query.text(0) : std::string();
}

void EmailBackupStore::setRecipient(const std::string& address) {
    Transaction transaction(db_);
    db_.execute("UPDATE tblEmailBackup SET SendToEmailBackup = ? WHERE ID = 1", address);
    // When no row 1 exists the update changes nothing, so the row is then inserted with ID 1; both
    // statements are committed together.
    if (db_.changes() == 0) {
        db_.execute("INSERT INTO tblEmailBackup (ID, SendToEmailBackup) VALUES (1, ?)", address);
    }
    transaction.commit();
}

std::string EmailBackupStore::archivePassword() {
    auto query = db_.prepare("SELECT ParolaArhiva FROM qxBackupArhiva ORDER BY ID LIMIT 1");
    return query.step() ? query.text(0) : std::string();
}

void EmailBackupStore::setArchivePassword(const std::string& scrambled) {
    Transaction transaction(db_);
    // Earlier rows are cleared first, so the table keeps at most one password, and an empty text
    // leaves it empty.
    db_.execute("DELETE FROM qxBackupArhiva");
    if (!scrambled.empty()) {
        db_.execute("INSERT INTO qxBackupArhiva (ParolaArhiva) VALUES (?)", scrambled);
    }
    transaction.commit();
}

}  // namespace quorint
