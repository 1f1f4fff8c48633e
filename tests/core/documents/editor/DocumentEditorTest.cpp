/*
 * Drives DocumentEditor end to end against a real company database in a temporary directory, with
 * a fixed clock and a ScriptedPrompter that takes queued Yes/No answers and records the messages
 * shown. The fixture stores two VAT rates and an active invoice series. Each test can then open an
 * invoice and type into the parties, registration and lines models reached through the editor. It
 * then checks the prompts, the state left behind and the rows written to tblDocumente. Currency
 * tests attach a CurrencyModel fed by a ScriptedRateSource, and the last two tests check IdleWatch
 * alone by advancing the clock by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "../currency/ScriptedRateSource.h"
#include "FixedClock.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/SetariStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/currency/CompanyRateOptions.h"
#include "core/documents/currency/CurrencyModel.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/documents/editor/IdleWatch.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/nomenclators/ProductStore.h"

namespace quorint::test {
namespace {

using Entry = DocumentEditor::EntryPoint;

// gtest builds a new fixture object for each test, so each test gets its own database file;
// editors and currency models are built inside the test bodies after this setup is stored.
class DocumentEditorTest : public ::testing::Test {
  protected:
    DocumentEditorTest() {
        // The company file has to exist before it can be opened, so db_ is an optional filled by
        // emplace in the body instead of being set in the initializer list.
        CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma SRL", "RO1", {});
        db_.emplace(Database::open(file(), "pw"));
        VatRateStore rates(*db_);
        // Only these rates, in this order, whatever a new company starts with.
        rates.replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
        });
        // Only a Factura series exists, with first and current number both 100. Mnu_factura
        // therefore opens numbered "100", while Mnu_factura_proforma finds no series at all.
        DocumentSeriesStore(*db_).add({.FurnizorTipDocument = "Factura",
                                       .FurnizorSerieDocument = "A",
                                       .FurnizorPrimulNrDocument = 100,
                                       .FurnizorNrCurentDocument = 100,
                                       .FurnizorSerieActiva = "activ"});
        // Read, changed and written back, so the other stored switches keep their values.
        auto switches = SetariStore(*db_).loadAutoUpdateSwitches();
        switches.AutoActualizareProduse = true;
        SetariStore(*db_).saveAutoUpdateSwitches(switches);
    }

    std::filesystem::path file() const { return dir_.path() / "RO1.db"; }

    TempDir dir_;
    std::optional<Database> db_;
    // A fixed time, so nothing these tests check depends on when they run.
    FixedClock clock_{2024, 12, 10, 9, 0, 0};
    ScriptedPrompter prompter_;
};

TEST_F(DocumentEditorTest, OpeningATypeWithoutSeriesKeepsTheEditorClosed) {
    DocumentEditor editor(*db_, clock_, prompter_);
    // The No answers the single prompt about the missing series; the test expects no request to
    // define one afterwards.
    prompter_.answerNo();
    // The proforma type has no series in the fixture, unlike Factura.
    const SeriesModel::Opening opening = editor.open(Entry::Mnu_factura_proforma);
    EXPECT_FALSE(opening.showEditor);
    EXPECT_FALSE(opening.defineSeriesOfType.has_value());
    ASSERT_EQ(prompter_.shown().size(), 1U);
    EXPECT_EQ(prompter_.shown()[0].title, "Serie document nedefinita");
}

TEST_F(DocumentEditorTest, ANomenclatorProductFillsTheEntryRowInTheDocumentCurrency) {
    ProductStore products(*db_);
    // Two products share the name "Ulei" with different units, prices, rates and currencies.
    products.add({.DenumireProdus = "Ulei",
                  .UM = "l",
                  .PretUnitar = "11.90",
                  .PretUnitarIncExcTVA = true,
                  .CotaTVA = "9% - Redusa",
                  .Moneda = "RON"});
    products.add({.DenumireProdus = "Ulei",
                  .UM = "kg",
                  .PretUnitar = "2.50",
                  .PretUnitarIncExcTVA = false,
                  .CotaTVA = "19% - Normala",
                  .Moneda = "EUR"});
    DocumentEditor editor(*db_, clock_, prompter_);
    ASSERT_TRUE(editor.open(Entry::Mnu_factura).showEditor);
    // The number comes from the series' current number stored by the fixture.
    EXPECT_EQ(editor.series().number(), "100");

    // Typed in capitals, so the match ignores letter case. Of the two "Ulei" entries, the RON one
    // (the currency a new document starts in) fills the unit, price, include-VAT flag and rate.
    editor.setProdus("ULEI");
    LinesModel& lines = editor.lines();
    EXPECT_EQ(lines.txtUM(), "l");
    EXPECT_EQ(lines.txtPretUM(), "11.90");
    EXPECT_TRUE(lines.pretIncTVA());
    ASSERT_TRUE(lines.cotaTVAIndex().has_value());
    EXPECT_EQ(lines.cboCotaTVA()[*lines.cotaTVAIndex()], "9% - Redusa");

    // Another name matches nothing: the offer of the last match does not linger.
    editor.setProdus("Ulei de masline");
    EXPECT_EQ(lines.txtUM(), "");
    EXPECT_EQ(lines.txtPretUM(), "");
}

TEST_F(DocumentEditorTest, RegistrationClosesTheDocumentAndTheNextOpeningNumbersOn) {
    DocumentEditor editor(*db_, clock_, prompter_);
    editor.open(Entry::Mnu_factura);
    editor.parties().client().setName("Agro Nord SRL");
    editor.registration().setAvizNr("AV 7");
    editor.setProdus("Ambalaj");
    editor.lines().setCantitate("2");
    editor.lines().setPretUM("10");
    // Index 0 is the 19% rate from the fixture: 2 x 10 = 20.00 plus 3.80 VAT, the 23.80 quoted in
    // the confirmation text.
    editor.lines().selectCotaTVA(std::size_t{0});
    ASSERT_TRUE(editor.lines().Adauga().done);
    editor.registration().setNumberShown(false);

    // Queued before the click; the Yes confirms the registration question.
    prompter_.answerYes();
    ASSERT_TRUE(editor.cmdInregistrare_Click().done);

    // The network mode keeps the number out of the question and still stores it.
    EXPECT_EQ(prompter_.shown().back().text,
              "Confirmati inregistrarea documentului \"Factura\" ?\n\n Serie: A\n Cumparator: "
              "Agro Nord SRL\n Valoare: 23.80 (RON) ");
    // A successful registration resets the lines, the totals and the aviz number for the next
    // document.
    EXPECT_TRUE(editor.lines().lines().empty());
    EXPECT_EQ(editor.lines().totalText(LinesModel::Total::txtTotalGENERAL), "0.00");
    EXPECT_EQ(editor.registration().avizNr(), "");
    EXPECT_EQ(Rows::select(*db_, "SELECT NumarDocument, AvizNr FROM tblDocumente"),
              (std::vector<Rows::Row>{{"100", "AV 7"}}));

    // Reopening draws the next number from the series, now past the registered 100.
    editor.open(Entry::Mnu_factura);
    EXPECT_EQ(editor.series().number(), "101");
}

TEST_F(DocumentEditorTest, ClosingAsksOnlyWhileADocumentHoldsUnsavedWork) {
    DocumentEditor editor(*db_, clock_, prompter_);
    // Nothing open, then an opened document nobody typed into.
    EXPECT_TRUE(editor.mayClose());
    editor.open(Entry::Mnu_factura);
    // Opening alone is not unsaved work, so no prompt appears.
    EXPECT_TRUE(editor.mayClose());
    EXPECT_TRUE(prompter_.shown().empty());

    // Each call opens a fresh invoice and applies one kind of typing. It answers No to the close
    // question, then reports whether the editor both refused to close and asked under
    // kUnsavedTitle.
    const auto asks = [&](const std::function<void()>& typing) {
        editor.open(Entry::Mnu_factura);
        typing();
        prompter_.answerNo();
        const bool closed = editor.mayClose();
        return !closed && prompter_.shown().back().title == DocumentEditor::kUnsavedTitle;
    };
    // Three kinds of unsaved work each trigger the question: a client name, a product name left in
    // the entry row, and an added line.
    EXPECT_TRUE(asks([&] { editor.parties().client().setName("Agro Nord SRL"); }));
    EXPECT_TRUE(asks([&] { editor.setProdus("Ambalaj"); }));
    EXPECT_TRUE(asks([&] {
        editor.setProdus("Ambalaj");
        editor.lines().setCantitate("2");
        editor.lines().setPretUM("10");
        editor.lines().selectCotaTVA(std::size_t{0});
        ASSERT_TRUE(editor.lines().Adauga().done);
    }));
    // Yes lets the close through even with the added line from the last case unsaved.
    prompter_.answerYes();
    EXPECT_TRUE(editor.mayClose());

    // Registered, the document is stored: nothing to ask.
    editor.parties().client().setName("Agro Nord SRL");
    prompter_.answerYes();
    ASSERT_TRUE(editor.cmdInregistrare_Click().done);
    // The message count before the call; an unchanged count afterwards proves that no prompt was
    // shown.
    const std::size_t asked = prompter_.shown().size();
    EXPECT_TRUE(editor.mayClose());
    EXPECT_EQ(prompter_.shown().size(), asked);
}

TEST_F(DocumentEditorTest, EveryNewDocumentStartsInLei) {
    ScriptedRateSource source;
    // The first rate is what EURO reads back and the second what USD reads back, as the assertions
    // below show.
    source.rates("4.9712", "4.5520");
    ExchangeRates rates(source);
    const std::filesystem::path settings = dir_.path() / "RO1.ini";
    // A stored EURO preference in FacturaIn does not decide the editor's starting currency.
    IniFile::INIwrite(settings, "Main", "FacturaIn", "EURO");
    CurrencyModel currency(rates, settings, CompanyRateOptions::of(*db_), prompter_);
    DocumentEditor editor(*db_, clock_, prompter_);
    // The program starts in lei, and fetches nothing for it.
    editor.setCurrency(currency);
    EXPECT_EQ(editor.currencyCaption(), "RON (Leu)");
    EXPECT_TRUE(source.days().empty());

    editor.open(Entry::Mnu_factura);
    // Choosing USD fetches its rate and writes USD back into FacturaIn.
    editor.cboSelectieValuta_Click("USD");
    EXPECT_EQ(currency.txtCursValutar(), "4.5520");
    // A second opening, with no line added, goes back to lei, hides the rate box and empties it.
    editor.open(Entry::Mnu_factura);
    EXPECT_EQ(editor.currencyCaption(), "RON (Leu)");
    EXPECT_FALSE(currency.rateVisible());
    EXPECT_EQ(currency.txtCursValutar(), "");
    // The last choice stays the one the collection window proposes.
    EXPECT_EQ(IniFile::INIread(settings, "Main", "FacturaIn"), "USD");
}

TEST_F(DocumentEditorTest, AEuroInvoiceStoresItsRateAndItsLeiEquivalent) {
    ScriptedRateSource source;
    source.rates("4.9712", "4.5520");
    ExchangeRates rates(source);
    CurrencyModel currency(rates, dir_.path() / "RO1.ini", CompanyRateOptions::of(*db_), prompter_);
    DocumentEditor editor(*db_, clock_, prompter_);
    editor.setCurrency(currency);
    EXPECT_EQ(editor.currencyCaption(), "RON (Leu)");
    editor.open(Entry::Mnu_factura);
    // EURO takes the source's first rate.
    editor.cboSelectieValuta_Click("EURO");
    EXPECT_EQ(currency.txtCursValutar(), "4.9712");

    editor.parties().client().setName("Agro Nord SRL");
    editor.setProdus("Consultanta");
    editor.lines().setCantitate("1");
    editor.lines().setPretUM("100");
    editor.lines().selectCotaTVA(std::size_t{0});
    // 1 x 100 at 19% excluding VAT gives 100.00 plus 19.00, 119.00 in euro.
    ASSERT_TRUE(editor.lines().Adauga().done);
    // With lines on the list the currency stays.
    editor.cboSelectieValuta_Click("USD");
    EXPECT_EQ(editor.currencyCaption(), "EURO");

    // An emptied rate is refused before the question.
    editor.setTxtCursValutar("");
    const RegistrationModel::Outcome refused = editor.cmdInregistrare_Click();
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.focus, RegistrationModel::Focus::txtCursValutar);
    EXPECT_EQ(prompter_.shown().back().text, "Introduceti cursul valutar !");

    // A typed rate replaces the fetched 4.9712 and is the one stored.
    editor.setTxtCursValutar("4.5000");
    prompter_.answerYes();
    ASSERT_TRUE(editor.cmdInregistrare_Click().done);
    // The stored currency code is EUR, though the combo item reads EURO. 119.00 x 4.5000 = 535.5
    // lands in ProdusTotalGENERAL, while TotalValoareValuta_Ron and RestDePlata keep the currency
    // total 119.00.
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT Moneda, CursValutar, TotalValoareValuta_Ron, "
                           "ProdusTotalGENERAL, RestDePlata FROM tblDocumente"),
              (std::vector<Rows::Row>{{"EUR", "4.5000", "119.00", "535.5", "119.00"}}));
}

TEST(IdleWatchTest, TheDashboardReplacesTheEditorAfterTwentyFiveSecondsAway) {
    FixedClock clock{2024, 12, 10, 9, 0, 0};
    IdleWatch watch(clock);
    // Before start() no document is open, so even a pointer inside the window gives the dashboard.
    EXPECT_EQ(watch.observe(true), IdleWatch::Panel::Dashboard);

    watch.start();
    // The switch comes at 25 s exactly: 24 s, then 24.999 s, keep the editor, and the last
    // millisecond reaches 25.000 s.
    clock.advance(std::chrono::seconds(24));
    EXPECT_EQ(watch.observe(false), IdleWatch::Panel::Editor);
    clock.advance(std::chrono::milliseconds(999));
    EXPECT_EQ(watch.observe(false), IdleWatch::Panel::Editor);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(watch.observe(false), IdleWatch::Panel::Dashboard);

    // The pointer back in the window shows the editor again and the idle time starts over.
    EXPECT_EQ(watch.observe(true), IdleWatch::Panel::Editor);
    // 20 s after the pointer came back, and 45 s after start, the editor still shows. The idle
    // time counts from the last activity.
    clock.advance(std::chrono::seconds(20));
    EXPECT_EQ(watch.observe(false), IdleWatch::Panel::Editor);

    // stop() overrides a pointer that is inside the window.
    watch.stop();
    EXPECT_EQ(watch.observe(true), IdleWatch::Panel::Dashboard);
}

TEST(IdleWatchTest, KeysTypedIntoTheEditorKeepItWithThePointerAway) {
    FixedClock clock{2024, 12, 10, 9, 0, 0};
    IdleWatch watch(clock);
    watch.start();
    // Six keys 10 s apart span 60 s, well past the limit, but each key restarts the idle time.
    for (int key = 0; key < 6; ++key) {
        clock.advance(std::chrono::seconds(10));
        watch.keyPressed();
        EXPECT_EQ(watch.observe(false), IdleWatch::Panel::Editor) << key;
    }
    // The limit counts from the last key: 24 s keeps the editor and 25 s switches.
    clock.advance(std::chrono::seconds(24));
    EXPECT_EQ(watch.observe(false), IdleWatch::Panel::Editor);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(watch.observe(false), IdleWatch::Panel::Dashboard);
    // A key brings the editor back, as the pointer does.
    watch.keyPressed();
    EXPECT_EQ(watch.observe(false), IdleWatch::Panel::Editor);

    // Keys typed while no document is open keep nothing open.
    watch.stop();
    watch.keyPressed();
    EXPECT_EQ(watch.observe(false), IdleWatch::Panel::Dashboard);
}

}  // namespace
}  // namespace quorint::test
