/*
 * Exercises SupplierStore against a newly created company database. Each test creates the file in
 * a temporary directory, opens it, and drives load, save, addAccount and activeAccount. The
 * results are checked by reading tblDateFurnizor and tblConturiFurnizor back as text rows through
 * Rows::select, so the tests pin down both what the store returns and how booleans and nulls are
 * written to the file.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Rows.h"
#include "TempDir.h"
#include "core/configuration/SupplierStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

class SupplierStoreTest : public ::testing::Test {
  protected:
    SupplierStoreTest() {
        // Creates the company with name "Firma SRL" and code "RO1", which NewCompanyLoadsAsCreated
        // expects load to return. It has to run before the open on the next line so that there is
        // a file to open.
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma SRL", "RO1", {});
        // db_ is kept in an optional so that it can be filled only after the schema has been
        // written to disk.
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
    }

    // Reads every column of tblDateFurnizor as text, in the fixed order the expected rows mirror.
    // FurnizorWatermark is included to show that save leaves a column it does not write untouched.
    std::vector<Rows::Row> supplierRows() {
        return Rows::select(
            *db_,
            "SELECT ID, FurnizorNume, FurnizorSediu, FurnizorJudet, FurnizorCodFiscal, "
            "FurnizorNrRegCom, FurnizorCapitalSoc, FurnizorPlatitorTVA, FurnizorTelefon, "
            "FurnizorEmail, FurnizorWeb, FurnizorPunctLucru, FurnizorTvaLaIncasare, "
            "FurnizorWatermark FROM tblDateFurnizor");
    }

    TempDir dir_;
    std::optional<Database> db_;
};

TEST_F(SupplierStoreTest, NewCompanyLoadsAsCreated) {
    const SupplierRow row = SupplierStore(*db_).load();
    EXPECT_EQ(row.FurnizorNume, "Firma SRL");
    EXPECT_EQ(row.FurnizorCodFiscal, "RO1");
    EXPECT_EQ(row.FurnizorSediu, "");
    EXPECT_EQ(row.FurnizorPlatitorTVA, false);
    // FurnizorTvaLaIncasare is null in a new company and load reports it as nullopt, while
    // FurnizorPlatitorTVA already reads as false.
    EXPECT_EQ(row.FurnizorTvaLaIncasare, std::nullopt);
}

TEST_F(SupplierStoreTest, SaveWritesEveryFieldOfRowOneAndKeepsTheOtherColumns) {
    // The watermark is set directly in SQL before the store is used, so the later check shows that
    // save neither clears nor rewrites it.
    db_->execute("UPDATE tblDateFurnizor SET FurnizorWatermark = ? WHERE ID = 1", "CIORNA");
    SupplierStore store(*db_);
    SupplierRow row = store.load();
    row.FurnizorNume = "Dacoprint SRL";
    row.FurnizorSediu = "Str. Traian 17";
    row.FurnizorJudet = "Bucuresti";
    row.FurnizorCodFiscal = "RO31845218";
    row.FurnizorNrRegCom = "J40/1234/2010";
    row.FurnizorCapitalSoc = "200 RON";
    row.FurnizorPlatitorTVA = true;
    row.FurnizorTelefon = "021 318 45 70";
    row.FurnizorEmail = "office@dacoprint.ro";
    row.FurnizorWeb = "www.dacoprint.ro";
    row.FurnizorPunctLucru = "Bd. Iuliu Maniu 6";
    row.FurnizorTvaLaIncasare = false;
    store.save(row);

    // Booleans are stored as "-1" for true and "0" for false, so PlatitorTVA = true reads back as
    // "-1" and TvaLaIncasare = false as "0". ID stays 1 and the watermark stays "CIORNA".
    const std::vector<Rows::Row> expected{
        {"1", "Dacoprint SRL", "Str. Traian 17", "Bucuresti", "RO31845218", "J40/1234/2010",
         "200 RON", "-1", "021 318 45 70", "office@dacoprint.ro", "www.dacoprint.ro",
         "Bd. Iuliu Maniu 6", "0", "CIORNA"},
    };
    EXPECT_EQ(supplierRows(), expected);

    // Loading again maps -1 back to true and 0 back to false, so the values survive the round trip
    // through the file.
    const SupplierRow reloaded = store.load();
    EXPECT_EQ(reloaded.FurnizorPunctLucru, "Bd. Iuliu Maniu 6");
    EXPECT_EQ(reloaded.FurnizorPlatitorTVA, true);
    EXPECT_EQ(reloaded.FurnizorTvaLaIncasare, false);
}

TEST_F(SupplierStoreTest, MissingRowOneLoadsEmptyAndCannotBeSaved) {
    // With row 1 gone, load returns a default SupplierRow: an empty name and nullopt for
    // FurnizorPlatitorTVA.
    db_->executeScript("DELETE FROM tblDateFurnizor");
    SupplierStore store(*db_);
    const SupplierRow row = store.load();
    EXPECT_EQ(row.FurnizorNume, "");
    EXPECT_EQ(row.FurnizorPlatitorTVA, std::nullopt);

    // save does not insert a missing row. It throws DatabaseError and the table stays empty.
    EXPECT_THROW(store.save(row), DatabaseError);
    EXPECT_TRUE(supplierRows().empty());
}

TEST_F(SupplierStoreTest, AccountsAreAppended) {
    SupplierStore store(*db_);
    // addAccount returns the new row's ID, 1 and then 2 in an empty table, and leaves FurnizorID
    // null, as the expected rows show.
    EXPECT_EQ(store.addAccount({.FurnizorContIbanActiv = "activ",
                                .FurnizorIban = "RO85BTRLRONCRT0298471201",
                                .FurnizorBanca = "Banca Transilvania"}),
              1);
    EXPECT_EQ(store.addAccount({.FurnizorContIbanActiv = "",
                                .FurnizorIban = "RO26RNCB0072049537520001",
                                .FurnizorBanca = "BCR"}),
              2);

    const std::vector<Rows::Row> expected{
        {"1", std::nullopt, "activ", "RO85BTRLRONCRT0298471201", "Banca Transilvania"},
        {"2", std::nullopt, "", "RO26RNCB0072049537520001", "BCR"},
    };
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT ID, FurnizorID, FurnizorContIbanActiv, FurnizorIban, "
                           "FurnizorBanca FROM tblConturiFurnizor ORDER BY ID"),
              expected);
}

TEST_F(SupplierStoreTest, TheActiveAccountIsTheLastMarkedOne) {
    SupplierStore store(*db_);
    // With no accounts stored there is no active one.
    EXPECT_EQ(store.activeAccount(), std::nullopt);
    store.addAccount(
        {.FurnizorContIbanActiv = "activ", .FurnizorIban = "RO01", .FurnizorBanca = "BT"});
    store.addAccount(
        {.FurnizorContIbanActiv = "x", .FurnizorIban = "RO02", .FurnizorBanca = "ING"});
    store.addAccount({.FurnizorContIbanActiv = "", .FurnizorIban = "RO03", .FurnizorBanca = "BCR"});
    // A row inserted with only an IBAN has a null marker, so although it is the last row it is not
    // picked.
    db_->executeScript("INSERT INTO tblConturiFurnizor (FurnizorIban) VALUES ('RO04')");
    // Any non-empty marker counts: "activ" (RO01) and "x" (RO02) are both marked, RO03 is empty
    // and RO04 is null, so the last marked row, RO02, is returned.
    const auto active = store.activeAccount();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->FurnizorIban, "RO02");
    EXPECT_EQ(active->FurnizorBanca, "ING");
    // Adding accounts does not touch the supplier row, which still loads with ID 1.
    EXPECT_EQ(store.load().ID, 1);
}

}  // namespace
}  // namespace quorint::test
