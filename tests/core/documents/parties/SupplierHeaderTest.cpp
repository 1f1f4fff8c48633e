/*
 * Checks SupplierHeader, which builds caption labels from the supplier row and its bank accounts.
 * Populeaza_Campuri_Furnizor fills the supplier labels and values, and
 * Populeaza_Campuri_Iban_Banca fills the IBAN and bank labels from the marked account. Each label
 * is its caption followed by a space and the value, or the bare caption when the value is empty.
 */
#include <gtest/gtest.h>

#include "CompanyFile.h"
#include "core/configuration/SupplierStore.h"
#include "core/documents/parties/SupplierHeader.h"

namespace quorint::test {
namespace {

class SupplierHeaderTest : public CompanyFile {};

TEST_F(SupplierHeaderTest, EachLabelIsItsCaptionAndValueOrTheBareCaption) {
    SupplierStore store(*db_);
    SupplierRow row = store.load();
    row.FurnizorNume = "Popescu & Fiii && Co SRL";
    row.FurnizorSediu = "Str. Traian 17";
    row.FurnizorCodFiscal = "RO31845218";
    row.FurnizorWeb = "www.pf.ro";
    store.save(row);
    store.addAccount(
        {.FurnizorContIbanActiv = "activ", .FurnizorIban = "RO85BTRL0001", .FurnizorBanca = "BT"});
    store.addAccount(
        {.FurnizorContIbanActiv = "", .FurnizorIban = "RO26RNCB0002", .FurnizorBanca = "BCR"});

    SupplierHeader header(*db_);
    header.Populeaza_Campuri_Furnizor();
    header.Populeaza_Campuri_Iban_Banca();
    SupplierLabels expected;
    // Each "&" in the label is doubled, so "&&" becomes "&&&&", while furnizorNume() returns the
    // text as stored.
    expected.lblFurnizorNume = "Furnizor: Popescu && Fiii &&&& Co SRL";
    expected.lblFurnizorSediu = "Sediu: Str. Traian 17";
    expected.lblFurnizorCodFiscal = "Cod fiscal: RO31845218";
    expected.lblFurnizorWeb = "web: www.pf.ro";
    // The account marked "activ" is shown, and the one with an empty mark is ignored.
    expected.lblFurnizorIban = "IBAN: RO85BTRL0001";
    expected.lblFurnizorBanca = "Banca: BT";
    EXPECT_EQ(header.labels(), expected);
    EXPECT_EQ(header.furnizorNume(), "Popescu & Fiii && Co SRL");
    EXPECT_EQ(header.supplierId(), 1);
    EXPECT_TRUE(header.platitorTVA());
}

TEST_F(SupplierHeaderTest, TheLastMarkedAccountIsShownAndAClearedValueIsNotKept) {
    SupplierStore store(*db_);
    store.addAccount(
        {.FurnizorContIbanActiv = "activ", .FurnizorIban = "RO01", .FurnizorBanca = "BT"});
    store.addAccount(
        {.FurnizorContIbanActiv = "x", .FurnizorIban = "RO02", .FurnizorBanca = "ING"});
    SupplierHeader header(*db_);
    header.Populeaza_Campuri_Furnizor();
    header.Populeaza_Campuri_Iban_Banca();
    // Both accounts carry a non-empty mark, and the later one is shown. Any non-empty mark counts.
    EXPECT_EQ(header.labels().lblFurnizorIban, "IBAN: RO02");
    EXPECT_EQ(header.labels().lblFurnizorBanca, "Banca: ING");
    // The fiscal code is the one the company fixture starts with.
    EXPECT_EQ(header.labels().lblFurnizorCodFiscal, "Cod fiscal: RO1");

    SupplierRow row = store.load();
    // After clearing the fiscal code and every account mark, a second fill must replace the labels
    // from the first fill with bare captions, with no trailing space. A platitorTVA value of
    // nullopt reads as false.
    row.FurnizorCodFiscal = "";
    row.FurnizorPlatitorTVA = std::nullopt;
    store.save(row);
    db_->executeScript("UPDATE tblConturiFurnizor SET FurnizorContIbanActiv = ''");
    header.Populeaza_Campuri_Furnizor();
    header.Populeaza_Campuri_Iban_Banca();
    EXPECT_EQ(header.labels().lblFurnizorCodFiscal, "Cod fiscal:");
    EXPECT_EQ(header.labels().lblFurnizorIban, "IBAN:");
    EXPECT_EQ(header.labels().lblFurnizorBanca, "Banca:");
    EXPECT_FALSE(header.platitorTVA());
}

TEST_F(SupplierHeaderTest, AnUnreadableFileLeavesTheBareCaptions) {
    // With both tables gone, neither call throws. Every label stays default, and the name and
    // supplier id stay empty and 0.
    db_->executeScript("DROP TABLE tblDateFurnizor; DROP TABLE tblConturiFurnizor");
    SupplierHeader header(*db_);
    header.Populeaza_Campuri_Furnizor();
    header.Populeaza_Campuri_Iban_Banca();
    EXPECT_EQ(header.labels(), SupplierLabels{});
    EXPECT_EQ(header.furnizorNume(), "");
    EXPECT_EQ(header.supplierId(), 0);
}

}  // namespace
}  // namespace quorint::test
