/*
 * Checks the window that enters an advance collected on an invoice with VAT on collection. The
 * model reads its rates from the database on Deschide and derives VAT and base from the collected
 * value. It writes rate, base and VAT into the AdvanceValues it is given only when Salveaza
 * succeeds. The fixture stores four rates, two of them at 19, and every model shares held_ and the
 * scripted prompter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/advance/AvansTvaLaIncasareModel.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/text/AmountInput.h"

namespace quorint::test {
namespace {

class AvansTvaLaIncasareModelTest : public ::testing::Test {
  protected:
    AvansTvaLaIncasareModelTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
        VatRateStore(*db_).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Alta", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Scutit", .ValoareCotaTVA = 0, .CotaTVADefault = "x"},
        });
    }

    TempDir dir_;
    std::optional<Database> db_;
    AdvanceValues held_;
    ScriptedPrompter prompter_;
};

TEST_F(AvansTvaLaIncasareModelTest, TheValueCollectedHoldsItsVat) {
    struct Case {
        std::string value;
        std::string rate;
        std::string vat;
        std::string base;
    };
    for (const Case& c :
         {Case{"119", "19%", "19.00", "100.00"}, Case{"100", "19%", "15.97", "84.03"},
          Case{"10.05", "19%", "1.60", "8.45"}, Case{"109", "9%", "9.00", "100.00"},
          Case{"50", "0%", "0.00", "50.00"}, Case{"-119", "19%", "-19.00", "-100.00"},
          Case{"", "19%", "0.00", "0.00"}, Case{"100", "", "0.00", "100.00"}}) {
        SCOPED_TRACE(c.value + " at " + c.rate);
        AvansTvaLaIncasareModel model(*db_, held_, prompter_);
        model.Deschide();
        model.setCotaTVA(c.rate);
        model.setValoareIncasata(c.value);
        EXPECT_EQ(model.txtTvaIncasat(), c.vat);
        EXPECT_EQ(model.txtBazaIncasata(), c.base);
    }
}

// Normala and Alta are both 19, and their rate is listed once.
TEST_F(AvansTvaLaIncasareModelTest, EachRateIsOfferedOnce) {
    AvansTvaLaIncasareModel model(*db_, held_, prompter_);
    model.Deschide();
    EXPECT_EQ(model.cboCotaTVA(), (std::vector<std::string>{"19%", "9%", "0%"}));
}

// Only rate, base and VAT are held. Reopening shows the value as base plus VAT, 84.03 + 16.00 =
// 100.03, not the 100 that was typed.
TEST_F(AvansTvaLaIncasareModelTest, SavedValuesComeBackWithTheirSum) {
    {
        AvansTvaLaIncasareModel model(*db_, held_, prompter_);
        model.Deschide();
        model.setCotaTVA("19%");
        model.setValoareIncasata("100");
        // Base and VAT stay editable: what stands in them is what is held.
        model.setTvaIncasat("16.00");
        EXPECT_TRUE(model.Salveaza());
    }
    EXPECT_EQ(held_, (AdvanceValues{"19%", "84.03", "16.00"}));

    AvansTvaLaIncasareModel again(*db_, held_, prompter_);
    again.Deschide();
    EXPECT_EQ(again.cotaTVA(), "19%");
    EXPECT_EQ(again.txtValoareIncasata(), "100.03");
    EXPECT_EQ(again.txtBazaIncasata(), "84.03");
    EXPECT_EQ(again.txtTvaIncasat(), "16.00");
}

// Two empty amounts reopen as an empty value rather than 0.00, and a value typed without Salveaza
// leaves held_ untouched.
TEST_F(AvansTvaLaIncasareModelTest, AWindowLeftWithoutSavingHoldsNothing) {
    held_ = {"9%", "", ""};
    AvansTvaLaIncasareModel model(*db_, held_, prompter_);
    model.Deschide();
    EXPECT_EQ(model.txtValoareIncasata(), "");
    model.setValoareIncasata("1000");
    EXPECT_EQ(held_, (AdvanceValues{"9%", "", ""}));
}

// Digits pass and a comma does not, and a box that already holds a decimal point refuses a second
// one. A value longer than fifteen characters is cut to its first fifteen.
TEST_F(AvansTvaLaIncasareModelTest, BoxesTakeNumbersOfFifteenCharacters) {
    AvansTvaLaIncasareModel model(*db_, held_, prompter_);
    model.Deschide();
    using Box = AvansTvaLaIncasareModel::Box;
    EXPECT_TRUE(model.acceptsKey(Box::txtValoareIncasata, U'7', 0));
    EXPECT_FALSE(model.acceptsKey(Box::txtValoareIncasata, U',', 0));
    model.setBazaIncasata("1.5");
    EXPECT_FALSE(model.acceptsKey(Box::txtBazaIncasata, U'.', 3));
    model.setValoareIncasata("12345678901234567890");
    EXPECT_EQ(model.txtValoareIncasata(), "123456789012345");
}

// Base and VAT are typed by hand: one that is no number would print on the invoice as typed
// and be read as another number wherever an amount is taken from it.
TEST_F(AvansTvaLaIncasareModelTest, OnlyNumbersAreHeld) {
    struct Case {
        std::string base;
        std::string vat;
        bool held;
    };
    // Empty and signed amounts are held; a comma, an exponent, a lone sign or a lone point is
    // refused.
    for (const Case& c :
         {Case{"84.03", "16", true}, Case{"", "", true}, Case{"-100", "-19", true},
          Case{"84,03", "16.00", false}, Case{"84.03", "1e3", false}, Case{"abc", "", false},
          Case{"84.03", "-", false}, Case{".", "16.00", false}}) {
        SCOPED_TRACE(c.base + " / " + c.vat);
        // held_ is reset before each case, so a refused save shows as the old values left in
        // place.
        held_ = {"9%", "1", "2"};
        AvansTvaLaIncasareModel model(*db_, held_, prompter_);
        model.Deschide();
        model.setCotaTVA("19%");
        model.setBazaIncasata(c.base);
        model.setTvaIncasat(c.vat);
        const std::size_t shown = prompter_.shown().size();
        EXPECT_EQ(model.Salveaza(), c.held);
        if (c.held) {
            EXPECT_EQ(held_, (AdvanceValues{"19%", c.base, c.vat}));
            EXPECT_EQ(prompter_.shown().size(), shown);
        } else {
            EXPECT_EQ(held_, (AdvanceValues{"9%", "1", "2"}));
            ASSERT_EQ(prompter_.shown().size(), shown + 1);
            EXPECT_EQ(prompter_.shown().back().title, "Incasare in avans");
            // The message quotes the first wrong box: the base, unless it reads as an amount or is
            // empty, and otherwise the VAT.
            const std::string wrong = AmountInput::read(c.base) || c.base.empty() ? c.vat : c.base;
            EXPECT_NE(prompter_.shown().back().text.find('"' + wrong + '"'), std::string::npos)
                << prompter_.shown().back().text;
        }
    }
}

}  // namespace
}  // namespace quorint::test
