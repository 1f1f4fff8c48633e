/*
 * Tests the window that edits one existing document line. The fixture opens a fresh company
 * database with exactly two VAT rates. Each test fills a LinesModel through add(), then builds a
 * ModificaProdusModel over a line index and checks what it shows, what Modifica or Sterge write
 * back, and how the totals and the VAT header follow. The edit model reads from and writes into
 * the LinesModel it is given, so that model must be opened and filled before the edit model is
 * built.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/lines/LinesModel.h"
#include "core/documents/lines/ModificaProdusModel.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

using Total = LinesModel::Total;

class ModificaProdusModelTest : public ::testing::Test {
  protected:
    ModificaProdusModelTest() {
        // The company file must exist before Database::open can open it with the same password.
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
        // Indices passed to selectCotaTVA follow this list: 0 is the 19% rate and 1 is the 9% one.
        VatRateStore rates(*db_);
        // Only these rates, in this order, whatever a new company starts with.
        rates.replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
        });
    }

    // Builds a new LinesModel over the shared database and prompter on each call, so lines from an
    // earlier open() are dropped; add() needs this to have run first.
    LinesModel& open() {
        lines_.emplace(*db_, prompter_);
        lines_->Deschide();
        return *lines_;
    }

    // Types a line the way a user would, always in unit "buc", and fails the test if Adauga does
    // not accept it; rate is an index into the two rates set in the constructor.
    void add(const std::string& name, const std::string& quantity, const std::string& price,
             std::size_t rate, bool includesVat) {
        lines_->setProdus(name);
        lines_->setUM("buc");
        lines_->setCantitate(quantity);
        lines_->setPretUM(price);
        lines_->setPretIncTVA(includesVat);
        lines_->selectCotaTVA(rate);
        ASSERT_TRUE(lines_->Adauga().done);
    }

    TempDir dir_;
    // Stays empty until the constructor has created the company file it opens.
    std::optional<Database> db_;
    ScriptedPrompter prompter_;
    std::optional<LinesModel> lines_;
};

TEST_F(ModificaProdusModelTest, OpensWithThePriceTheLineWasTypedWith) {
    open();
    // 3 × 10.01 without VAT gives 30.03. The second line's 10 includes 9% VAT, so its value is 30
    // / 1.09 = 27.52 and its VAT is 30 − 27.52 = 2.48.
    add("Nu", "3", "10.01", 0, false);
    add("Da", "3", "10", 1, true);

    const ModificaProdusModel withoutVat(*lines_, 0);
    EXPECT_EQ(withoutVat.txtPretUM(), "10.01");
    EXPECT_FALSE(withoutVat.pretIncTVA());
    EXPECT_EQ(withoutVat.cboCotaTVA(), "19% - Normala");
    EXPECT_EQ(withoutVat.txtValoare(), "30.03");

    const ModificaProdusModel withVat(*lines_, 1);
    EXPECT_EQ(withVat.cboProdus(), "Da");
    EXPECT_EQ(withVat.txtUM(), "buc");
    EXPECT_EQ(withVat.txtCantitate(), "3.00");
    // The price comes back exactly as typed ("10", not "10.00"), while the quantity is formatted
    // to two decimals.
    EXPECT_EQ(withVat.txtPretUM(), "10");
    EXPECT_TRUE(withVat.pretIncTVA());
    EXPECT_EQ(withVat.cboCotaTVA(), "9% - Redusa");
    EXPECT_EQ(withVat.txtValoare(), "27.52");
    EXPECT_EQ(withVat.txtValoareTVA(), "2.48");
    EXPECT_EQ(withVat.lblValoare(), "Valoare fara TVA");
    // 3705 is the height with the VAT fields shown; the non-payer test expects 2880.
    EXPECT_EQ(withVat.heightTwips(), 3705);
}

TEST_F(ModificaProdusModelTest, ModificaRewritesTheLineInItsPlace) {
    LinesModel& lines = open();
    add("A", "1", "100", 0, false);
    add("B", "3", "10", 1, true);
    add("C", "1", "50", 0, false);
    // A and C at 19% and B at 9% put the document in multiple-rate mode.
    EXPECT_EQ(lines.vatMode(), VatMode::MultipleRates);

    ModificaProdusModel edit(lines, 1);
    edit.setProdus("B nou");
    // Six at 10 with 9% included gives 60 / 1.09 = 55.05 net and 4.95 VAT; switching to 19% on a
    // net price then gives 60.00 and 11.40.
    edit.setCantitate("6");
    EXPECT_EQ(edit.txtValoare(), "55.05");
    EXPECT_EQ(edit.txtValoareTVA(), "4.95");
    edit.selectCotaTVA(0);
    edit.setPretIncTVA(false);
    EXPECT_EQ(edit.txtValoare(), "60.00");
    EXPECT_EQ(edit.txtValoareTVA(), "11.40");
    const LinesModel::Outcome outcome = edit.Modifica();
    EXPECT_TRUE(outcome.done);

    ASSERT_EQ(lines.lines().size(), 3U);
    // The edited line keeps its number 2 and its position, and the price is now stored formatted
    // as 10.00 with "nu" for a net price.
    EXPECT_EQ(lines.lines()[1], (DocumentLine{"2", "B nou", "buc", "6.00", "10.00", "60.00",
                                              "11.40", "19% - Normala", "nu"}));
    EXPECT_EQ(lines.lines()[2].ProdusDenumire, "C");
    // A is 119.00, B is 71.40 and C is 59.50, adding up to 249.90. With every line at 19% the mode
    // drops to a single rate, which is shown in the header.
    EXPECT_EQ(lines.totalText(Total::txtTotalGENERAL), "249.90");
    EXPECT_EQ(lines.vatMode(), VatMode::SingleRate);
    EXPECT_EQ(lines.lblCotaTVA_Antet(), "Cota TVA: 19% - Normala");
    // A valid edit must show no message.
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(ModificaProdusModelTest, EmptyOrZeroQuantityLeavesTheLineAsItWas) {
    LinesModel& lines = open();
    add("A", "2", "10", 0, false);
    const DocumentLine before = lines.lines()[0];
    struct Case {
        const char* quantity;
        const char* message;
    };
    for (const Case& c :
         {Case{"", "Introduceti cantitatea !"}, Case{"0", "Cantitatea nu poate fi zero !"}}) {
        // Cleared on each round so the message check sees only this case.
        prompter_.clear();
        ModificaProdusModel edit(lines, 0);
        edit.setCantitate(c.quantity);
        const LinesModel::Outcome outcome = edit.Modifica();
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.focus, LinesModel::Field::txtCantitate);
        EXPECT_EQ(prompter_.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(prompter_.shown()[0].title, "Cantitate");
        // A rejected Modifica must leave the stored line untouched.
        EXPECT_EQ(lines.lines()[0], before);
    }
}

TEST_F(ModificaProdusModelTest, StergeRemovesTheLineAfterTheQuestion) {
    LinesModel& lines = open();
    add("A", "1", "10", 0, false);
    add("B", "1", "20", 1, false);
    ModificaProdusModel edit(lines, 0);
    // Sterge asks first; the scripted yes lets it delete.
    prompter_.answerYes();
    EXPECT_TRUE(edit.Sterge());
    ASSERT_EQ(lines.lines().size(), 1U);
    // The remaining line is renumbered from 1, and the header takes its 9% rate.
    EXPECT_EQ(lines.lines()[0].NrCrt, "1");
    EXPECT_EQ(lines.lines()[0].ProdusDenumire, "B");
    EXPECT_EQ(lines.lblCotaTVA_Antet(), "Cota TVA: 9% - Redusa");
}

TEST_F(ModificaProdusModelTest, NonPayerWindowHasNoVat) {
    SupplierStore suppliers(*db_);
    SupplierRow supplier = suppliers.load();
    // The supplier row is saved with this flag before the lines model opens, so open() reads it.
    supplier.FurnizorPlatitorTVA = true;
    suppliers.save(supplier);
    LinesModel& lines = open();
    // No unit or rate is set, so the stored line ends with an empty unit, "0" VAT and a "0%" rate.
    lines.setProdus("Carte");
    lines.setCantitate("2");
    lines.setPretUM("15");
    ASSERT_TRUE(lines.Adauga().done);

    ModificaProdusModel edit(lines, 0);
    EXPECT_EQ(edit.lblValoare(), "Valoare");
    // Without VAT the window is shorter and labels the value plainly.
    EXPECT_EQ(edit.heightTwips(), 2880);
    EXPECT_EQ(edit.cboCotaTVA(), "");
    edit.setPretUM("20");
    EXPECT_EQ(edit.txtValoare(), "40.00");
    EXPECT_EQ(edit.txtValoareTVA(), "0");
    ASSERT_TRUE(edit.Modifica().done);
    EXPECT_EQ(lines.lines()[0],
              (DocumentLine{"1", "Carte", "", "2.00", "20.00", "40.00", "0", "0%", "nu"}));
    EXPECT_EQ(lines.totalText(Total::txtTotalGENERAL), "40.00");
}

}  // namespace
}  // namespace quorint::test
