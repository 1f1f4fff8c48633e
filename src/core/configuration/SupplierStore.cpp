/*
 * Maps the company's single row in tblDateFurnizor, its bank accounts in tblConturiFurnizor and
 * the five free text blocks of tblConturiFurnizorExtra to plain structs. Row 1 is read and written
 * through fixed column lists, and save reports a missing row through the change count. Accounts
 * can be appended one by one, with the insert prepared once and kept in insertAccount_. They can
 * also be replaced as a whole inside a Transaction that renumbers them from 1. The extra blocks
 * are written one at a time through a fixed table of UPDATE texts chosen by block number.
 */
#include "core/configuration/SupplierStore.h"

#include <sqlite3.h>

#include <stdexcept>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint {

SupplierStore::SupplierStore(Database& db) : db_(db) {}

SupplierRow SupplierStore::load() {
    // ID sits at index 12 and the watermark at 13, so the reads below follow the SELECT order
    // rather than the order of the struct's members.
    auto query = db_.prepare(
        "SELECT FurnizorNume, FurnizorSediu, FurnizorJudet, FurnizorCodFiscal, "
        "FurnizorNrRegCom, FurnizorCapitalSoc, FurnizorPlatitorTVA, FurnizorTelefon, "
        "FurnizorEmail, FurnizorWeb, FurnizorPunctLucru, FurnizorTvaLaIncasare, ID, "
        "FurnizorWatermark "
        "FROM tblDateFurnizor WHERE ID = 1");
    SupplierRow row;
    // No row 1: every text stays empty, both flags are nullopt and ID is 0.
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
    row.FurnizorWatermark = query.text(13);
    return row;
}

// ID is not in the SET list, so it is never changed here.
void SupplierStore::save(const SupplierRow& row) {
    db_.execute(
        "UPDATE tblDateFurnizor SET FurnizorNume = ?, FurnizorSediu = ?, FurnizorJudet = ?, "
        "FurnizorCodFiscal = ?, FurnizorNrRegCom = ?, FurnizorCapitalSoc = ?, "
        "FurnizorPlatitorTVA = ?, FurnizorTelefon = ?, FurnizorEmail = ?, FurnizorWeb = ?, "
        "FurnizorPunctLucru = ?, FurnizorTvaLaIncasare = ?, FurnizorWatermark = ? WHERE ID = 1",
        row.FurnizorNume, row.FurnizorSediu, row.FurnizorJudet, row.FurnizorCodFiscal,
        row.FurnizorNrRegCom, row.FurnizorCapitalSoc, row.FurnizorPlatitorTVA, row.FurnizorTelefon,
        row.FurnizorEmail, row.FurnizorWeb, row.FurnizorPunctLucru, row.FurnizorTvaLaIncasare,
        row.FurnizorWatermark);
    if (db_.changes() == 0) {
        throw DatabaseError(SQLITE_NOTFOUND, "The supplier row (tblDateFurnizor ID 1) is missing");
    }
}

std::vector<std::string> SupplierStore::nullTextColumns() {
    // The two yes/no columns and ID are left out: only these 11 text columns are tested.
    static constexpr std::array<std::string_view, 11> kTextColumns{
        "FurnizorNume",     "FurnizorSediu",      "FurnizorJudet",    "FurnizorCodFiscal",
        "FurnizorNrRegCom", "FurnizorCapitalSoc", "FurnizorTelefon",  "FurnizorEmail",
        "FurnizorWeb",      "FurnizorPunctLucru", "FurnizorWatermark"};
    std::string sql = "SELECT ";
    for (const std::string_view column : kTextColumns) {
        // "SELECT " is 7 characters, so a separator goes before every column after the first,
        // giving "SELECT FurnizorNume IS NULL, FurnizorSediu IS NULL, ...".
        if (sql.size() > 7) sql += ", ";
        sql += std::string(column) + " IS NULL";
    }
    auto query = db_.prepare(sql + " FROM tblDateFurnizor WHERE ID = 1");
    std::vector<std::string> nulls;
    if (!query.step()) return nulls;
    for (std::size_t i = 0; i < kTextColumns.size(); ++i) {
        // Each IS NULL column yields 1 for NULL and 0 otherwise; result index i matches
        // kTextColumns[i].
        if (query.integer(static_cast<int>(i)) != 0) nulls.emplace_back(kTextColumns[i]);
    }
    return nulls;
}

std::optional<SupplierAccountRow> SupplierStore::activeAccount() {
    // In SQL, "<> ''" is not true for NULL, so both NULL and empty marks are skipped; among
    // several marked accounts, the one with the highest ID wins.
    auto query = db_.prepare(
        "SELECT FurnizorContIbanActiv, FurnizorIban, FurnizorBanca FROM tblConturiFurnizor "
        "WHERE FurnizorContIbanActiv <> '' ORDER BY ID DESC LIMIT 1");
    if (!query.step()) return std::nullopt;
    return SupplierAccountRow{.FurnizorContIbanActiv = query.text(0),
                              .FurnizorIban = query.text(1),
                              .FurnizorBanca = query.text(2)};
}

std::vector<SupplierAccountRow> SupplierStore::accounts() {
    auto query = db_.prepare(
        "SELECT FurnizorContIbanActiv, FurnizorIban, FurnizorBanca FROM tblConturiFurnizor "
        "ORDER BY ID");
    std::vector<SupplierAccountRow> rows;
    while (query.step()) {
        rows.push_back({.FurnizorContIbanActiv = query.text(0),
                        .FurnizorIban = query.text(1),
                        .FurnizorBanca = query.text(2)});
    }
    return rows;
}

void SupplierStore::replaceAccounts(const std::vector<SupplierAccountRow>& rows) {
    // The old accounts go only once every new one is written: a failure halfway leaves the
    // accounts the company had.
    Transaction transaction(db_);
    db_.execute("DELETE FROM tblConturiFurnizor");
    auto insert = db_.prepare(
        "INSERT INTO tblConturiFurnizor (ID, FurnizorContIbanActiv, FurnizorIban, FurnizorBanca) "
        "VALUES (?, ?, ?, ?)");
    // Explicit IDs 1, 2, 3 follow the order of rows; an empty vector leaves the table empty.
    std::int64_t id = 0;
    for (const SupplierAccountRow& row : rows) {
        insert.bindAll(++id, row.FurnizorContIbanActiv, row.FurnizorIban, row.FurnizorBanca).run();
    }
    transaction.commit();
}

std::array<std::string, 5> SupplierStore::extraAccounts() {
    auto query = db_.prepare(
        "SELECT ContFurnizorExtra1, ContFurnizorExtra2, ContFurnizorExtra3, ContFurnizorExtra4, "
        "ContFurnizorExtra5 FROM tblConturiFurnizorExtra WHERE ID = 1");
    std::array<std::string, 5> blocks;
    if (!query.step()) return blocks;
    // Index i holds ContFurnizorExtra(i+1).
    for (int i = 0; i < 5; ++i) blocks[static_cast<std::size_t>(i)] = query.text(i);
    return blocks;
}

void SupplierStore::saveExtraAccount(int block, std::string_view text) {
    // Column names cannot be bound; the name is picked from the program's own list.
    static constexpr std::array<std::string_view, 5> kUpdates{
        "UPDATE tblConturiFurnizorExtra SET ContFurnizorExtra1 = ? WHERE ID = 1",
        "UPDATE tblConturiFurnizorExtra SET ContFurnizorExtra2 = ? WHERE ID = 1",
        "UPDATE tblConturiFurnizorExtra SET ContFurnizorExtra3 = ? WHERE ID = 1",
        "UPDATE tblConturiFurnizorExtra SET ContFurnizorExtra4 = ? WHERE ID = 1",
        "UPDATE tblConturiFurnizorExtra SET ContFurnizorExtra5 = ? WHERE ID = 1"};
    // Checked before indexing: block 3 selects kUpdates[2], while 0 or 6 would fall outside the
    // array.
    if (block < 1 || block > 5) throw std::out_of_range("extra account block out of 1..5");
    db_.execute(kUpdates[static_cast<std::size_t>(block - 1)], text);
}

std::int64_t SupplierStore::addAccount(const SupplierAccountRow& row) {
    if (!insertAccount_) {
        // Prepared on the first call and reused; it is separate from the statement replaceAccounts
        // prepares on each call, which also sets ID.
        insertAccount_.emplace(db_.prepare(
            "INSERT INTO tblConturiFurnizor (FurnizorContIbanActiv, FurnizorIban, FurnizorBanca) "
            "VALUES (?, ?, ?)"));
    }
    insertAccount_->bindAll(row.FurnizorContIbanActiv, row.FurnizorIban, row.FurnizorBanca).run();
    return db_.lastInsertRowId();
}

}  // namespace quorint
