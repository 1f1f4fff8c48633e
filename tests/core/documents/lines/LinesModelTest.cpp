/*
 * Exercises LinesModel, the entry row and line list of a document, against a company database with
 * three VAT rates in a known order. Each test opens a fresh model, types lines through add() and
 * checks the stored DocumentLine cells and the three totals. It also checks the message and focus
 * of refused additions, and the choices and number patterns kept in tblSetari between models.
 * ScriptedPrompter supplies Yes/No answers for removals and records the messages. Further cases
 * cover VAT modes, the 23-row limit, hand-corrected totals, the numeric key filter and text length
 * limits.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/SetariStore.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/lines/LineColumns.h"
#include "core/documents/lines/LinesModel.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

using Field = LinesModel::Field;
using Total = LinesModel::Total;

// Positions of the fixture's rates in cboCotaTVA; position 2 is the 0% "TVA inclus" rate.
constexpr std::size_t kNormala = 0;
constexpr std::size_t kRedusa = 1;

class LinesModelTest : public ::testing::Test {
  protected:
    LinesModelTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
        VatRateStore rates(*db_);
        // Only these rates, in this order, whatever a new company starts with.
        rates.replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "TVA inclus", .ValoareCotaTVA = 0, .CotaTVADefault = "x"},
        });
    }

    void setNonPayer() {
        SupplierStore suppliers(*db_);
        SupplierRow supplier = suppliers.load();
        supplier.FurnizorPlatitorTVA = true;
        suppliers.save(supplier);
    }

    // Sets the pattern used for prices, values and totals; a model that is already open applies it
    // at its next addition.
    void setValuePattern(const std::string& pattern) {
        SetariStore settings(*db_);
        SetariRow row = settings.load();
        row.FormatareZecimale_Valori = pattern;
        settings.save(row);
    }

    // Replaces any previous model, so each call starts from what the database holds, including
    // choices stored by the model before.
    LinesModel& open() {
        model_.emplace(*db_, prompter_);
        model_->Deschide();
        return *model_;
    }

    // Types a line into the entry row and adds it.
    LinesModel::Outcome add(const std::string& name, const std::string& quantity,
                            const std::string& price, std::optional<std::size_t> rate = kNormala,
                            bool includesVat = false) {
        model_->setProdus(name);
        model_->setUM("buc");
        model_->setCantitate(quantity);
        model_->setPretUM(price);
        // Set on every call, so the argument overrides an include-VAT choice restored from
        // settings.
        model_->setPretIncTVA(includesVat);
        // Without a rate the selection stays as Deschide restored it, possibly none.
        if (rate) model_->selectCotaTVA(*rate);
        return model_->Adauga();
    }

    // In the order: without VAT, VAT, general.
    std::vector<std::string> totals() const {
        return {model_->totalText(Total::txtTotalValoare), model_->totalText(Total::txtTotalTVA),
                model_->totalText(Total::txtTotalGENERAL)};
    }

    TempDir dir_;
    std::optional<Database> db_;
    ScriptedPrompter prompter_;
    // Optional, so open() can build it after the fixture and rebuild it within a test.
    std::optional<LinesModel> model_;
};

TEST_F(LinesModelTest, OpeningOffersTheRatesInTableOrderAndEmptyTotals) {
    LinesModel& model = open();
    EXPECT_TRUE(model.platitorTVA());
    EXPECT_EQ(model.lblValoare(), "Valoare fara TVA");
    EXPECT_EQ(model.cboCotaTVA(),
              (std::vector<std::string>{"19% - Normala", "9% - Redusa", "0% - TVA inclus"}));
    // Nothing is preselected on a new company, so adding a line without choosing a rate is
    // refused.
    EXPECT_EQ(model.cotaTVAIndex(), std::nullopt);
    EXPECT_FALSE(model.pretIncTVA());
    EXPECT_EQ(totals(), (std::vector<std::string>{"0.00", "0.00", "0.00"}));
    EXPECT_FALSE(model.lblCotaTVA_AntetVisible());
    EXPECT_TRUE(model.currencyChoiceEnabled());
}

TEST_F(LinesModelTest, RateAndIncludeVatChoicesAreRememberedForTheNextEditor) {
    open().selectCotaTVA(kRedusa);
    model_->setPretIncTVA(true);
    // -1 is how tblSetari stores the true include-VAT flag.
    const std::vector<Rows::Row> stored{{"-1", "9% - Redusa"}};
    EXPECT_EQ(Rows::select(*db_, "SELECT PretUnitarIncExcTVA, DenumireSelectieTVA FROM tblSetari"),
              stored);

    LinesModel& next = open();
    EXPECT_EQ(next.cotaTVAIndex(), kRedusa);
    EXPECT_TRUE(next.pretIncTVA());
    // An index past the three rates is ignored and the selection stays.
    next.selectCotaTVA(7);
    EXPECT_EQ(next.cotaTVAIndex(), kRedusa);
}

TEST_F(LinesModelTest, RateChosenByItsText) {
    LinesModel& model = open();
    EXPECT_TRUE(model.selectCotaTVA("9% - Redusa"));
    EXPECT_EQ(model.cotaTVAIndex(), kRedusa);
    // Matching is exact and case-sensitive; a failed match keeps the previous choice.
    for (const char* absent : {"9% - redusa", "9%", "", "21% - Normala"}) {
        EXPECT_FALSE(model.selectCotaTVA(absent)) << absent;
        EXPECT_EQ(model.cotaTVAIndex(), kRedusa) << absent;
    }
    EXPECT_TRUE(model.selectCotaTVA(std::string("0% - TVA inclus")));
    EXPECT_EQ(model.cotaTVAIndex(), 2U);
}

TEST_F(LinesModelTest, EntryRowRecomputesOnEveryChange) {
    LinesModel& model = open();
    // 3 x 10 = 30.00 with a VAT of 0.00 while no rate is chosen. At 9% the VAT is 2.70, and with
    // VAT included the 30 splits into 27.52 and 2.48.
    model.setCantitate("3");
    model.setPretUM("10");
    EXPECT_EQ(model.txtValoare(), "30.00");
    EXPECT_EQ(model.txtValoareTVA(), "0.00");
    model.selectCotaTVA(kRedusa);
    EXPECT_EQ(model.txtValoareTVA(), "2.70");
    model.setPretIncTVA(true);
    EXPECT_EQ(model.txtValoare(), "27.52");
    EXPECT_EQ(model.txtValoareTVA(), "2.48");
    model.setCantitate("");
    EXPECT_EQ(model.txtValoare(), "0.00");
    // No amount holds this product: the boxes stay empty rather than wrong.
    model.setCantitate("999999999999999");
    // The price box keeps 15 characters, and the square of 999999999999999 fits no amount.
    model.setPretUM("9999999999999999999");
    EXPECT_EQ(model.txtPretUM(), "999999999999999");
    EXPECT_EQ(model.txtValoare(), "");
    EXPECT_EQ(model.txtValoareTVA(), "");
}

TEST_F(LinesModelTest, AddingChecksInOrderAndKeepsTheEntryRowOnRefusal) {
    struct Case {
        const char* name;
        const char* quantity;
        const char* price;
        std::optional<std::size_t> rate;
        const char* message;
        const char* title;
        Field focus;
    };
    // The cases follow the order of the checks: name (spaces alone count as empty), then empty
    // quantity, then zero quantity (a lone "-" and "0.000" count as zero). Next come quantity
    // decimals against the quantity pattern, price decimals against the value pattern, empty price
    // and rate. The first failing check decides, so "0" with an empty price reports the zero
    // quantity.
    const Case cases[] = {
        {"", "", "", std::nullopt, "Introduceti denumirea produsului/serviciului !",
         "Denumire produs", Field::cboProdus},
        {"   ", "1", "1", kNormala, "Introduceti denumirea produsului/serviciului !",
         "Denumire produs", Field::cboProdus},
        {"Pix", "", "", std::nullopt, "Introduceti cantitatea !", "Cantitate", Field::txtCantitate},
        {"Pix", "0", "", std::nullopt, "Cantitatea nu poate fi zero !", "Cantitate",
         Field::txtCantitate},
        {"Pix", "-", "5", kNormala, "Cantitatea nu poate fi zero !", "Cantitate",
         Field::txtCantitate},
        {"Pix", "0.000", "5", kNormala, "Cantitatea nu poate fi zero !", "Cantitate",
         Field::txtCantitate},
        // Stored and printed with the patterns' two decimals, the line would read shorter than
        // the value computed from it.
        {"Pix", "0.001", "5", kNormala,
         "Cantitatea 0.001 are mai multe zecimale decat formatul cantitatilor (0.00). Numarul "
         "de zecimale se alege in Configurare, la \"Zecimale\".",
         "Cantitate", Field::txtCantitate},
        {"Pix", "3", "10.0067", kNormala,
         "Pretul unitar 10.0067 are mai multe zecimale decat formatul valorilor (0.00). "
         "Numarul de zecimale se alege in Configurare, la \"Zecimale\".",
         "Pret UM", Field::txtPretUM},
        {"Pix", "2", "", std::nullopt, "Introduceti pretul unitar !", "Pret UM", Field::txtPretUM},
        {"Pix", "2", "5", std::nullopt, "Selectati cota TVA !", "Cota TVA", Field::cboCotaTVA},
    };
    for (const Case& c : cases) {
        // Forgets the rate remembered by earlier cases, so each reopened model has none selected.
        SetariStore settings(*db_);
        SetariRow row = settings.load();
        row.DenumireSelectieTVA.clear();
        settings.save(row);
        open();
        // Clears messages from earlier cases, so exactly one is counted.
        prompter_.clear();
        const LinesModel::Outcome outcome = add(c.name, c.quantity, c.price, c.rate);
        EXPECT_FALSE(outcome.done) << c.message;
        EXPECT_EQ(outcome.focus, c.focus) << c.message;
        ASSERT_EQ(prompter_.shown().size(), 1U) << c.message;
        EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Information);
        EXPECT_EQ(prompter_.shown()[0].text, c.message);
        EXPECT_EQ(prompter_.shown()[0].title, c.title);
        // A refusal adds nothing and leaves the typed texts in the entry row.
        EXPECT_TRUE(model_->lines().empty());
        EXPECT_EQ(model_->cboProdus(), c.name);
        EXPECT_EQ(model_->txtCantitate(), c.quantity);
    }
}

TEST_F(LinesModelTest, NumbersLongerThanTheirPatternsAreRefusedAndTheirPatternsAllowThem) {
    SetariStore settings(*db_);
    SetariRow row = settings.load();
    row.FormatareZecimale_Cantitate = "0.0";
    settings.save(row);
    LinesModel& model = open();
    // 0.04 would print and store as 0.0 beside a value of 0.40, 0.05 as 0.1 beside 0.50.
    for (const char* quantity : {"0.04", "0.05"}) {
        prompter_.clear();
        const LinesModel::Outcome outcome = add("Sare", quantity, "10");
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.focus, Field::txtCantitate);
        EXPECT_EQ(prompter_.messages(),
                  std::vector<std::string>{"Cantitatea " + std::string(quantity) +
                                           " are mai multe zecimale decat formatul cantitatilor "
                                           "(0.0). Numarul de zecimale se alege in Configurare, "
                                           "la \"Zecimale\"."});
    }
    EXPECT_TRUE(model.lines().empty());
    // 0.5 fits one decimal: 0.5 x 10 = 5.00, and the quantity is stored as typed.
    ASSERT_TRUE(add("Sare", "0.5", "10").done);
    EXPECT_EQ(model.lines()[0].ProdusCantitate, "0.5");
    EXPECT_EQ(model.lines()[0].ProdusValoareFaraTVA, "5.00");

    // Once the pattern allows them, the decimals typed are the ones stored.
    row.FormatareZecimale_Cantitate = "0.000";
    settings.save(row);
    LinesModel& longer = open();
    ASSERT_TRUE(add("Surub", "1.234", "10").done);
    EXPECT_EQ(longer.lines()[0].ProdusCantitate, "1.234");
    // The price is written with the value pattern, so 10 becomes 10.00; 1.234 x 10 = 12.34.
    EXPECT_EQ(longer.lines()[0].ProdusPretUnitar, "10.00");
    EXPECT_EQ(longer.lines()[0].ProdusValoareFaraTVA, "12.34");
}

TEST_F(LinesModelTest, AddedLineCarriesItsCellsAndTheEntryRowClears) {
    LinesModel& model = open();
    // 3 x 10.01 = 30.03. The VAT 30.03 x 0.19 = 5.7057 gives 5.71, for a total of 35.74. The
    // quantity is written with the default two-decimal pattern as 3.00.
    const LinesModel::Outcome outcome = add("Consultanta", "3", "10.01", kNormala);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.focus, Field::cboProdus);
    ASSERT_EQ(model.lines().size(), 1U);
    EXPECT_EQ(model.lines()[0], (DocumentLine{"1", "Consultanta", "buc", "3.00", "10.01", "30.03",
                                              "5.71", "19% - Normala", "nu"}));
    EXPECT_EQ(totals(), (std::vector<std::string>{"30.03", "5.71", "35.74"}));
    EXPECT_EQ(model.cboProdus(), "");
    EXPECT_EQ(model.txtUM(), "");
    EXPECT_EQ(model.txtCantitate(), "");
    EXPECT_EQ(model.txtPretUM(), "");
    // The rate stays selected for the next line while the other boxes clear.
    EXPECT_EQ(model.cotaTVAIndex(), kNormala);
    // Once a line exists the currency can no longer be switched.
    EXPECT_FALSE(model.currencyChoiceEnabled());
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(LinesModelTest, PricesWithAndWithoutVatTotalToTheLastBan) {
    struct Case {
        const char* quantity;
        const char* price;
        std::size_t rate;
        bool includesVat;
    };
    const Case lines[] = {
        {"1", "119", kNormala, true},   // 100.00 + 19.00
        {"3", "10", kRedusa, true},     // 27.52 + 2.48
        {"1", "0.13", kNormala, false}  // 0.13 + 0.02
    };
    LinesModel& model = open();
    for (const Case& c : lines)
        ASSERT_TRUE(add("P", c.quantity, c.price, c.rate, c.includesVat).done);
    // Lines with VAT included store the price without VAT: 100.00 / 1 = 100.00, and 27.52 / 3 =
    // 9.1733 gives 9.17, still marked "da". Totals: 100.00 + 27.52 + 0.13 = 127.65 and 19.00 +
    // 2.48 + 0.02 = 21.50.
    EXPECT_EQ(model.lines()[0].ProdusPretUnitar, "100.00");
    EXPECT_EQ(model.lines()[1].ProdusPretUnitar, "9.17");
    EXPECT_EQ(model.lines()[1].ProdusPretUnitarIncExcTVA, "da");
    EXPECT_EQ(model.lines()[2].ProdusValoareFaraTVA, "0.13");
    EXPECT_EQ(model.lines()[2].ProdusValoareTVA, "0.02");
    EXPECT_EQ(totals(), (std::vector<std::string>{"127.65", "21.50", "149.15"}));
}

TEST_F(LinesModelTest, ValuePatternRoundsTheCellsBeforeTheyAreAdded) {
    setValuePattern("0");
    LinesModel& model = open();
    ASSERT_TRUE(add("A", "3", "10").done);
    ASSERT_TRUE(add("B", "3", "10").done);
    // With pattern "0", 30 x 0.19 = 5.7 rounds to 6 before the line is stored. The totals are
    // therefore 60, 12 and 72, not a rounded 11.4 of VAT.
    EXPECT_EQ(model.lines()[0].ProdusValoareFaraTVA, "30");
    EXPECT_EQ(model.lines()[0].ProdusValoareTVA, "6");
    EXPECT_EQ(model.lines()[0].ProdusPretUnitar, "10");
    EXPECT_EQ(totals(), (std::vector<std::string>{"60", "12", "72"}));
}

TEST_F(LinesModelTest, PatternChangedInTheConfigurationTakesEffectAtTheNextChange) {
    LinesModel& model = open();
    ASSERT_TRUE(add("A", "3", "10.01").done);
    setValuePattern("0.000");
    // The open model has not reformatted yet.
    EXPECT_EQ(model.lines()[0].ProdusValoareFaraTVA, "30.03");
    ASSERT_TRUE(add("B", "1", "1.234").done);
    // Cells are re-formatted from their texts as they stand.
    EXPECT_EQ(model.lines()[0].ProdusPretUnitar, "10.010");
    // B is computed at two decimals, 1 x 1.234 giving 1.23, and only then written as 1.230.
    // Totals: 30.03 + 1.23 = 31.26, and VAT 5.71 + 0.23 = 5.94.
    EXPECT_EQ(model.lines()[0].ProdusValoareFaraTVA, "30.030");
    EXPECT_EQ(model.lines()[1].ProdusValoareFaraTVA, "1.230");
    EXPECT_EQ(model.valuePattern(), "0.000");
    EXPECT_EQ(totals(), (std::vector<std::string>{"31.260", "5.940", "37.200"}));
}

TEST_F(LinesModelTest, VatModeFollowsTheRatesOfTheLines) {
    LinesModel& model = open();
    ASSERT_TRUE(add("A", "1", "100", kNormala).done);
    ASSERT_TRUE(add("B", "1", "50", kNormala).done);
    EXPECT_EQ(model.vatMode(), VatMode::SingleRate);
    EXPECT_TRUE(model.lblCotaTVA_AntetVisible());
    EXPECT_EQ(model.lblCotaTVA_Antet(), "Cota TVA: 19% - Normala");
    EXPECT_EQ(model.cotaTVADocument(), "19% - Normala");
    // Column 7 of the grid has width 0 while one rate applies; it widens once the rates differ.
    EXPECT_EQ(LineColumns::widths(model.vatMode())[7], 0);

    ASSERT_TRUE(add("C", "1", "10", kRedusa).done);
    EXPECT_EQ(model.vatMode(), VatMode::MultipleRates);
    EXPECT_EQ(model.lblCotaTVA_Antet(), "Cota TVA: Multipla");
    EXPECT_EQ(model.cotaTVADocument(), "Multipla");
    EXPECT_EQ(LineColumns::widths(model.vatMode())[7], 700);
    // 100 + 50 + 10 = 160.00, and 19.00 + 9.50 + 0.90 = 29.40.
    EXPECT_EQ(totals(), (std::vector<std::string>{"160.00", "29.40", "189.40"}));

    prompter_.answerYes();
    ASSERT_TRUE(model.Sterge(2));
    EXPECT_EQ(model.vatMode(), VatMode::SingleRate);
    EXPECT_EQ(model.lblCotaTVA_Antet(), "Cota TVA: 19% - Normala");

    // Two Yes answers are queued for two removals; removing index 0 twice empties the list.
    prompter_.answerYes(2);
    ASSERT_TRUE(model.Sterge(0));
    ASSERT_TRUE(model.Sterge(0));
    EXPECT_FALSE(model.lblCotaTVA_AntetVisible());
    EXPECT_EQ(totals(), (std::vector<std::string>{"0.00", "0.00", "0.00"}));
}

TEST_F(LinesModelTest, NonPayerLinesCarryNoVat) {
    setNonPayer();
    LinesModel& model = open();
    EXPECT_FALSE(model.platitorTVA());
    EXPECT_EQ(model.lblValoare(), "Valoare");
    EXPECT_EQ(model.vatMode(), VatMode::NonPayer);
    EXPECT_EQ(model.lblCotaTVA_Antet(), "Neplatitor TVA");
    EXPECT_TRUE(model.lblCotaTVA_AntetVisible());

    // No rate is asked for, and an include-VAT choice left from before changes nothing.
    ASSERT_TRUE(add("Carte", "3", "10.01", std::nullopt, true).done);
    ASSERT_TRUE(add("Caiet", "2", "4.5", std::nullopt, false).done);
    EXPECT_EQ(model.lines()[0],
              (DocumentLine{"1", "Carte", "buc", "3.00", "10.01", "30.03", "0", "0%", "da"}));
    EXPECT_EQ(model.lines()[1].ProdusValoareTVA, "0");
    // 3 x 10.01 = 30.03 plus 2 x 4.5 = 9.00 gives 39.03, with no VAT added.
    EXPECT_EQ(model.totalText(Total::txtTotalGENERAL), "39.03");
    EXPECT_EQ(model.cotaTVADocument(), "0");
    // Column 6 has width 0 for a non-payer.
    EXPECT_EQ(LineColumns::widths(model.vatMode())[6], 0);
    EXPECT_EQ(LineColumns::widths(model.vatMode())[1], 7935);
}

TEST_F(LinesModelTest, DiscountLineLowersEveryTotal) {
    LinesModel& model = open();
    ASSERT_TRUE(add("Marfa", "10", "20").done);
    ASSERT_TRUE(add("Discount", "1", "-20").done);
    EXPECT_EQ(model.lines()[1].ProdusValoareFaraTVA, "-20.00");
    EXPECT_EQ(model.lines()[1].ProdusValoareTVA, "-3.80");
    // 200.00 - 20.00 = 180.00, and VAT 38.00 - 3.80 = 34.20, for 214.20 overall.
    EXPECT_EQ(totals(), (std::vector<std::string>{"180.00", "34.20", "214.20"}));
}

TEST_F(LinesModelTest, TwentyThreePrintedRowsEndTheDocument) {
    const std::string fiveRows = "unu\ndoi\ntrei\npatru\ncinci";
    const std::string longName(400, 'W');
    struct Case {
        std::vector<std::string> names;
        bool nextAccepted;
    };
    // The limit is 23 printed rows. 22 one-row names leave room for "Ultimul", and 23 do not. Four
    // five-row names plus two make 22 rows, so one more fits. A five-row name added last is
    // accepted past 23, and after it nothing fits. A single long name still leaves room.
    const Case cases[] = {
        {std::vector<std::string>(22, "Pix"), true},
        {std::vector<std::string>(23, "Pix"), false},
        // A name of many rows counts every row; the one added last may be long.
        {{fiveRows, fiveRows, fiveRows, fiveRows, "Pix", "Pix"}, true},
        {{fiveRows, fiveRows, fiveRows, fiveRows, "Pix", "Pix", fiveRows}, false},
        {{longName}, true},
    };
    for (const Case& c : cases) {
        LinesModel& model = open();
        for (const std::string& name : c.names) ASSERT_TRUE(add(name, "1", "1").done);
        prompter_.clear();
        const LinesModel::Outcome outcome = add("Ultimul", "1", "1");
        EXPECT_EQ(outcome.done, c.nextAccepted) << c.names.size();
        EXPECT_EQ(model.lines().size(), c.names.size() + (c.nextAccepted ? 1 : 0));
        // A refusal keeps the typed name in the entry row.
        if (!c.nextAccepted) {
            ASSERT_EQ(prompter_.messages().size(), 1U);
            EXPECT_EQ(prompter_.messages()[0],
                      "Ati introdus numarul maxim de articole, trebuie sa generati un alt "
                      "document !");
            EXPECT_EQ(prompter_.shown()[0].title, "Numar maxim de articole !");
            EXPECT_EQ(model.cboProdus(), "Ultimul");
        }
    }
}

TEST_F(LinesModelTest, RemovingAsksAndRenumbers) {
    LinesModel& model = open();
    ASSERT_TRUE(add("A", "1", "10").done);
    ASSERT_TRUE(add("B \"mare\"", "1", "20").done);
    ASSERT_TRUE(add("C", "1", "30").done);

    prompter_.answerNo();
    // No keeps the line.
    EXPECT_FALSE(model.Sterge(1));
    EXPECT_EQ(model.lines().size(), 3U);
    prompter_.answerYes();
    EXPECT_TRUE(model.Sterge(1));
    ASSERT_EQ(prompter_.shown().size(), 2U);
    // The stored name is quoted as it stands, with its inner quotes left as they are.
    EXPECT_EQ(prompter_.shown()[1].text, "Stergeti \"B \"mare\"\" ?");
    EXPECT_EQ(prompter_.shown()[1].title, "Stergere produs");
    EXPECT_EQ(prompter_.shown()[1].icon, MessageIcon::Question);
    EXPECT_TRUE(prompter_.shown()[1].question);

    ASSERT_EQ(model.lines().size(), 2U);
    EXPECT_EQ(model.lines()[1].ProdusDenumire, "C");
    // Lines after the removed one are renumbered; the totals fall to 10 + 30 = 40.00 with 7.60
    // VAT.
    EXPECT_EQ(model.lines()[1].NrCrt, "2");
    EXPECT_EQ(totals(), (std::vector<std::string>{"40.00", "7.60", "47.60"}));
    // After the removal index 2 is past the end, so nothing is removed.
    EXPECT_FALSE(model.Sterge(2));
}

TEST_F(LinesModelTest, HandCorrectedTotalStandsUntilTheNextTotalsRun) {
    LinesModel& model = open();
    // With no lines there is nothing to correct.
    EXPECT_FALSE(model.beginCorrection(Total::txtTotalTVA));
    EXPECT_FALSE(model.totalsCorrectable());
    ASSERT_TRUE(add("A", "3", "10.01").done);

    // Keys reach a total only after beginCorrection.
    EXPECT_FALSE(model.acceptsKey(LinesModel::NumericBox::txtTotalTVA, U'1', 0));
    ASSERT_TRUE(model.beginCorrection(Total::txtTotalTVA));
    EXPECT_TRUE(model.acceptsKey(LinesModel::NumericBox::txtTotalTVA, U'1', 4));
    // A point is refused at the end of "5.71", which already holds one; the general total is not
    // open for correction.
    EXPECT_FALSE(model.acceptsKey(LinesModel::NumericBox::txtTotalTVA, U'.', 4));
    EXPECT_FALSE(model.acceptsKey(LinesModel::NumericBox::txtTotalGENERAL, U'1', 0));
    // While typed, a lone sign or point is a number on its way.
    for (const char* typing : {"", "-", ".", "5.", "5.7", "5.72"}) {
        model.setTotalText(Total::txtTotalTVA, typing);
    }
    // Ending the correction keeps 5.72 without any message.
    model.endCorrection();
    EXPECT_TRUE(prompter_.shown().empty());
    // Not propagated: the general total keeps its computed text.
    EXPECT_EQ(totals(), (std::vector<std::string>{"30.03", "5.72", "35.74"}));

    // A read-only total ignores text it is sent.
    model.setTotalText(Total::txtTotalGENERAL, "1");
    EXPECT_EQ(model.totalText(Total::txtTotalGENERAL), "35.74");

    // The next addition recomputes every total from the lines, dropping the correction: 30.03 +
    // 1.00 = 31.03, 5.71 + 0.19 = 5.90, and 36.93.
    ASSERT_TRUE(add("B", "1", "1").done);
    EXPECT_EQ(totals(), (std::vector<std::string>{"31.03", "5.90", "36.93"}));
}

TEST_F(LinesModelTest, CorrectionThatIsNotANumberPutsTheTotalsBack) {
    LinesModel& model = open();
    ASSERT_TRUE(add("A", "1", "100").done);
    ASSERT_TRUE(model.beginCorrection(Total::txtTotalValoare));
    model.setTotalText(Total::txtTotalValoare, "99.5");
    ASSERT_TRUE(model.beginCorrection(Total::txtTotalGENERAL));
    for (const char* text : {"12a", "1-2", "1.2.3", "1e5"}) {
        prompter_.clear();
        // Each invalid text shows the error and puts all three totals back to their computed
        // values, undoing the 99.5 typed into the value total; the general total stays the one
        // being corrected.
        model.setTotalText(Total::txtTotalGENERAL, text);
        EXPECT_EQ(totals(), (std::vector<std::string>{"100.00", "19.00", "119.00"})) << text;
        ASSERT_EQ(prompter_.shown().size(), 1U);
        EXPECT_EQ(prompter_.shown()[0].text, "Introduceti numere valide !");
        EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Error);
        EXPECT_EQ(prompter_.shown()[0].title, "Quorint");
    }
    EXPECT_EQ(model.correcting(), Total::txtTotalGENERAL);
}

TEST_F(LinesModelTest, NumberBoxesTakeKeysThroughTheNumericFilter) {
    LinesModel& model = open();
    std::string typed;
    // Each key goes into the box only when the filter allows it at that position: the comma and
    // the second point are dropped, leaving "-125.0".
    for (const char key : std::string("-12,5.0.")) {
        if (model.acceptsKey(LinesModel::NumericBox::txtPretUM, static_cast<char32_t>(key),
                             typed.size())) {
            typed += key;
            model.setPretUM(typed);
        }
    }
    EXPECT_EQ(model.txtPretUM(), "-125.0");
    EXPECT_FALSE(model.acceptsKey(LinesModel::NumericBox::txtCantitate, U'a', 0));
    EXPECT_TRUE(model.acceptsKey(LinesModel::NumericBox::txtCantitate, U'-', 0));
}

TEST_F(LinesModelTest, LongTextsAreCutToTheirBoxes) {
    LinesModel& model = open();
    std::string name;
    // 230 two-byte characters: the name keeps 224 characters, 448 bytes, and setProdus returns
    // true because it cut.
    for (int i = 0; i < 230; ++i) name += "ș";
    EXPECT_TRUE(model.setProdus(name));
    EXPECT_EQ(model.cboProdus().size(), 224U * 2);
    EXPECT_FALSE(model.setProdus("Pix"));
    // The unit box keeps 7 characters.
    model.setUM("bucati mari");
    EXPECT_EQ(model.txtUM(), "bucati ");
}

TEST_F(LinesModelTest, LinesBeyondAnAmountAreRefused) {
    LinesModel& model = open();
    ASSERT_TRUE(add("A", "999999999999999", "99999").done);
    prompter_.clear();
    // Each line fits an amount; their sum would not.
    const LinesModel::Outcome outcome = add("B", "999999999999999", "99999");
    EXPECT_FALSE(outcome.done);
    // Refused as invalid numbers with focus on the quantity, keeping the first line and the typed
    // name.
    EXPECT_EQ(outcome.focus, Field::txtCantitate);
    EXPECT_EQ(prompter_.messages(), (std::vector<std::string>{"Introduceti numere valide !"}));
    EXPECT_EQ(model.lines().size(), 1U);
    EXPECT_EQ(model.cboProdus(), "B");
}

TEST_F(LinesModelTest, LineMenuOffersEditingOnlyWithLines) {
    LinesModel& model = open();
    EXPECT_EQ(model.lineMenu(), std::vector<std::string_view>{"Aplica discount"});
    ASSERT_TRUE(add("A", "1", "1").done);
    // The edit and remove entries, with a blank separator, appear once a line exists.
    EXPECT_EQ(model.lineMenu(),
              (std::vector<std::string_view>{"Modifica", "Sterge", "", "Aplica discount"}));
}

}  // namespace
}  // namespace quorint::test
