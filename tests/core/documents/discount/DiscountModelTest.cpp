/*
 * Exercises DiscountModel, the discount window that works on a DocumentEditor's line list. The
 * fixture builds a company database with two VAT rates, 19% at index 0 and 9% at index 1, and one
 * invoice series. open() builds a fresh editor for each scenario. Tests add lines, open the window
 * with Deschide on a selected row index or none, and set mode, scope and amount before calling
 * Aplica. Its Outcome reports whether a line was added and which field should get focus. Checks
 * read the editor's lines and totals and the prompts the scripted prompter recorded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FixedClock.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/discount/DiscountModel.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

using Mode = DiscountModel::Mode;
using Scope = DiscountModel::Scope;
using Field = DiscountModel::Field;
using Total = LinesModel::Total;

class DiscountModelTest : public ::testing::Test {
  protected:
    // Two rates are stored so the tests can tell the discount's own chosen rate from the first
    // one.
    DiscountModelTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
        VatRateStore(*db_).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
        });
        DocumentSeriesStore(*db_).add({.FurnizorTipDocument = "Factura",
                                       .FurnizorSerieDocument = "A",
                                       .FurnizorPrimulNrDocument = 1,
                                       .FurnizorNrCurentDocument = 1,
                                       .FurnizorSerieActiva = "activ"});
    }

    // Loads the supplier row, sets FurnizorPlatitorTVA to true and saves it. The test that calls
    // this expects discount lines and totals without VAT.
    void setNonPayer() {
        SupplierStore suppliers(*db_);
        SupplierRow supplier = suppliers.load();
        supplier.FurnizorPlatitorTVA = true;
        suppliers.save(supplier);
    }

    // emplace destroys any earlier editor first, so each loop iteration starts on an empty
    // invoice. The editor borrows db_, clock_ and prompter_, which are declared before editor_ and
    // so outlive it.
    DocumentEditor& open() {
        editor_.emplace(*db_, clock_, prompter_);
        editor_->Populeaza_Furnizor();
        editor_->open(DocumentEditor::EntryPoint::Mnu_factura);
        return *editor_;
    }

    // Prices are entered without VAT. rate indexes the VAT list (0 is 19%, 1 is 9%). The unit
    // typed as "buc" comes back as "Buc" in the lines.
    void add(const std::string& name, const std::string& quantity, const std::string& price,
             std::size_t rate = 0) {
        editor_->setProdus(name);
        editor_->lines().setUM("buc");
        editor_->lines().setCantitate(quantity);
        editor_->lines().setPretUM(price);
        editor_->lines().setPretIncTVA(false);
        editor_->lines().selectCotaTVA(rate);
        ASSERT_TRUE(editor_->lines().Adauga().done);
    }

    // Joins NrCrt and name, so a check catches both the position of an inserted line and the
    // renumbering after it.
    std::vector<std::string> names() {
        std::vector<std::string> result;
        for (const DocumentLine& line : editor_->lines().lines()) {
            result.push_back(line.NrCrt + " " + line.ProdusDenumire);
        }
        return result;
    }

    TempDir dir_;
    std::optional<Database> db_;
    FixedClock clock_{2024, 12, 10, 9, 0, 0};
    ScriptedPrompter prompter_;
    std::optional<DocumentEditor> editor_;
};

TEST_F(DiscountModelTest, AProductDiscountStandsRightUnderItsLine) {
    open();
    add("Laptop", "1", "1000");
    add("Mouse", "2", "25");
    // 1000 + 190 VAT for the laptop and 50 + 9.50 for the mice.
    const std::string generalBefore = editor_->lines().totalText(Total::txtTotalGENERAL);
    ASSERT_EQ(generalBefore, "1249.50");

    DiscountModel discount(*editor_, prompter_);
    discount.Deschide(0);
    EXPECT_EQ(discount.lblProdusSelectat(), "(Laptop ...) ");
    EXPECT_EQ(discount.focus(), Field::txtProcent);
    discount.setScope(Scope::ProdusSelectat);
    discount.setProcent("10");
    // 10% of the selected laptop's 1000, not of the whole list.
    EXPECT_EQ(discount.txtValoare(), "100.00");
    ASSERT_TRUE(discount.Aplica().done);

    // The discount is inserted right under its product, and Mouse moves from 2 to 3.
    EXPECT_EQ(names(),
              (std::vector<std::string>{"1 Laptop", "2 Discount 10 % (Laptop)", "3 Mouse"}));
    EXPECT_EQ(editor_->lines().lines()[1],
              (DocumentLine{"2", "Discount 10 % (Laptop)", "Buc", "1.00", "-100.00", "-100.00",
                            "-19.00", "19% - Normala", "nu", false}));
    // 1249.50 - 100 - 19 VAT = 1130.50.
    EXPECT_EQ(editor_->lines().totalText(Total::txtTotalGENERAL), "1130.50");
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(DiscountModelTest, APercentageOnTheTotalIsAddedAtTheEnd) {
    struct Case {
        std::string typed;
        std::string name;
        std::string value;
    };
    for (const Case& c :
         {Case{"5", "Discount 5 %", "-12.50"},
          // A sign typed into the percentage is not the user's meaning.
          Case{"-10", "Discount 10 %", "-25.00"}, Case{"12.5", "Discount 12.5 %", "-31.25"}}) {
        SCOPED_TRACE(c.typed);
        open();
        add("Servicii", "1", "150");
        add("Piese", "4", "25", 1);
        DiscountModel discount(*editor_, prompter_);
        discount.Deschide(0);
        // Even with a row selected, the window opens on the whole-list scope.
        ASSERT_EQ(discount.scope(), Scope::TotalProduse);
        discount.setProcent(c.typed);
        ASSERT_TRUE(discount.Aplica().done);
        const DocumentLine& last = editor_->lines().lines().back();
        EXPECT_EQ(last.ProdusDenumire, c.name);
        EXPECT_EQ(last.ProdusValoareFaraTVA, c.value);
        EXPECT_EQ(last.NrCrt, "3");
    }
}

TEST_F(DiscountModelTest, TheAmountFollowsThePercentageAndTheScope) {
    open();
    add("Laptop", "1", "1000");
    add("Mouse", "2", "25");
    DiscountModel discount(*editor_, prompter_);
    // Index 1 selects Mouse.
    discount.Deschide(1);
    discount.setProcent("");
    EXPECT_EQ(discount.txtValoare(), "0.00");
    discount.setProcent("10");
    // 10% of the 1050 net of both lines; after the scope change, 10% of Mouse's 50.
    EXPECT_EQ(discount.txtValoare(), "105.00");
    discount.setScope(Scope::ProdusSelectat);
    EXPECT_EQ(discount.txtValoare(), "5.00");
    // Changing the kind of discount starts over.
    discount.setMode(Mode::ValoareFixa);
    EXPECT_EQ(discount.txtProcent(), "");
    EXPECT_EQ(discount.txtValoare(), "");
    EXPECT_TRUE(discount.valoareVisible());
    EXPECT_FALSE(discount.procentVisible());
    EXPECT_EQ(discount.focus(), Field::txtValoare);
    discount.setValoare("3");
    ASSERT_TRUE(discount.Aplica().done);
    // A fixed amount is named without a percentage and, like the other discount on a product,
    // stands under that product.
    EXPECT_EQ(names(), (std::vector<std::string>{"1 Laptop", "2 Mouse", "3 Discount (Mouse)"}));
}

TEST_F(DiscountModelTest, ANonPayersFixedDiscountCarriesNoVat) {
    setNonPayer();
    open();
    add("Carte", "2", "50");
    DiscountModel discount(*editor_, prompter_);
    discount.Deschide(0);
    EXPECT_FALSE(discount.cotaTVAVisible());
    // The caption has no "(fara TVA)" suffix here, unlike the payer case in the empty-list test.
    EXPECT_EQ(discount.optValoareFixaCaption(), " Valoare fixa ");
    discount.setMode(Mode::ValoareFixa);
    discount.setValoare("30");
    ASSERT_TRUE(discount.Aplica().done);
    // VAT "0" at "0%", and 100 - 30 = 70.00 as the grand total, so no VAT appears on either line.
    EXPECT_EQ(editor_->lines().lines().back(),
              (DocumentLine{"2", "Discount ", "Buc", "1.00", "-30.00", "-30.00", "0", "0%", "da",
                            false}));
    EXPECT_EQ(editor_->lines().totalText(Total::txtTotalGENERAL), "70.00");
}

TEST_F(DiscountModelTest, AnEmptyListOffersOnlyAFixedAmountOnTheTotal) {
    open();
    DiscountModel discount(*editor_, prompter_);
    // std::nullopt means no row is selected: only a fixed amount on the whole total is possible.
    discount.Deschide(std::nullopt);
    EXPECT_EQ(discount.mode(), Mode::ValoareFixa);
    EXPECT_FALSE(discount.procentEnabled());
    EXPECT_FALSE(discount.produsSelectatEnabled());
    EXPECT_EQ(discount.focus(), Field::txtValoare);
    // Both setters are ignored while the list is empty, as the two checks after them show.
    discount.setMode(Mode::Procent);
    discount.setScope(Scope::ProdusSelectat);
    EXPECT_EQ(discount.mode(), Mode::ValoareFixa);
    EXPECT_EQ(discount.scope(), Scope::TotalProduse);
    EXPECT_EQ(discount.optValoareFixaCaption(), " Valoare fixa (fara TVA) ");
    // The rate chosen in the window is the discount's.
    discount.selectCotaTVA(1);
    discount.setValoare("-20");
    ASSERT_TRUE(discount.Aplica().done);
    ASSERT_EQ(editor_->lines().lines().size(), 1U);
    EXPECT_EQ(editor_->lines().lines()[0].ProdusValoareFaraTVA, "-20.00");
    EXPECT_EQ(editor_->lines().lines()[0].ProdusValoareTVA, "-1.80");
    EXPECT_EQ(editor_->lines().lines()[0].ProdusCotaTVA, "9% - Redusa");
}

TEST_F(DiscountModelTest, AnEmptyBoxIsAskedFor) {
    struct Case {
        Mode mode;
        std::string text;
        std::string title;
        Field focus;
    };
    for (const Case& c : {Case{Mode::Procent, "Introduceti procentul discountului !",
                               "Procent discount", Field::txtProcent},
                          Case{Mode::ValoareFixa, "Introduceti valoarea discountului !",
                               "Valoare discount", Field::txtValoare}}) {
        SCOPED_TRACE(c.title);
        prompter_.clear();
        open();
        add("Servicii", "1", "100");
        DiscountModel discount(*editor_, prompter_);
        discount.Deschide(0);
        discount.setMode(c.mode);
        // Nothing was typed, so Aplica fails with a single prompt, returns focus to the empty box
        // and adds no line.
        const DiscountModel::Outcome outcome = discount.Aplica();
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.focus, c.focus);
        ASSERT_EQ(prompter_.shown().size(), 1U);
        EXPECT_EQ(prompter_.shown()[0].text, c.text);
        EXPECT_EQ(prompter_.shown()[0].title, c.title);
        EXPECT_EQ(editor_->lines().lines().size(), 1U);
    }
}

// A percentage is a number above 0 and at most 100, a fixed amount a number above 0 whose
// price ("-" and the amount) fits the price box whole; anything else would add a discount of
// another amount than the one typed ("12,5" as 12, "abc" as 0, a cut price ten times smaller).
TEST_F(DiscountModelTest, OnlyANumberOfTheRightSizeBecomesADiscount) {
    struct Case {
        Mode mode;
        std::string typed;
        // The discount line's value; nullptr when the discount is refused.
        const char* value;
    };
    // 14 digits still fit the price box with their "-", and one more digit is refused. 100 is the
    // largest percentage accepted, so 100.01 is refused. A leading "-" is dropped in both modes.
    const Case cases[] = {
        {Mode::Procent, "10", "-10.00"},
        {Mode::Procent, "-10", "-10.00"},
        {Mode::Procent, "100", "-100.00"},
        {Mode::Procent, "0.5", "-0.50"},
        {Mode::Procent, "0", nullptr},
        {Mode::Procent, "100.01", nullptr},
        {Mode::Procent, "150", nullptr},
        {Mode::Procent, "12,5", nullptr},
        {Mode::Procent, "1e1", nullptr},
        {Mode::Procent, "abc", nullptr},
        {Mode::Procent, ".", nullptr},
        {Mode::ValoareFixa, "30", "-30.00"},
        {Mode::ValoareFixa, "-30", "-30.00"},
        {Mode::ValoareFixa, "12345678901234", "-12345678901234.00"},
        {Mode::ValoareFixa, "123456789012345", nullptr},
        {Mode::ValoareFixa, "0", nullptr},
        {Mode::ValoareFixa, "0.00", nullptr},
        {Mode::ValoareFixa, "12,5", nullptr},
        {Mode::ValoareFixa, "3abc", nullptr},
        {Mode::ValoareFixa, "-", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter_.clear();
        open();
        add("Servicii", "1", "100");
        DiscountModel discount(*editor_, prompter_);
        discount.Deschide(0);
        discount.setMode(c.mode);
        if (c.mode == Mode::Procent) {
            discount.setProcent(c.typed);
        } else {
            discount.setValoare(c.typed);
        }
        const DiscountModel::Outcome outcome = discount.Aplica();
        EXPECT_EQ(outcome.done, c.value != nullptr);
        if (c.value != nullptr) {
            ASSERT_EQ(editor_->lines().lines().size(), 2U);
            EXPECT_EQ(editor_->lines().lines()[1].ProdusValoareFaraTVA, c.value);
            EXPECT_TRUE(prompter_.shown().empty());
            // An accepted discount has no prompt to check, so the refusal checks below are
            // skipped.
            continue;
        }
        EXPECT_EQ(editor_->lines().lines().size(), 1U);
        ASSERT_EQ(prompter_.shown().size(), 1U);
        const bool percent = c.mode == Mode::Procent;
        EXPECT_EQ(prompter_.shown()[0].title, percent ? "Procent discount" : "Valoare discount");
        // The prompt quotes the typed text exactly, so the user sees which entry was rejected.
        EXPECT_NE(prompter_.shown()[0].text.find('"' + c.typed + '"'), std::string::npos)
            << prompter_.shown()[0].text;
        EXPECT_EQ(outcome.focus, percent ? Field::txtProcent : Field::txtValoare);
    }
}

TEST_F(DiscountModelTest, ADiscountNeverEntersTheProductNomenclator) {
    open();
    // With products kept switched on, the typed product enters the nomenclator but its discount
    // line must not.
    editor_->parties().setProductsKept(true);
    add("Consultanta", "1", "200");
    DiscountModel discount(*editor_, prompter_);
    discount.Deschide(0);
    discount.setScope(Scope::ProdusSelectat);
    discount.setProcent("10");
    ASSERT_TRUE(discount.Aplica().done);
    EXPECT_TRUE(editor_->parties().product().kept());

    editor_->parties().client().setName("Agro Nord SRL");
    prompter_.answerYes();
    ASSERT_TRUE(editor_->cmdInregistrare_Click().done);
    EXPECT_EQ(Rows::select(*db_, "SELECT DenumireProdus FROM tblNomenclator ORDER BY ID"),
              (std::vector<Rows::Row>{{"Consultanta"}}));
    // The discount line is still stored with the document, in tblProduse.
    EXPECT_EQ(Rows::select(*db_, "SELECT ProdusDenumire FROM tblProduse ORDER BY ID"),
              (std::vector<Rows::Row>{{"Consultanta"}, {"Discount 10 % (Consultanta)"}}));
}

TEST_F(DiscountModelTest, ALongNameIsShortenedInTheLabelOnly) {
    open();
    const std::string name = "Abonament anual de mentenanta software contabil";
    add(name, "1", "100");
    DiscountModel discount(*editor_, prompter_);
    discount.Deschide(0);
    // Only the label is cut, to a leading part of the name followed by " ..."; the discount line
    // below keeps the full name.
    EXPECT_EQ(discount.lblProdusSelectat(), "(Abonament anual de mentenanta ...) ");
    discount.setScope(Scope::ProdusSelectat);
    discount.setProcent("1");
    ASSERT_TRUE(discount.Aplica().done);
    EXPECT_EQ(editor_->lines().lines()[1].ProdusDenumire, "Discount 1 % (" + name + ")");
}

TEST_F(DiscountModelTest, ARefusedDiscountMovesNoLine) {
    open();
    // The list is filled to kMaxPrintedRows, so a discount line would go past the printable
    // maximum. Aplica must refuse before inserting anything or renumbering the lines after the
    // selected one.
    for (int i = 0; i < LinesModel::kMaxPrintedRows; ++i) add("P" + std::to_string(i), "1", "1");
    const std::vector<std::string> before = names();
    DiscountModel discount(*editor_, prompter_);
    discount.Deschide(0);
    discount.setScope(Scope::ProdusSelectat);
    discount.setProcent("10");
    EXPECT_FALSE(discount.Aplica().done);
    EXPECT_EQ(names(), before);
    ASSERT_EQ(prompter_.shown().size(), 1U);
    EXPECT_EQ(prompter_.shown()[0].title, "Numar maxim de articole !");
}

}  // namespace
}  // namespace quorint::test
