/*
 * Drives the document editor through its derived-document paths: reversing an invoice, turning a
 * proforma into an invoice, and reopening a stored document for modification. Each test gets a
 * fresh company database from the fixture and registers its source documents with issue(). It then
 * hands a new editor to DerivedDocuments and registers the result with the prompter scripted to
 * answer yes. Results are checked by reading tblDocumente, tblProduse and the link and origin
 * stores back. The scripted rate source records every fetch, so the currency tests can tell
 * whether a derived document reused a stored rate or asked for today's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../currency/ScriptedRateSource.h"
#include "FixedClock.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/ReversalLinkStore.h"
#include "core/documents/currency/CurrencyModel.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/derived/DerivedDocuments.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

using Entry = DocumentEditor::EntryPoint;

// One product row as typed into the editor. Quantity and price stay text because the editor takes
// them as typed. includesVat marks a price that already holds VAT: the Ulei rows' 30 splits into
// 25.21 net and 4.79 VAT.
struct Line {
    std::string name;
    std::string quantity;
    std::string price;
    bool includesVat = false;
};

class DerivedDocumentsTest : public ::testing::Test {
  protected:
    // Creates and opens the company database and leaves a single 19% VAT rate, so selectCotaTVA(0)
    // in fill can only pick that one. It also adds invoice series A and A1 and proforma series P,
    // all starting at number 1.
    DerivedDocumentsTest() {
        CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma SRL", "RO1", {});
        db_.emplace(Database::open(file(), "pw"));
        VatRateStore(*db_).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
        });
        DocumentSeriesStore series(*db_);
        // A and A1 are stored with an empty FurnizorSerieActiva while P gets "activ". The tests
        // choose an invoice series by name through seriesItems rather than take whatever the
        // editor opens on.
        for (const char* name : {"A", "A1"}) {
            series.add({.FurnizorTipDocument = "Factura",
                        .FurnizorSerieDocument = name,
                        .FurnizorPrimulNrDocument = 1,
                        .FurnizorNrCurentDocument = 1,
                        .FurnizorSerieActiva = ""});
        }
        series.add({.FurnizorTipDocument = "Proforma",
                    .FurnizorSerieDocument = "P",
                    .FurnizorPrimulNrDocument = 1,
                    .FurnizorNrCurentDocument = 1,
                    .FurnizorSerieActiva = "activ"});
    }

    // The database file sits in the temporary directory, beside the INI file that currency_ is
    // given.
    std::filesystem::path file() const { return dir_.path() / "RO1.db"; }

    // Enters each line the way a user would: product, quantity, unit price, the VAT-included flag,
    // then the one VAT rate. ASSERT_TRUE ends the fill at the first line the editor refuses and
    // marks the test failed.
    void fill(DocumentEditor& editor, const std::vector<Line>& lines) {
        for (const Line& line : lines) {
            editor.setProdus(line.name);
            editor.lines().setCantitate(line.quantity);
            editor.lines().setPretUM(line.price);
            editor.lines().setPretIncTVA(line.includesVat);
            editor.lines().selectCotaTVA(std::size_t{0});
            ASSERT_TRUE(editor.lines().Adauga().done);
        }
    }

    // Registers a document in series `series` numbered `number` and gives its ID; in EURO or
    // USD with `rate` typed into the rate box.
    std::int64_t issue(Entry entry, const std::string& series, const std::string& number,
                       const std::vector<Line>& lines, const std::string& currency = "RON (Leu)",
                       const std::string& rate = "") {
        DocumentEditor editor(*db_, clock_, prompter_);
        // The shared CurrencyModel is attached before open, so the editor reads rates through
        // rates_ and the scripted source_.
        editor.setCurrency(currency_);
        editor.open(entry);
        editor.cboSelectieValuta_Click(currency);
        editor.setTxtCursValutar(rate);
        const auto& items = editor.series().seriesItems();
        // The position of `series` in the combo list becomes the click index. A name missing from
        // the list would give an index one past the end.
        editor.series().cboSerieDocument_Click(
            static_cast<int>(std::find(items.begin(), items.end(), series) - items.begin()));
        editor.parties().client().setName("Agro Nord SRL");
        fill(editor, lines);
        // The number a user would give by hand, as older data may hold.
        DocumentSeriesStore store(*db_);
        for (const auto& row : store.all()) {
            if (row.FurnizorSerieDocument == series) {
                store.setCurrentNumber(row.ID, std::stoll(number));
            }
        }
        // The editor's number is refreshed only after the store's current number was overwritten,
        // so it takes `number`. The tests rely on this: the reversal of A 7 expects 8, and the
        // modification of A 12 keeps 12.
        editor.series().Incrementeaza_txtNrDocument(
            editor.series().documentType() == "Proforma" ? "Proforma" : "Factura");
        // Registration asks for confirmation; the scripted yes lets it write.
        prompter_.answerYes();
        EXPECT_TRUE(editor.cmdInregistrare_Click().done);
        // The largest ID in tblDocumente is taken as the document just registered.
        return std::stoll(*Rows::select(*db_, "SELECT max(ID) FROM tblDocumente").at(0).at(0));
    }

    // Filters by type and number only and orders by ID, so rows come back in the order they were
    // added.
    std::vector<Rows::Row> linesOf(const std::string& type, const std::string& number) {
        return Rows::select(*db_,
                            "SELECT ProdusDenumire, ProdusCantitate, ProdusValoareFaraTVA, "
                            "ProdusValoareTVA FROM tblProduse WHERE TipDocument = '" +
                                type + "' AND NumarDocument = '" + number + "' ORDER BY ID");
    }

    // The rates of the day the derived documents are made on.
    std::size_t fetches() const { return source_.days().size(); }

    // Members initialise in declaration order: rates_ needs source_, and currency_ needs rates_,
    // dir_ and prompter_, all declared above it.
    TempDir dir_;
    // Kept optional so the database can be opened in the constructor body, after the file has been
    // created.
    std::optional<Database> db_;
    FixedClock clock_{2024, 12, 10, 9, 0, 0};
    ScriptedPrompter prompter_;
    ScriptedRateSource source_;
    ExchangeRates rates_{source_};
    // The options callback always answers with OptionCursValutarIeriAzi set.
    CurrencyModel currency_{rates_, dir_.path() / "RO1.ini",
                            [] { return RateOptions{.OptionCursValutarIeriAzi = true}; },
                            prompter_};
};

TEST_F(DerivedDocumentsTest, AReversalCancelsItsInvoiceToTheBan) {
    // Source totals: Servicii 200 + 38, Discount -20 - 3.80, Piese 30.03 + 5.71 (5.7057 rounded),
    // and Ulei 30 including VAT. Together that is 279.94, which the reversal must bring back to
    // exactly 0.
    const std::int64_t source = issue(Entry::Mnu_factura, "A", "7",
                                      {{"Servicii", "2", "100"},
                                       {"Discount", "1", "-20"},
                                       {"Piese", "3", "10.01"},
                                       {"Ulei", "3", "10", true}});
    // Series A1 number 2 and series A number 12 glue into the same text; neither may take
    // the other's lines.
    issue(Entry::Mnu_factura, "A1", "2", {{"Altceva", "1", "5"}});

    DocumentEditor editor(*db_, clock_, prompter_);
    editor.open(Entry::Mnu_factura_storno);
    const auto& items = editor.series().seriesItems();
    editor.series().cboSerieDocument_Click(
        static_cast<int>(std::find(items.begin(), items.end(), "A") - items.begin()));
    // The series is chosen before the copy, so the reversal's number comes from A and follows the
    // source's 7.
    ASSERT_TRUE(DerivedDocuments(*db_, editor, prompter_).cmdStorno_Click(source, "Factura"));
    EXPECT_EQ(editor.series().number(), "8");
    prompter_.answerYes();
    ASSERT_TRUE(editor.cmdInregistrare_Click().done);

    // Each line is negated with a "Stornare " prefix. The discount row, negative on the invoice,
    // turns positive, so its net and VAT still cancel the source's.
    EXPECT_EQ(linesOf("Factura storno", "8"),
              (std::vector<Rows::Row>{{"Stornare Servicii", "-2.00", "-200.00", "-38.00"},
                                      {"Stornare Discount", "-1.00", "20.00", "3.80"},
                                      {"Stornare Piese", "-3.00", "-30.03", "-5.71"},
                                      {"Stornare Ulei", "-3.00", "-25.21", "-4.79"}}));
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT TipDocument, ProdusTotalGENERAL FROM tblDocumente "
                           "WHERE SerieDocument = 'A' ORDER BY ID"),
              (std::vector<Rows::Row>{{"Factura", "279.94"}, {"Factura storno", "-279.94"}}));
}

TEST_F(DerivedDocumentsTest, AReversalRecordsTheInvoiceItUndoesAndItsClient) {
    // Two identical monthly invoices for a client abroad; the older one is reversed.
    const std::int64_t october = issue(Entry::Mnu_factura, "A", "7", {{"Abonament", "1", "100"}});
    const std::int64_t november = issue(Entry::Mnu_factura, "A", "8", {{"Abonament", "1", "100"}});
    // Both invoices get the same origin, and only the link store can tell which one the reversal
    // undoes.
    for (const std::int64_t id : {october, november}) {
        DocumentStore(*db_).setClientOrigin(id, {"DE", false});
    }

    DocumentEditor editor(*db_, clock_, prompter_);
    editor.open(Entry::Mnu_factura_storno);
    const auto& items = editor.series().seriesItems();
    editor.series().cboSerieDocument_Click(
        static_cast<int>(std::find(items.begin(), items.end(), "A") - items.begin()));
    ASSERT_TRUE(DerivedDocuments(*db_, editor, prompter_).cmdStorno_Click(october, "Factura"));
    // The client's country is copied from the source together with the lines.
    EXPECT_EQ(editor.parties().client().fields().Tara, "DE");
    prompter_.answerYes();
    ASSERT_TRUE(editor.cmdInregistrare_Click().done);
    const std::int64_t reversal =
        std::stoll(*Rows::select(*db_, "SELECT max(ID) FROM tblDocumente").at(0).at(0));
    EXPECT_EQ(ReversalLinkStore(*db_).invoiceOf(reversal), std::optional<std::int64_t>(october));
    EXPECT_EQ(DocumentStore(*db_).clientOrigin(reversal).Tara, "DE");

    // The editor's next reversal, typed by hand, undoes no recorded invoice.
    editor.open(Entry::Mnu_factura_storno);
    editor.series().cboSerieDocument_Click(
        static_cast<int>(std::find(items.begin(), items.end(), "A") - items.begin()));
    editor.parties().client().setName("Agro Nord SRL");
    // A quantity of -1 typed by hand makes this a reversal line with no source document behind it.
    fill(editor, {{"Abonament", "-1", "100"}});
    prompter_.answerYes();
    ASSERT_TRUE(editor.cmdInregistrare_Click().done);
    const std::int64_t typed =
        std::stoll(*Rows::select(*db_, "SELECT max(ID) FROM tblDocumente").at(0).at(0));
    ASSERT_NE(typed, reversal);
    EXPECT_EQ(ReversalLinkStore(*db_).invoiceOf(typed), std::nullopt);
}

TEST_F(DerivedDocumentsTest, AnInvoiceWithCollectionsIsReversedOnlyWhenTheUserSaysSo) {
    const std::int64_t source = issue(Entry::Mnu_factura, "A", "1", {{"Servicii", "1", "100"}});
    // A remaining balance of 50.00 against the 119.00 total (100 plus 19% VAT) marks part of the
    // invoice as collected. This makes cmdStorno_Click ask before copying.
    db_->execute("UPDATE tblDocumente SET RestDePlata = '50.00' WHERE ID = ?", source);
    DocumentEditor editor(*db_, clock_, prompter_);
    editor.open(Entry::Mnu_factura_storno);
    // The scripted no answers that question.
    prompter_.answerNo();
    EXPECT_FALSE(DerivedDocuments(*db_, editor, prompter_).cmdStorno_Click(source, "Factura"));
    EXPECT_EQ(prompter_.shown().back().title, "Stornare factura ");
    // A refused reversal loads nothing: no lines and no client name.
    EXPECT_TRUE(editor.lines().lines().empty());
    EXPECT_EQ(editor.parties().client().name(), "");
}

TEST_F(DerivedDocumentsTest, AProformaBecomesAnInvoiceWithTheSameLines) {
    const std::int64_t source = issue(Entry::Mnu_factura_proforma, "P", "3",
                                      {{"Piese", "3", "10.01"}, {"Ulei", "3", "10", true}});
    DocumentEditor editor(*db_, clock_, prompter_);
    // The invoice-from-proforma entry point is reached through the same cmdStorno_Click, with the
    // source's type "Proforma".
    editor.open(Entry::Mnu_factura_dupa_proforma);
    ASSERT_TRUE(DerivedDocuments(*db_, editor, prompter_).cmdStorno_Click(source, "Proforma"));
    EXPECT_EQ(editor.series().documentType(), "Factura");
    EXPECT_EQ(editor.parties().client().name(), "Agro Nord SRL");
    // 35.74 for Piese (30.03 + 5.71) plus 30 for Ulei, whose price already held VAT.
    EXPECT_EQ(editor.lines().totalText(LinesModel::Total::txtTotalGENERAL), "65.74");
    ASSERT_EQ(editor.lines().lines().size(), 2U);
    EXPECT_EQ(editor.lines().lines()[0].ProdusValoareFaraTVA, "30.03");
}

TEST_F(DerivedDocumentsTest, CopiedLinesNeverEnterTheProductNomenclator) {
    const std::int64_t source = issue(Entry::Mnu_factura, "A", "3", {{"Servicii", "1", "100"}});
    DocumentEditor editor(*db_, clock_, prompter_);
    editor.open(Entry::Mnu_factura_storno);
    // With products kept switched on, the copied "Stornare" lines would otherwise be candidates
    // for the nomenclator. The flag must survive the copy unchanged.
    editor.parties().setProductsKept(true);
    ASSERT_TRUE(DerivedDocuments(*db_, editor, prompter_).cmdStorno_Click(source, "Factura"));
    EXPECT_TRUE(editor.parties().product().kept());
    prompter_.answerYes();
    ASSERT_TRUE(editor.cmdInregistrare_Click().done);
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT count(*) FROM tblNomenclator WHERE DenumireProdus "
                           "LIKE 'Stornare%'"),
              (std::vector<Rows::Row>{{"0"}}));
}

TEST_F(DerivedDocumentsTest, AnUnchangedModificationChangesNothing) {
    const std::int64_t source =
        issue(Entry::Mnu_factura, "A", "12", {{"Piese", "3", "10.01"}, {"Ulei", "3", "10", true}});
    // ID is left out, so equality means the document's content did not change.
    const std::string columns =
        "SELECT TipDocument, SerieDocument, NumarDocument, DataDocument, ScadentaDocument, "
        "ClientNume, ProdusTotalValoare, ProdusTotalTVA, ProdusTotalGENERAL, "
        "TotalValoareValuta_Ron, CotaTVA, Observatii FROM tblDocumente";
    const auto documentBefore = Rows::select(*db_, columns);
    const auto linesBefore = Rows::select(*db_, "SELECT * FROM tblProduse ORDER BY ID");

    DocumentEditor editor(*db_, clock_, prompter_);
    // Modifica loads the stored document by ID as an edit, not as a new document, so registering
    // rewrites it under its own number.
    ASSERT_TRUE(DerivedDocuments(*db_, editor, prompter_).Modifica(source));
    EXPECT_FALSE(editor.series().boolAddNewDocument());
    EXPECT_EQ(editor.series().number(), "12");
    prompter_.answerYes();
    ASSERT_TRUE(editor.cmdInregistrare_Click().done);

    EXPECT_EQ(Rows::select(*db_, columns), documentBefore);
    // These are tblProduse's columns after its first, in table order, so each before-row minus its
    // first SELECT * cell lines up with an after-row.
    const auto linesAfter = Rows::select(*db_,
                                         "SELECT TipDocument, SerieDocument, NumarDocument, "
                                         "FurnizorID, ProdusDenumire, ProdusUM, ProdusCantitate, "
                                         "ProdusPretUnitar, ProdusPretUnitarIncExcTVA, "
                                         "ProdusValoareFaraTVA, ProdusValoareTVA, ProdusCotaTVA "
                                         "FROM tblProduse ORDER BY ID");
    ASSERT_EQ(linesAfter.size(), linesBefore.size());
    for (std::size_t i = 0; i < linesAfter.size(); ++i) {
        // The lines are written anew: the same cells under new row IDs.
        EXPECT_EQ(linesAfter[i], Rows::Row(linesBefore[i].begin() + 1, linesBefore[i].end()));
    }
}

// A reversal repeats its invoice's rate: at today's rate the books would keep lei after the
// whole invoice was cancelled, and without a network there would be no rate at all. Nothing
// is fetched for it.
TEST_F(DerivedDocumentsTest, AForeignReversalCancelsTheLeiAtItsInvoicesRate) {
    struct Case {
        const char* name;
        std::optional<std::string> todaysEuro;
    };
    // One case has the source report no connection; the other has today's euro differ from the
    // invoice's 4.9712.
    for (const Case& c : {Case{"offline", std::nullopt}, Case{"another rate today", "5.1"}}) {
        SCOPED_TRACE(c.name);
        // Emptying both tables lets each iteration reuse number 7 and keeps the final ORDER BY ID
        // check to this iteration's two documents.
        db_->execute("DELETE FROM tblDocumente");
        db_->execute("DELETE FROM tblProduse");
        // The invoice is written with its rate typed, whatever the source answers.
        if (c.todaysEuro) {
            source_.rates(*c.todaysEuro, "4.6");
        } else {
            source_.reply(RateReply::Status::NoConnection);
        }
        const std::int64_t invoice =
            issue(Entry::Mnu_factura, "A", "7", {{"Servicii", "2", "100"}, {"Piese", "3", "10.01"}},
                  "EURO", "4.9712");

        DocumentEditor editor(*db_, clock_, prompter_);
        editor.setCurrency(currency_);
        editor.open(Entry::Mnu_factura_storno);
        // Fetches are counted from here, so any rate lookup made by the reversal itself would
        // show.
        const std::size_t before = fetches();
        ASSERT_TRUE(DerivedDocuments(*db_, editor, prompter_).cmdStorno_Click(invoice, "Factura"));
        EXPECT_EQ(fetches(), before);
        EXPECT_EQ(editor.currencyCaption(), "EURO");
        EXPECT_EQ(currency_.txtCursValutar(), "4.9712");
        prompter_.answerYes();
        ASSERT_TRUE(editor.cmdInregistrare_Click().done);
        // 200 + 38 + 30.03 + 5.71 = 273.74 EUR, and 273.74 × 4.9712 = 1360.816288. The reversal
        // gives back exactly that amount.
        EXPECT_EQ(Rows::select(*db_,
                               "SELECT TipDocument, Moneda, CursValutar, ProdusTotalGENERAL "
                               "FROM tblDocumente ORDER BY ID"),
                  (std::vector<Rows::Row>{{"Factura", "EUR", "4.9712", "1360.816288"},
                                          {"Factura storno", "EUR", "4.9712", "-1360.816288"}}));
    }
}

// An invoice from a proforma or delivery note keeps the source's rate, and a modification the
// document's own, until the user types another. A stored rate means what the books read in
// it; only a document stored without one takes today's.
TEST_F(DerivedDocumentsTest, DerivedDocumentsTakeTheStoredRate) {
    struct Case {
        std::string stored;
        std::string shown;
    };
    // The stored text is read as its leading number: "4,5" stops at the comma and shows 4, and "
    // 4.6 lei" shows 4.6. Formatting such as "4.50000" is kept. Only the empty value asks the
    // source and shows today's 5.1 as 5.1000.
    for (const Case& c : {Case{"4.5", "4.5"}, Case{"4.50000", "4.50000"}, Case{"4,5", "4"},
                          Case{" 4.6 lei", "4.6"}, Case{"", "5.1000"}}) {
        SCOPED_TRACE('"' + c.stored + '"');
        db_->execute("DELETE FROM tblDocumente");
        db_->execute("DELETE FROM tblProduse");
        // Queued before each issue. The source repeats its last reply once the script runs out, so
        // 5.1 stays today's euro for the rest of the iteration.
        source_.rates("5.1", "4.6");
        const std::int64_t proforma =
            issue(Entry::Mnu_factura_proforma, "P", "3", {{"Piese", "1", "100"}}, "EURO", "4.5");
        // The rate is overwritten after registration, so the raw text under test is what the
        // derived paths read.
        db_->execute("UPDATE tblDocumente SET CursValutar = ? WHERE ID = ?", c.stored, proforma);

        DocumentEditor invoice(*db_, clock_, prompter_);
        invoice.setCurrency(currency_);
        invoice.open(Entry::Mnu_factura_dupa_proforma);
        const std::size_t before = fetches();
        ASSERT_TRUE(
            DerivedDocuments(*db_, invoice, prompter_).cmdStorno_Click(proforma, "Proforma"));
        EXPECT_EQ(currency_.txtCursValutar(), c.shown);
        // Exactly one fetch, and only when nothing was stored.
        EXPECT_EQ(fetches(), before + (c.stored.empty() ? 1 : 0));

        // A second editor reopens the same proforma, and the modification must show the same rate
        // as the invoice made from it.
        DocumentEditor modified(*db_, clock_, prompter_);
        modified.setCurrency(currency_);
        const std::size_t beforeModification = fetches();
        ASSERT_TRUE(DerivedDocuments(*db_, modified, prompter_).Modifica(proforma));
        EXPECT_EQ(currency_.txtCursValutar(), c.shown);
        EXPECT_EQ(fetches(), beforeModification + (c.stored.empty() ? 1 : 0));
    }
}

}  // namespace
}  // namespace quorint::test
