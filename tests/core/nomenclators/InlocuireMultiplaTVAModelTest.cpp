/*
 * Tests replacing the VAT rate of many products at once. The fixture leaves three rates, two of
 * them named Normala, and four products all at 9% - Redusa. A NomenclatorModel on the products tab
 * supplies the selection. The replace model writes the chosen rate to each selected row all or
 * nothing, and reports each row to an optional callback as its list position and name. It then
 * rebuilds the list and clears its selection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompanyFile.h"
#include "ScriptedPrompter.h"
#include "core/configuration/VatRateStore.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/InlocuireMultiplaTVAModel.h"
#include "core/nomenclators/NomenclatorModel.h"
#include "core/nomenclators/ProductStore.h"

namespace quorint::test {
namespace {

class InlocuireMultiplaTVAModelTest : public CompanyFile {
  protected:
    InlocuireMultiplaTVAModelTest() {
        // Only these rates, in this order, whatever a new company starts with.
        VatRateStore(*db_).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 21, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
        });
        ProductStore products(*db_);
        for (const char* name : {"Ambalaj mic", "Transport", "Ambalaj mare", "Montaj"}) {
            products.add({.DenumireProdus = name,
                          .UM = "buc",
                          .PretUnitar = "10",
                          .PretUnitarIncExcTVA = false,
                          .CotaTVA = "9% - Redusa",
                          .Moneda = "RON"});
        }
    }

    std::vector<Rows::Row> rates() {
        return rows(
            "SELECT DenumireProdus, CotaTVA, PretUnitar, PretUnitarIncExcTVA "
            "FROM tblNomenclator ORDER BY ID");
    }

    ScriptedPrompter prompter_;
};

TEST_F(InlocuireMultiplaTVAModelTest, ReplacesTheRateOfExactlyTheListedSelection) {
    NomenclatorModel list(*db_, prompter_);
    list.Deschide(NomenclatorModel::Tab::Produse);
    // The filter ambalaj matches both Ambalaj products regardless of case, and selecting all takes
    // only those two visible rows.
    list.txtCautareProdus_Change("ambalaj");
    list.selectAllProducts();  // Ctrl+A
    ASSERT_TRUE(list.canReplaceRates());

    InlocuireMultiplaTVAModel model(*db_, prompter_, list);
    // The preselected rate is index 1, 19% - Normala, the second of the three in table order.
    EXPECT_EQ(model.selectedCotaTVA(), 1u);
    EXPECT_EQ(model.lblNota(), InlocuireMultiplaTVAModel::kNote);
    std::vector<std::string> progress;
    EXPECT_TRUE(model.cmdInlocuieste_Click(
        [&progress](const std::string& line) { progress.push_back(line); }));
    // Each progress line is the row's 1-based position in the list, then its name.
    EXPECT_EQ(progress, (std::vector<std::string>{"1: Ambalaj mic", "2: Ambalaj mare"}));
    EXPECT_EQ(rates(), (std::vector<Rows::Row>{{"Ambalaj mic", "19% - Normala", "10", "0"},
                                               {"Transport", "9% - Redusa", "10", "0"},
                                               {"Ambalaj mare", "19% - Normala", "10", "0"},
                                               {"Montaj", "9% - Redusa", "10", "0"}}));
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].text, "Cota TVA a fost inlocuita in randurile selectate !");
    EXPECT_EQ(prompter_.shown()[0].title, "Inlocuire multipla cota TVA !");
    // The list was rebuilt and shows the new rate.
    EXPECT_EQ(list.products()[0].row.CotaTVA, "19% - Normala");
    EXPECT_TRUE(list.selectedProducts().empty());
}

TEST_F(InlocuireMultiplaTVAModelTest, OnlySelectedRowsInListOrderAfterASort) {
    NomenclatorModel list(*db_, prompter_);
    list.Deschide(NomenclatorModel::Tab::Produse);
    // Sorted descending by name the list reads Transport, Montaj, Ambalaj mic, Ambalaj mare, so
    // rows 0 and 2 are Transport and Ambalaj mic.
    list.ListView2_ColumnClick(2);  // by name, descending
    list.ListView2_Click({0, 2}, 2);
    InlocuireMultiplaTVAModel model(*db_, prompter_, list);
    model.selectCotaTVA(0);
    std::vector<std::string> progress;
    EXPECT_TRUE(model.cmdInlocuieste_Click(
        [&progress](const std::string& line) { progress.push_back(line); }));
    // Positions 1 and 3 come from the sorted list, and rate index 0 is 21% - Normala; by ID these
    // are the first two products.
    EXPECT_EQ(progress, (std::vector<std::string>{"1: Transport", "3: Ambalaj mic"}));
    EXPECT_EQ(rates()[0][1], "21% - Normala");
    EXPECT_EQ(rates()[1][1], "21% - Normala");
    EXPECT_EQ(rates()[2][1], "9% - Redusa");
    EXPECT_EQ(rates()[3][1], "9% - Redusa");
}

TEST_F(InlocuireMultiplaTVAModelTest, AFailedWriteChangesNoRowAndIsNotReportedAsDone) {
    NomenclatorModel list(*db_, prompter_);
    list.Deschide(NomenclatorModel::Tab::Produse);
    list.selectAllProducts();
    // The third row cannot be written: everything before it goes back too.
    db_->executeScript(
        "CREATE TRIGGER qxRefuse BEFORE UPDATE OF CotaTVA ON tblNomenclator "
        "WHEN OLD.DenumireProdus = 'Ambalaj mare' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    InlocuireMultiplaTVAModel model(*db_, prompter_, list);
    // All four products are selected and the trigger aborts the write for the third by ID; the
    // call runs without a progress callback.
    EXPECT_FALSE(model.cmdInlocuieste_Click());
    // The rows written before the abort are back at 9% as well.
    for (const auto& row : rates()) EXPECT_EQ(row[1], "9% - Redusa");
    EXPECT_EQ(prompter_.messages(), std::vector<std::string>{"Cota TVA nu a putut fi inlocuita !"});
}

TEST_F(InlocuireMultiplaTVAModelTest, WithoutRatesNothingIsChosenOrWritten) {
    // With no rates, nothing is preselected, and the click writes nothing and shows no box.
    db_->executeScript("DELETE FROM tblCoteTVA");
    NomenclatorModel list(*db_, prompter_);
    list.Deschide(NomenclatorModel::Tab::Produse);
    list.selectAllProducts();
    InlocuireMultiplaTVAModel model(*db_, prompter_, list);
    EXPECT_FALSE(model.selectedCotaTVA().has_value());
    EXPECT_FALSE(model.cmdInlocuieste_Click());
    for (const auto& row : rates()) EXPECT_EQ(row[1], "9% - Redusa");
    EXPECT_TRUE(prompter_.shown().empty());
}

}  // namespace
}  // namespace quorint::test
