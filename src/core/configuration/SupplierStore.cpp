#include "core/configuration/SupplierStore.h"

#include <sqlite3.h>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/DatabaseError.h"

namespace quorint {

SupplierStore::SupplierStore(Database& db) : db_(db) {}

SupplierRow SupplierStore::load() {
    auto query = db_.prepare(
        "SELECT FurnizorNume, FurnizorSediu, FurnizorJudet, FurnizorCodFiscal, "
        "FurnizorNrRegCom, FurnizorCapitalSoc, FurnizorPlatitorTVA, FurnizorTelefon, "
        "FurnizorEmail, FurnizorWeb, FurnizorPunctLucru, FurnizorTvaLaIncasare, ID "
        "FROM tblDateFurnizor WHERE ID = 1");
    SupplierRow row;
    if (!query.step()) return row;
    row.FurnizorNume = query.text(0);
    row.FurnizorSediu = query.text(1);
    row.FurnizorJudet = query.text(2);
    row.FurnizorCodFiscal = query.text(3);
    row.FurnizorNrRegCom = query.text(4);
    row.FurnizorCapitalSoc = query.text(5);
    row.FurnizorPlatitorTVA = query.yesNo(6);
    row.FurnizorTelefon = query.text(7);
    row.FurnizorEmail = query.text(8);
    row.FurnizorWeb = query.text(9);
    row.FurnizorPunctLucru = query.text(10);
    row.FurnizorTvaLaIncasare = query.yesNo(11);
    row.ID = query.integer(12);
    return row;
}

void SupplierStore::save(const SupplierRow& row) {
    db_.execute(
        "UPDATE tblDateFurnizor SET FurnizorNume = ?, FurnizorSediu = ?, FurnizorJudet = ?, "
        "FurnizorCodFiscal = ?, FurnizorNrRegCom = ?, FurnizorCapitalSoc = ?, "
        "FurnizorPlatitorTVA = ?, FurnizorTelefon = ?, FurnizorEmail = ?, FurnizorWeb = ?, "
        "FurnizorPunctLucru = ?, FurnizorTvaLaIncasare = ? WHERE ID = 1",
        row.FurnizorNume, row.FurnizorSediu, row.FurnizorJudet, row.FurnizorCodFiscal,
        row.FurnizorNrRegCom, row.FurnizorCapitalSoc, row.FurnizorPlatitorTVA, row.FurnizorTelefon,
        row.FurnizorEmail, row.FurnizorWeb, row.FurnizorPunctLucru, row.FurnizorTvaLaIncasare);
    if (db_.changes() == 0) {
        throw DatabaseError(SQLITE_NOTFOUND, "The supplier row (tblDateFurnizor ID 1) is missing");
    }
}

std::optional<SupplierAccountRow> SupplierStore::activeAccount() {
    auto query = db_.prepare(
        "SELECT FurnizorContIbanActiv, FurnizorIban, FurnizorBanca FROM tblConturiFurnizor "
        "WHERE FurnizorContIbanActiv <> '' ORDER BY ID DESC LIMIT 1");
    if (!query.step()) return std::nullopt;
    return SupplierAccountRow{.FurnizorContIbanActiv = query.text(0),
                              .FurnizorIban = query.text(1),
                              .FurnizorBanca = query.text(2)};
}

std::int64_t SupplierStore::addAccount(const SupplierAccountRow& row) {
    if (!insertAccount_) {
        insertAccount_.emplace(db_.prepare(
            "INSERT INTO tblConturiFurnizor (FurnizorContIbanActiv, FurnizorIban, FurnizorBanca) "
            "VALUES (?, ?, ?)"));
    }
    insertAccount_->bindAll(row.FurnizorContIbanActiv, row.FurnizorIban, row.FurnizorBanca).run();
    return db_.lastInsertRowId();
}

}  // namespace quorint
