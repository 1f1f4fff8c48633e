/*
 * Reads and writes the company's mail account rows in tblMailAcount through the shared Database.
 * load maps one row by ID, activeId finds the active row, save and activate write back, and
 * removePasswords clears the stored passwords. save and activate treat an UPDATE that changes no
 * row as a missing row and throw DatabaseError rather than return a flag.
 */
#include "core/mail/MailAccountStore.h"

#include <sqlite3.h>

#include <string>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint {

MailAccountStore::MailAccountStore(Database& db) : db_(db) {}

std::optional<MailAccountRow> MailAccountStore::load(int id) {
    auto query = db_.prepare(
        "SELECT ID, TipServer, ServerSMTP, Port, NumeUtilizator, Email, Parola, "
        "CheckAutentificare, NumeCont, ParolaCont, Activ FROM tblMailAcount WHERE ID = ?");
    query.bind(1, id);
    if (!query.step()) return std::nullopt;
    return MailAccountRow{.ID = static_cast<int>(query.integer(0)),
                          .TipServer = query.text(1),
                          .ServerSMTP = query.text(2),
                          .Port = query.text(3),
                          .NumeUtilizator = query.text(4),
                          .Email = query.text(5),
                          .Parola = query.text(6),
                          .CheckAutentificare = query.yesNo(7),
                          .NumeCont = query.text(8),
                          .ParolaCont = query.text(9),
                          .Activ = query.yesNo(10)};
}

std::optional<int> MailAccountStore::activeId() {
    // Activ <> 0 leaves out rows whose Activ is NULL as well as no; when several rows are active,
    // the lowest ID wins.
    auto query = db_.prepare("SELECT ID FROM tblMailAcount WHERE Activ <> 0 ORDER BY ID LIMIT 1");
    if (!query.step()) return std::nullopt;
    return static_cast<int>(query.integer(0));
}

void MailAccountStore::save(const MailAccountRow& row) {
    db_.execute(
        "UPDATE tblMailAcount SET ServerSMTP = ?, Port = ?, NumeUtilizator = ?, Email = ?, "
        "Parola = ?, CheckAutentificare = ?, NumeCont = ?, ParolaCont = ?, Activ = ? "
        "WHERE ID = ?",
        row.ServerSMTP, row.Port, row.NumeUtilizator, row.Email, row.Parola, row.CheckAutentificare,
        row.NumeCont, row.ParolaCont, row.Activ, row.ID);
    // Zero changes means no row has row.ID, so nothing was written and the caller gets an
    // exception.
    if (db_.changes() == 0) {
        throw DatabaseError(SQLITE_NOTFOUND,
                            "The mail account row " + std::to_string(row.ID) + " is missing");
    }
}

void MailAccountStore::removePasswords() {
    // There is no WHERE clause, so every account loses both passwords, whichever account is
    // active.
    db_.execute("UPDATE tblMailAcount SET Parola = '', ParolaCont = ''");
}

void MailAccountStore::activate(int id) {
    Transaction transaction(db_);
    // Every row is cleared first and then one is set, so exactly one row ends active when id
    // exists; the reverse order would clear the row just set.
    db_.execute("UPDATE tblMailAcount SET Activ = ?", std::optional<bool>(false));
    db_.execute("UPDATE tblMailAcount SET Activ = ? WHERE ID = ?", std::optional<bool>(true), id);
    // changes() here counts only the second UPDATE; the throw comes before commit(), so this call
    // commits neither UPDATE.
    if (db_.changes() == 0) {
        throw DatabaseError(SQLITE_NOTFOUND,
                            "The mail account row " + std::to_string(id) + " is missing");
    }
    transaction.commit();
}

}  // namespace quorint
