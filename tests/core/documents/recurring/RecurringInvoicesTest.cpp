/*
 * Checks recurring invoices end to end on both database engines. FacturiRecurenteModel validates
 * templates copied from an issued invoice and stores them. RecurringRun lists due occurrences,
 * asks once, and issues them, while RecurringIssue handles a single occurrence. The fixture
 * registers the source invoice FCT 1 through DocumentEditor on 5 January 2025, and later runs use
 * later clocks with a mail callback that records keys and returns mailWorks_. Each occurrence is
 * recorded in qxFacturaRecurentaEmisa together with its invoice, both or neither, and EmisPanaLa
 * holds the latest due date issued.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../currency/ScriptedRateSource.h"
#include "CompanyDatabase.h"
#include "FixedClock.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/currency/CurrencyModel.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/documents/recurring/FacturiRecurenteModel.h"
#include "core/documents/recurring/RecurringIssue.h"
#include "core/documents/recurring/RecurringRun.h"
#include "core/documents/recurring/RecurringStore.h"
#include "core/foundation/storage/Database.h"
#include "core/nomenclators/ClientStore.h"

namespace quorint::test {
namespace {

using Entry = DocumentEditor::EntryPoint;
using std::chrono::year_month_day;

// Builds a std::chrono date from plain numbers so cases can be written as year, month, day.
year_month_day date(int year, unsigned month, unsigned day) {
    return year_month_day{std::chrono::year{year}, std::chrono::month{month},
                          std::chrono::day{day}};
}

// A company with invoice series FCT (active) and B, two rates, the client Agro Nord SRL in the
// nomenclator, and invoice FCT 1 of 5 January 2025 for it: two lines, due in 15 days.
class RecurringInvoicesTest : public CompanyDatabase {
  protected:
    // The rates are listed in this order so that selectCotaTVA(0) picks 19% and selectCotaTVA(1)
    // picks 9%. FCT is the active series, so the editor numbers new invoices in it. The client's
    // e-mail lets mailing templates pass validation.
    RecurringInvoicesTest() {
        VatRateStore(*db_).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
        });
        DocumentSeriesStore series(*db_);
        series.add({.FurnizorTipDocument = "Factura",
                    .FurnizorSerieDocument = "FCT",
                    .FurnizorSerieActiva = "activ"});
        series.add({.FurnizorTipDocument = "Factura", .FurnizorSerieDocument = "B"});
        ClientStore(*db_).add({.ClientNume = "Agro Nord SRL",
                               .ClientSediu = "Str. Lunga 1",
                               .ClientJudet = "Cluj",
                               .ClientCodFiscal = "RO18547290",
                               .ClientEmail = "contabil@agro.ro"});
        invoice_ = issue("RON (Leu)", "");
    }

    // An invoice for Agro Nord SRL written in the editor on the clock's day; its ID.
    std::int64_t issue(const std::string& currency, const std::string& rate,
                       const std::string& client = "Agro Nord SRL") {
        // Each invoice gets its own editor. The exchange rate is typed only when one is given, as
        // for the EUR invoice.
        DocumentEditor editor(*db_, clock_, prompter_);
        editor.setCurrency(currency_);
        editor.Populeaza_Furnizor();
        editor.open(Entry::Mnu_factura);
        editor.cboSelectieValuta_Click(currency);
        if (!rate.empty()) editor.setTxtCursValutar(rate);
        editor.parties().client().setName(client);
        editor.parties().observations().setText("Abonament lunar");
        editor.parties().dates().setDueDate(date(2025, 1, 20));
        const struct {
            const char* name;
            const char* quantity;
            const char* price;
            std::size_t rate;
            bool includesVat;
        } lines[] = {{"Mentenanta", "1", "250.10", 0, false}, {"Gazduire", "3", "11.90", 1, true}};
        for (const auto& line : lines) {
            editor.setProdus(line.name);
            editor.lines().setUM("luna");
            editor.lines().setCantitate(line.quantity);
            editor.lines().setPretUM(line.price);
            editor.lines().setPretIncTVA(line.includesVat);
            editor.lines().selectCotaTVA(line.rate);
            EXPECT_TRUE(editor.lines().Adauga().done);
        }
        // This answers the confirmation that cmdInregistrare_Click asks for.
        prompter_.answerYes();
        EXPECT_TRUE(editor.cmdInregistrare_Click().done);
        // The newest document ID, which is the invoice just registered.
        return std::stoll(*Rows::select(*db_, "SELECT max(ID) FROM tblDocumente").at(0).at(0));
    }

    // A template of the source invoice: on `day` monthly from `start`.
    bool addTemplate(const std::string& day, year_month_day start, bool mail = false,
                     const std::string& number = "1") {
        // Copies FCT `number` into a template starting at `start`, with an interval left as the
        // model sets it. Adauga returns false and shows a message when it refuses.
        FacturiRecurenteModel model(*db_, prompter_, clock_);
        model.Deschide();
        model.fields().SerieFactura = "FCT";
        model.fields().NumarFactura = number;
        model.fields().ZiuaLunii = day;
        model.fields().DataInceput = start;
        model.fields().TrimiteEmail = mail;
        return model.Adauga();
    }

    RecurringRun run(Database& db, const FixedClock& clock) {
        // The callback receives each issued key and records series and number joined, as in
        // "FCT2". Its return value becomes the issued occurrence's mailed flag.
        return RecurringRun(db, clock, prompter_, currency_, [this](const DocumentStore::Key& key) {
            mailed_.push_back(key.SerieDocument + key.NumarDocument);
            return mailWorks_;
        });
    }

    // A fault of the test's own: each engine's trigger, refusing the record of an occurrence.
    void refuseMarks(bool refused) {
        // Only the server form of DROP TRIGGER names the table.
        const bool server = GetParam() == Database::Engine::Server;
        if (!refused) {
            db_->executeScript(server ? "DROP TRIGGER refuz ON qxFacturaRecurentaEmisa"
                                      : "DROP TRIGGER refuz");
        } else if (server) {
            db_->executeScript(
                "CREATE OR REPLACE FUNCTION refuz() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN RAISE EXCEPTION 'refuzat'; END $$; "
                "CREATE TRIGGER refuz BEFORE INSERT ON qxFacturaRecurentaEmisa FOR EACH ROW "
                "EXECUTE FUNCTION refuz()");
        } else {
            db_->executeScript(
                "CREATE TRIGGER refuz BEFORE INSERT ON qxFacturaRecurentaEmisa "
                "BEGIN SELECT RAISE(ABORT, 'refuzat'); END");
        }
    }

    std::vector<Rows::Row> invoices() {
        return Rows::select(*db_,
                            "SELECT SerieDocument, NumarDocument, DataDocument, ScadentaDocument, "
                            "ClientNume, ClientSediu, Moneda, CursValutar, ProdusTotalGENERAL, "
                            "Observatii FROM tblDocumente ORDER BY ID");
    }

    FixedClock clock_{2025, 1, 5, 9, 0, 0};
    ScriptedPrompter prompter_;
    ScriptedRateSource rateSource_;
    ExchangeRates rates_{rateSource_};
    // Every run shares this currency model unless a test builds its own.
    CurrencyModel currency_{rates_, dir_.path() / "RO1.ini",
                            [] { return RateOptions{.OptionCursValutarIeriAzi = true}; },
                            prompter_};
    std::int64_t invoice_ = 0;
    std::vector<std::string> mailed_;
    // Set to false to make every mail attempt report failure.
    bool mailWorks_ = true;
};

TEST_P(RecurringInvoicesTest, ATemplateCopiesTheInvoicesClientLinesAndTerms) {
    // The start of 1 February is after the source date, so the template's next occurrence is the
    // 5th of February.
    ASSERT_TRUE(addTemplate("5", date(2025, 2, 1), true));
    const auto rows = RecurringStore(*db_).all();
    ASSERT_EQ(rows.size(), 1u);
    const RecurringInvoiceRow& row = rows[0];
    EXPECT_EQ(row.SerieDocument, "FCT");
    // The template keeps its own copy of the client, the currency code and the observations.
    // NrZileScadenta is 15, derived from due 20 January minus issued 5 January.
    EXPECT_EQ(row.ClientID, 1);
    EXPECT_EQ(row.client.ClientNume, "Agro Nord SRL");
    EXPECT_EQ(row.client.ClientCodFiscal, "RO18547290");
    EXPECT_EQ(row.client.Tara, "RO");
    EXPECT_EQ(row.Moneda, "RON");
    EXPECT_EQ(row.Observatii, "Abonament lunar");
    EXPECT_EQ(row.NrZileScadenta, 15);
    EXPECT_EQ(row.ZiuaLunii, 5);
    EXPECT_EQ(row.IntervalLuni, 1);
    EXPECT_EQ(row.DataInceput, "2025-02-01");
    EXPECT_EQ(row.DataSfarsit, "");
    EXPECT_TRUE(row.TrimiteEmail);
    EXPECT_EQ(row.EmisPanaLa, "");
    EXPECT_EQ(row.SursaDocumentID, invoice_);
    // Prices are stored without the trailing zero, as "250.1", and rates are stored as their list
    // text.
    EXPECT_EQ(row.lines, (std::vector<RecurringLineRow>{
                             {"Mentenanta", "luna", "1", "250.1", false, "19% - Normala"},
                             {"Gazduire", "luna", "3", "11.9", true, "9% - Redusa"}}));

    FacturiRecurenteModel model(*db_, prompter_, clock_);
    model.Deschide();
    ASSERT_EQ(model.lines().size(), 1u);
    // Cell 9 is the next occurrence, 05.02.2025, the first 5th on or after the start. A template
    // set to mail shows "da".
    EXPECT_EQ(model.lines()[0].cells,
              (std::vector<std::string>{"1", "Agro Nord SRL", "FCT", "RON", "5", "1", "01.02.2025",
                                        "", "", "05.02.2025", "da"}));
    EXPECT_EQ(model.fields().ZiuaLunii, "5");
}

TEST_P(RecurringInvoicesTest, WhatCannotRecurIsRefusedWithItsReason) {
    db_->execute(
        "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument, ClientNume, "
        "Anulat) VALUES ('Factura storno', 'FCT', '9', 'Agro Nord SRL', 0), "
        "('Factura', 'FCT', '10', 'Agro Nord SRL', -1), ('Factura', 'FCT', '11', 'Gol', 0)");
    struct Case {
        std::string number;
        std::string day;
        std::string interval;
        std::optional<year_month_day> end;
        std::string series;
        bool mail;
        const char* message;
    };
    // Invoice 8 does not exist, and 9 is a "Factura storno", which a lookup by type "Factura" does
    // not find. 10 is cancelled (Anulat -1) and 11 has no lines. Day and interval must be whole
    // numbers within range, so "5a" and an empty interval are refused. "Z" is not in the series
    // table.
    const Case cases[] = {
        {"",
         "5",
         "1",
         {},
         "",
         false,
         "Scrieti seria si numarul facturii emise dupa care se face factura recurenta !"},
        {"8", "5", "1", {}, "", false, "Nu exista documentul Factura FCT 8 !"},
        {"9", "5", "1", {}, "", false, "Nu exista documentul Factura FCT 9 !"},
        {"10", "5", "1", {}, "", false, "Factura FCT 10 este anulata !"},
        {"11", "5", "1", {}, "", false, "Factura FCT 11 nu are linii !"},
        {"1", "0", "1", {}, "", false, "Ziua lunii este un numar de la 1 la 31 !"},
        {"1", "32", "1", {}, "", false, "Ziua lunii este un numar de la 1 la 31 !"},
        {"1", "5a", "1", {}, "", false, "Ziua lunii este un numar de la 1 la 31 !"},
        {"1", "5", "13", {}, "", false, "Intervalul este un numar de luni, de la 1 la 12 !"},
        {"1", "5", "", {}, "", false, "Intervalul este un numar de luni, de la 1 la 12 !"},
        {"1", "5", "1", date(2025, 1, 4), "", false,
         "Data de sfarsit este inaintea datei de inceput !"},
        {"1", "5", "1", {}, "Z", false, "Seria de facturi \"Z\" nu exista !"},
    };
    FacturiRecurenteModel model(*db_, prompter_, clock_);
    for (const Case& c : cases) {
        model.Deschide();
        model.fields().SerieFactura = "FCT";
        model.fields().NumarFactura = c.number;
        model.fields().ZiuaLunii = c.day;
        model.fields().IntervalLuni = c.interval;
        model.fields().DataSfarsit = c.end;
        model.fields().SerieEmitere = c.series;
        model.fields().TrimiteEmail = c.mail;
        prompter_.clear();
        EXPECT_FALSE(model.Adauga()) << c.message;
        // Each refusal shows exactly one message, the first rule broken.
        EXPECT_EQ(prompter_.messages(), std::vector<std::string>{c.message});
    }
    // A storno is found by its own type, and still refused.
    EXPECT_FALSE(model.Adauga({"Factura storno", "FCT", "9"}));
    EXPECT_EQ(prompter_.messages().back(),
              "Doar o factura fiscala (\"Factura\") poate fi emisa recurent; Factura storno FCT 9 "
              "nu este una !");
    // Mailing needs the client's address, which the nomenclator keeps.
    db_->execute("UPDATE tblDateClienti SET ClientEmail = ''");
    model.Deschide();
    model.fields().SerieFactura = "FCT";
    model.fields().NumarFactura = "1";
    model.fields().TrimiteEmail = true;
    EXPECT_FALSE(model.Adauga());
    EXPECT_EQ(prompter_.messages().back(),
              "Clientul Agro Nord SRL nu are adresa de e-mail: factura nu poate fi trimisa la "
              "emitere !");
    // No refused attempt left a template behind.
    EXPECT_TRUE(RecurringStore(*db_).all().empty());
}

TEST_P(RecurringInvoicesTest, EveryMissedOccurrenceIsIssuedOnceThroughTheEditor) {
    // Starting on 6 January skips the 5 January occurrence.
    ASSERT_TRUE(addTemplate("5", date(2025, 1, 6), true));
    // The program was not run in February: on 10 March two occurrences are due.
    const FixedClock march{2025, 3, 10, 8, 0, 0};
    RecurringRun first = run(*db_, march);
    const auto due = first.due();
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(RecurringRun::question(due),
              "Sunt de emis 2 facturi recurente:\n"
              "\n Agro Nord SRL - seria FCT, RON, pentru 05.02.2025, trimisa pe e-mail"
              "\n Agro Nord SRL - seria FCT, RON, pentru 05.03.2025, trimisa pe e-mail"
              "\n\nLe emiteti acum ?");
    // One Yes covers the run's question. Each registration's confirmation is also answered, so
    // only two prompts are shown.
    prompter_.clear();
    prompter_.answerYes();
    ASSERT_TRUE(first.Emite());
    // One question, then what was issued; each registration's own confirmation is answered.
    ASSERT_EQ(prompter_.shown().size(), 2u);
    EXPECT_TRUE(prompter_.shown()[0].question);
    EXPECT_EQ(prompter_.shown()[1].text,
              "Au fost emise 2 facturi recurente:\n"
              "\n Factura FCT 2 pentru 05.02.2025, trimisa pe e-mail"
              "\n Factura FCT 3 pentru 05.03.2025, trimisa pe e-mail");
    EXPECT_EQ(mailed_, (std::vector<std::string>{"FCT2", "FCT3"}));

    // Both dated the day they were issued, due 15 days later, with the source's totals.
    EXPECT_EQ(invoices(),
              (std::vector<Rows::Row>{
                  {"FCT", "1", "2025-01-05 00:00:00", "2025-01-20 00:00:00", "Agro Nord SRL",
                   "Str. Lunga 1", "RON", "", "333.32", "Abonament lunar"},
                  {"FCT", "2", "2025-03-10 00:00:00", "2025-03-25 00:00:00", "Agro Nord SRL",
                   "Str. Lunga 1", "RON", "", "333.32", "Abonament lunar"},
                  {"FCT", "3", "2025-03-10 00:00:00", "2025-03-25 00:00:00", "Agro Nord SRL",
                   "Str. Lunga 1", "RON", "", "333.32", "Abonament lunar"}}));
    EXPECT_EQ(
        Rows::select(*db_,
                     "SELECT NumarDocument, ProdusDenumire, ProdusCantitate, "
                     "ProdusValoareFaraTVA, ProdusValoareTVA, ProdusCotaTVA FROM tblProduse "
                     "WHERE NumarDocument = '3' ORDER BY ID"),
        (std::vector<Rows::Row>{{"3", "Mentenanta", "1.00", "250.10", "47.52", "19% - Normala"},
                                {"3", "Gazduire", "3.00", "32.75", "2.95", "9% - Redusa"}}));
    // Each mark stores the occurrence's due date, not the issue date, and EmisPanaLa is the later
    // of the two.
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT e.DataScadenta, d.NumarDocument FROM qxFacturaRecurentaEmisa e "
                           "JOIN tblDocumente d ON d.ID = e.DocumentID ORDER BY e.ID"),
              (std::vector<Rows::Row>{{"2025-02-05", "2"}, {"2025-03-05", "3"}}));
    EXPECT_EQ(RecurringStore(*db_).all().at(0).EmisPanaLa, "2025-03-05");

    // Again the same day, and after a restart: nothing is due, nobody is asked.
    prompter_.clear();
    // Running the same object again finds nothing due and asks nothing.
    EXPECT_TRUE(first.Emite());
    {
        // A second connection on the same clock also finds nothing due, so the state lives in the
        // database and not in the run object.
        Database restarted = connectAgain();
        RecurringRun again = run(restarted, march);
        EXPECT_TRUE(again.due().empty());
        EXPECT_TRUE(again.Emite());
    }
    EXPECT_TRUE(prompter_.shown().empty());
    EXPECT_EQ(invoices().size(), 3u);

    // A month on, the April occurrence alone.
    const FixedClock april{2025, 4, 5, 8, 0, 0};
    // The April occurrence is due on its own day, 5 April, and is issued alone as FCT 4.
    RecurringRun later = run(*db_, april);
    prompter_.answerYes();
    ASSERT_TRUE(later.Emite());
    ASSERT_EQ(later.issued().size(), 1u);
    EXPECT_EQ(later.issued()[0].stored.NumarDocument, "4");
    EXPECT_EQ(later.issued()[0].date, date(2025, 4, 5));
    EXPECT_EQ(invoices().size(), 4u);
}

TEST_P(RecurringInvoicesTest, NoToTheQuestionIssuesNothingAndTheyStayDue) {
    ASSERT_TRUE(addTemplate("5", date(2025, 1, 6)));
    const FixedClock march{2025, 3, 10, 8, 0, 0};
    RecurringRun refused = run(*db_, march);
    prompter_.clear();
    prompter_.answerNo();
    // Answering No issues nothing and returns false, and the same object still lists both
    // occurrences as due.
    EXPECT_FALSE(refused.Emite());
    EXPECT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(invoices().size(), 1u);
    EXPECT_EQ(refused.due().size(), 2u);
}

TEST_P(RecurringInvoicesTest, ARefusedTemplateIssuesNothingMoreWhileTheOthersGoOn) {
    ASSERT_TRUE(addTemplate("5", date(2025, 1, 6)));
    FacturiRecurenteModel model(*db_, prompter_, clock_);
    model.Deschide();
    model.fields().SerieFactura = "FCT";
    model.fields().NumarFactura = "1";
    model.fields().SerieEmitere = "B";
    model.fields().ZiuaLunii = "1";
    // Template 2 is due on the 1st of each month in series B. By 10 March its 1 February and 1
    // March occurrences are due, alongside template 1's two occurrences, giving 4.
    ASSERT_TRUE(model.Adauga());
    // Series B is deleted before its invoices fall due.
    db_->execute("DELETE FROM tblSeriiDocumenteFurnizor WHERE FurnizorSerieDocument = 'B'");

    const FixedClock march{2025, 3, 10, 8, 0, 0};
    RecurringRun mixed = run(*db_, march);
    ASSERT_EQ(mixed.due().size(), 4u);
    prompter_.clear();
    prompter_.answerYes();
    // Emite returns false because one template failed. Its reason is shown once, before the
    // summary of the two FCT invoices that were still issued.
    EXPECT_FALSE(mixed.Emite());
    EXPECT_EQ(prompter_.messages(),
              (std::vector<std::string>{
                  "Factura recurenta pentru Agro Nord SRL din 01.02.2025 nu a fost emisa: seria "
                  "de facturi \"B\" nu mai exista.",
                  "Au fost emise 2 facturi recurente:\n"
                  "\n Factura FCT 2 pentru 05.02.2025"
                  "\n Factura FCT 3 pentru 05.03.2025"}));
    // The refused template's EmisPanaLa stays empty, so it remains due.
    EXPECT_EQ(RecurringStore(*db_).all().at(1).EmisPanaLa, "");
}

TEST_P(RecurringInvoicesTest, AnInvoiceInEuroTakesTheDaysRate) {
    rateSource_.rates("4.9712", "4.6");
    // The EUR source invoice was issued at 4.9712. Its template starts on 11 January on the 10th,
    // so the first occurrence is 10 February, due in the 11 February run.
    const std::int64_t euro = issue("EURO", "4.9712");
    const std::string number = *Rows::select(*db_,
                                             "SELECT NumarDocument FROM tblDocumente "
                                             "WHERE ID = " +
                                                 std::to_string(euro))
                                    .at(0)
                                    .at(0);
    ASSERT_TRUE(addTemplate("10", date(2025, 1, 11), false, number));
    EXPECT_EQ(RecurringStore(*db_).all().at(0).Moneda, "EUR");

    const FixedClock february{2025, 2, 11, 8, 0, 0};
    // Each call builds its own rate source, rates and currency model so the rate reply can be
    // scripted per run, and its mail callback always succeeds.
    const auto runWith = [&](RateReply::Status status) {
        ScriptedRateSource source;
        if (status == RateReply::Status::Fetched) {
            source.rates("5.0125", "4.7");
        } else {
            source.reply(status);
        }
        ExchangeRates rates(source);
        CurrencyModel currency(
            rates, dir_.path() / "RO1.ini",
            [] { return RateOptions{.OptionCursValutarIeriAzi = true}; }, prompter_);
        RecurringRun recurring(*db_, february, prompter_, currency,
                               [](const DocumentStore::Key&) { return true; });
        prompter_.clear();
        prompter_.answerYes();
        return recurring.Emite();
    };
    // Without a connection nothing in EUR is issued, and it stays due.
    EXPECT_FALSE(runWith(RateReply::Status::NoConnection));
    EXPECT_EQ(prompter_.messages().back(),
              "Facturile recurente in EUR nu au fost emise: cursul valutar nu a putut fi preluat. "
              "Vor fi emise la urmatoarea rulare.");
    EXPECT_EQ(invoices().size(), 2u);

    // The copy takes the rate fetched for the run day, 5.0125, not the source's 4.9712. It is FCT
    // 3 because the EUR source took number 2.
    ASSERT_TRUE(runWith(RateReply::Status::Fetched));
    ASSERT_EQ(invoices().size(), 3u);
    const auto last = invoices().back();
    EXPECT_EQ(last[1], "3");
    EXPECT_EQ(last[6], "EUR");
    EXPECT_EQ(last[7], "5.0125");
}

TEST_P(RecurringInvoicesTest, TheInvoiceAndItsMarkLandTogetherOrNotAtAll) {
    ASSERT_TRUE(addTemplate("5", date(2025, 1, 6)));
    // The record of the occurrence is refused after the invoice was registered.
    refuseMarks(true);
    const FixedClock february{2025, 2, 6, 8, 0, 0};
    RecurringRun failing = run(*db_, february);
    prompter_.answerYes();
    EXPECT_FALSE(failing.Emite());
    // With the mark refused, neither the invoice nor its lines remain, and the FCT counter still
    // shows 2, so the number was not used up.
    EXPECT_EQ(invoices().size(), 1u);
    EXPECT_EQ(Rows::select(*db_, "SELECT count(*) FROM tblProduse"),
              (std::vector<Rows::Row>{{"2"}}));
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT FurnizorNrCurentDocument FROM "
                           "tblSeriiDocumenteFurnizor WHERE FurnizorSerieDocument = 'FCT'"),
              (std::vector<Rows::Row>{{"2"}}));
    EXPECT_EQ(RecurringStore(*db_).all().at(0).EmisPanaLa, "");

    refuseMarks(false);
    prompter_.answerYes();
    // The same run object retries and issues the occurrence as FCT 2.
    EXPECT_TRUE(failing.Emite());
    EXPECT_EQ(invoices().back()[1], "2");
}

TEST_P(RecurringInvoicesTest, AnOccurrenceAnotherInstallationIssuedIsNotIssuedAgain) {
    ASSERT_TRUE(addTemplate("5", date(2025, 1, 6)));
    const FixedClock february{2025, 2, 6, 8, 0, 0};
    Database other = connectAgain();
    // Both installations see the occurrence due; the other one issues it first.
    RecurringRun here = run(*db_, february);
    ASSERT_EQ(here.due().size(), 1u);
    ScriptedPrompter otherUser;
    RecurringIssue there(other, february, otherUser, currency_);
    // The other connection issues template 1's 5 February occurrence directly.
    ASSERT_EQ(there.issue(1, date(2025, 2, 5), "").result, RecurringIssue::Result::Issued);

    RecurringIssue late(*db_, february, prompter_, currency_);
    // An occurrence already marked by another connection is reported as AlreadyIssued rather than
    // issued twice.
    EXPECT_EQ(late.issue(1, date(2025, 2, 5), "").result, RecurringIssue::Result::AlreadyIssued);
    prompter_.answerYes();
    // The occurrence was listed as due earlier, yet Emite checks again at issue time, issues
    // nothing and still succeeds.
    EXPECT_TRUE(here.Emite());
    EXPECT_TRUE(here.issued().empty());
    EXPECT_EQ(invoices().size(), 2u);
}

TEST_P(RecurringInvoicesTest, AMailThatFailsLeavesTheInvoiceIssued) {
    ASSERT_TRUE(addTemplate("5", date(2025, 1, 6), true));
    mailWorks_ = false;
    const FixedClock february{2025, 2, 6, 8, 0, 0};
    RecurringRun unsent = run(*db_, february);
    prompter_.answerYes();
    EXPECT_TRUE(unsent.Emite());
    ASSERT_EQ(unsent.issued().size(), 1u);
    // The invoice stays issued although the mail failed. The summary then leaves out the e-mail
    // note and uses the wording for a single invoice.
    EXPECT_FALSE(unsent.issued()[0].mailed);
    EXPECT_EQ(mailed_, std::vector<std::string>{"FCT2"});
    EXPECT_EQ(prompter_.messages().back(),
              "A fost emisa o factura recurenta:\n\n Factura FCT 2 pentru 05.02.2025");
}

TEST_P(RecurringInvoicesTest, DeletingATemplateAsksAndKeepsItsInvoices) {
    ASSERT_TRUE(addTemplate("5", date(2025, 1, 6)));
    const FixedClock february{2025, 2, 6, 8, 0, 0};
    RecurringRun once = run(*db_, february);
    prompter_.answerYes();
    ASSERT_TRUE(once.Emite());
    FacturiRecurenteModel model(*db_, prompter_, clock_);
    model.Deschide();
    prompter_.clear();
    prompter_.answerNo();
    // Answering No keeps the template.
    EXPECT_FALSE(model.Sterge(0));
    EXPECT_EQ(prompter_.shown().back().text,
              "Stergeti factura recurenta pentru Agro Nord SRL ?\n\nFacturile emise deja raman.");
    prompter_.answerYes();
    // Answering Yes removes the template with its lines and marks, and the list is empty
    // afterwards. A further Sterge(0) has no row and returns false, while the two invoices remain.
    EXPECT_TRUE(model.Sterge(0));
    EXPECT_TRUE(model.lines().empty());
    EXPECT_FALSE(model.Sterge(0));
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT (SELECT count(*) FROM qxFacturaRecurenta) + (SELECT "
                           "count(*) FROM qxFacturaRecurentaLinie) + (SELECT count(*) FROM "
                           "qxFacturaRecurentaEmisa)"),
              (std::vector<Rows::Row>{{"0"}}));
    EXPECT_EQ(invoices().size(), 2u);
}

TEST_P(RecurringInvoicesTest, AChangedScheduleNeverInvoicesAPeriodTwice) {
    // Monthly on the 5th from 6 January; the February occurrence is issued, then the schedule
    // changes. The window chose the template before that run: what it saves reads the run.
    struct Case {
        const char* what;
        const char* day;
        const char* interval;
        year_month_day start;
        const char* issuedUpTo;
        const char* next;
    };
    // Moving to day 20 advances EmisPanaLa to 2025-02-20, because February is already invoiced, so
    // the next occurrence is 20 March. Day 3 keeps 2025-02-05, because 3 February lies before it.
    // Quarterly from the 6 January start gives 5 February and then 5 May. Starting 1 June on day
    // 10 gives 10 June.
    const Case cases[] = {
        {"a later day, same month", "20", "1", date(2025, 1, 6), "2025-02-20", "20.03.2025"},
        {"an earlier day", "3", "1", date(2025, 1, 6), "2025-02-05", "03.03.2025"},
        {"quarterly", "5", "3", date(2025, 1, 6), "2025-02-05", "05.05.2025"},
        {"starting later", "10", "1", date(2025, 6, 1), "2025-02-05", "10.06.2025"},
    };
    for (const Case& c : cases) {
        // All three tables are emptied so that each case starts from a single fresh template with
        // ID 1 behaviour.
        db_->execute("DELETE FROM qxFacturaRecurenta");
        db_->execute("DELETE FROM qxFacturaRecurentaLinie");
        db_->execute("DELETE FROM qxFacturaRecurentaEmisa");
        ASSERT_TRUE(addTemplate("5", date(2025, 1, 6))) << c.what;
        FacturiRecurenteModel window(*db_, prompter_, clock_);
        window.Deschide();
        // The window holds the template chosen before the run, so Modifica must read the issued
        // state the run has written since.
        ASSERT_TRUE(window.alege(0)) << c.what;
        EXPECT_EQ(window.fields().NumarFactura, "1");
        EXPECT_EQ(window.fields().ZiuaLunii, "5");

        const FixedClock february{2025, 2, 6, 8, 0, 0};
        RecurringRun once = run(*db_, february);
        prompter_.answerYes();
        ASSERT_TRUE(once.Emite()) << c.what;

        window.fields().ZiuaLunii = c.day;
        window.fields().IntervalLuni = c.interval;
        window.fields().DataInceput = c.start;
        ASSERT_TRUE(window.Modifica()) << c.what;
        const RecurringInvoiceRow changed = RecurringStore(*db_).all().at(0);
        EXPECT_EQ(changed.EmisPanaLa, c.issuedUpTo) << c.what;
        EXPECT_EQ(window.lines().at(0).cells.at(9), c.next) << c.what;
        // The change keeps the template's lines and its single mark.
        EXPECT_EQ(changed.lines.size(), 2u) << c.what;
        EXPECT_EQ(RecurringStore(*db_).issued(changed.ID).size(), 1u) << c.what;
        // No run in February issues a second invoice for it.
        const FixedClock late{2025, 2, 28, 8, 0, 0};
        EXPECT_TRUE(run(*db_, late).due().empty()) << c.what;
    }
}

TEST_P(RecurringInvoicesTest, AChangedTemplateTakesAnotherInvoiceOrIsRefusedWithItsReason) {
    ASSERT_TRUE(addTemplate("5", date(2025, 1, 6)));
    const std::int64_t id = RecurringStore(*db_).all().at(0).ID;
    FacturiRecurenteModel window(*db_, prompter_, clock_);
    window.Deschide();
    prompter_.clear();
    // Modifica refuses until a row has been chosen with alege.
    EXPECT_FALSE(window.Modifica());
    EXPECT_EQ(prompter_.messages(),
              std::vector<std::string>{
                  "Alegeti din lista factura recurenta de modificat (Enter pe rand) !"});

    ASSERT_TRUE(window.alege(0));
    window.fields().ZiuaLunii = "40";
    EXPECT_FALSE(window.Modifica());
    EXPECT_EQ(prompter_.messages().back(), "Ziua lunii este un numar de la 1 la 31 !");
    window.fields().ZiuaLunii = "5";
    window.fields().SerieEmitere = "Z";
    EXPECT_FALSE(window.Modifica());
    EXPECT_EQ(prompter_.messages().back(), "Seria de facturi \"Z\" nu exista !");
    // Both refusals left the stored template unchanged.
    EXPECT_EQ(RecurringStore(*db_).all().at(0).SerieDocument, "FCT");

    // Another invoice, for another client with one line, in series B: the same template, its
    // copy replaced.
    ClientStore(*db_).add({.ClientNume = "Beta SRL", .ClientCodFiscal = "RO14399840"});
    issue("RON (Leu)", "", "Beta SRL");
    window.fields().SerieEmitere = "B";
    window.fields().NumarFactura = "2";
    // The same template ID now copies FCT 2 for Beta SRL in series B. The old lines are replaced,
    // leaving 2 line rows in total rather than 4.
    ASSERT_TRUE(window.Modifica());
    const auto rows = RecurringStore(*db_).all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID, id);
    EXPECT_EQ(rows[0].client.ClientNume, "Beta SRL");
    EXPECT_EQ(rows[0].SerieDocument, "B");
    EXPECT_EQ(rows[0].lines.size(), 2u);
    EXPECT_EQ(Rows::select(*db_, "SELECT count(*) FROM qxFacturaRecurentaLinie"),
              (std::vector<Rows::Row>{{"2"}}));
    // A template deleted elsewhere meanwhile is told, not written again.
    db_->execute("DELETE FROM qxFacturaRecurenta");
    // The template is gone from the database, so Modifica reports that and does not write it back.
    EXPECT_FALSE(window.Modifica());
    EXPECT_EQ(prompter_.messages().back(), "Factura recurenta aleasa nu mai exista !");
    EXPECT_TRUE(RecurringStore(*db_).all().empty());
}

// Runs every TEST_P above once per engine parameter, the same parameter refuseMarks reads through
// GetParam.
QUORINT_ON_BOTH_ENGINES(RecurringInvoicesTest);

}  // namespace
}  // namespace quorint::test
