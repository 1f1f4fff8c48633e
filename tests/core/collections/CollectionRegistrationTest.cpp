/*
 * Tests the collection flow. SelIncasareModel lists a client's open invoices in one currency and
 * takes an amount for each ticked invoice. IncasareModel turns that list into a receipt and writes
 * the receipt, its shares, the lowered rests and the series counter. IncasareFaraFacturaModel
 * writes a receipt without invoices, and ReceiptSeries hands out receipt numbers. The fixture
 * keeps one invoice list that all its helpers share, so a test calls open, then collect, then
 * registerReceipt, which runs cmdIncasare_Click and then IncasareModel's Form_Load, kind choice
 * and cmdIncaseaza_Click in that order. Assertions read the stored rows back through the db_ and
 * rows the CompanyDatabase base provides.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CompanyDatabase.h"
#include "FixedClock.h"
#include "Invoices.h"
#include "ScriptedPrompter.h"
#include "core/collections/IncasareFaraFacturaModel.h"
#include "core/collections/IncasareModel.h"
#include "core/collections/SelIncasareModel.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/ClientStore.h"
#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

// Every helper acts on the single invoices_ list, so the ticks, amounts and sort a test sets carry
// into registerReceipt.
class CollectionRegistrationTest : public CompanyDatabase {
  protected:
    // The series is active when its FurnizorSerieActiva text is "activ" and inactive when it is
    // empty.
    void addReceiptSeries(const std::string& series, std::int64_t counter, bool active) {
        DocumentSeriesStore(*db_).add({.FurnizorTipDocument = "Chitanta",
                                       .FurnizorSerieDocument = series,
                                       .FurnizorNrCurentDocument = counter,
                                       .FurnizorSerieActiva = active ? "activ" : ""});
    }

    // Returns the new document's ID. Foreign invoices get rate 4.9 and lei ones an empty rate; the
    // default date, 5 March, falls before the fixed clock's 20 March.
    std::int64_t invoice(const std::string& number, const std::string& total,
                         const std::string& date = "2015-03-05 00:00:00",
                         const std::string& currency = "RON") {
        return Invoices::add(*db_, {.number = number,
                                    .total = total,
                                    .currency = currency,
                                    .date = date,
                                    .rate = currency == "RON" ? "" : "4.9"});
    }

    // The invoice window opened on client "Alfa SRL" (index 0: no client).
    SelIncasareModel& open(bool withClient = true, const std::string& currency = "RON (Leu)") {
        // Form_Load comes first, then the currency, then the client. Choosing a client refreshes
        // the list and drops every tick.
        invoices_.Form_Load();
        invoices_.cboSelectieValuta_Click(currency);
        if (withClient) {
            const auto& clients = invoices_.clients();
            // Index 0 is the no-client entry and is skipped. If "Alfa SRL" is not offered, no
            // client is clicked and the list stays as without one.
            for (std::size_t i = 1; i < clients.size(); ++i) {
                if (clients[i] == "Alfa SRL") invoices_.cboClientNume_Click(static_cast<int>(i));
            }
        }
        return invoices_;
    }

    // A missing invoice records a failure but returns row 0, so the test goes on against the first
    // row.
    std::size_t rowOf(const std::string& seriesAndNumber) {
        for (std::size_t i = 0; i < invoices_.rowCount(); ++i) {
            if (invoices_.row(i).serieFactura == seriesAndNumber) return i;
        }
        ADD_FAILURE() << seriesAndNumber << " is not listed";
        return 0;
    }

    // Ticking fills the row's amount with its whole rest, and the typed amount then replaces it
    // for that row.
    void collect(const std::string& seriesAndNumber, const std::string& amount) {
        const std::size_t row = rowOf(seriesAndNumber);
        invoices_.tick(row, true);
        invoices_.txtValDeIncasat_Change(amount);
    }

    // "Incasare", then a receipt of the active series on "Incaseaza".
    bool registerReceipt(const std::string& kind = "Chitanta", const std::string& number = "") {
        // The list can refuse, for example with no amount, a zero share or a bad rate; the
        // collection window is then never built.
        if (!invoices_.cmdIncasare_Click()) return false;
        IncasareModel collection(*db_, prompter_, clock_, invoices_);
        collection.Form_Load();
        collection.cboTipDocumentIncasare_Click(kind);
        // A number is typed only for kinds without a series, such as "OP 123"; a Chitanta takes
        // its number from the active series.
        if (!number.empty()) collection.setTxtNrDocument(number);
        return collection.cmdIncaseaza_Click();
    }

    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < invoices_.rowCount(); ++i) {
            names.push_back(invoices_.row(i).serieFactura);
        }
        return names;
    }

    // at() throws std::out_of_range if the query returns no row or no column.
    std::optional<std::string> column(const std::string& sql) { return rows(sql).at(0).at(0); }

    // Collections made at this clock store only the date, 2015-03-20 00:00:00.
    FixedClock clock_{2015, 3, 20, 10, 0, 0};
    ScriptedPrompter prompter_;
    // This member must stay declared after clock_ and prompter_, because it is built from them and
    // members are built in declaration order.
    SelIncasareModel invoices_{*db_, prompter_, clock_, dir_.path() / "RO1.ini", {}};
};

// Without a client only one box can be ticked. Ticking row 1 unticks row 0 and clears its amount,
// and unticking the last ticked row is ignored, so the total stays at that row's rest.
TEST_P(CollectionRegistrationTest, WithoutAClientOnlyOneInvoiceStaysTicked) {
    invoice("1", "100");
    invoice("2", "200");
    open(false);
    ASSERT_EQ(invoices_.rowCount(), 2u);
    invoices_.tick(0, true);
    invoices_.tick(1, true);
    EXPECT_FALSE(invoices_.row(0).ticked);
    EXPECT_EQ(invoices_.row(0).valoareDeIncasat, "");
    EXPECT_TRUE(invoices_.row(1).ticked);
    invoices_.tick(1, false);
    EXPECT_TRUE(invoices_.row(1).ticked);
    EXPECT_EQ(invoices_.txtTotalValDeIncasat(), invoices_.row(1).restDePlata);
}

// A script naming its client reads that client's invoices only, its name as typed whatever the
// case; a client no document names is no client, and a search finds among every client's.
TEST_P(CollectionRegistrationTest, AScriptOpensTheListOfTheClientItNames) {
    invoice("1", "100");
    Invoices::add(*db_, {.number = "2", .total = "200", .client = "Beta SRL"});
    EXPECT_TRUE(invoices_.openForClient("alfa srl"));
    EXPECT_EQ(invoices_.clients(),
              (std::vector<std::string>{SelIncasareModel::kNoClient, "alfa srl"}));
    EXPECT_EQ(listed(), std::vector<std::string>{"FCT1"});
    // An unknown client returns false and leaves only the no-client entry. The second argument
    // searches among every client's invoices and finds Beta SRL's FCT2.
    EXPECT_FALSE(invoices_.openForClient("Gama SRL", "FCT2"));
    EXPECT_EQ(invoices_.clients().size(), 1u);
    EXPECT_EQ(listed(), std::vector<std::string>{"FCT2"});
}

TEST_P(CollectionRegistrationTest, WithAClientEveryBoxTicksAndClears) {
    invoice("1", "100");
    invoice("2", "200");
    open();
    invoices_.tick(0, true);
    invoices_.tick(1, true);
    EXPECT_TRUE(invoices_.row(0).ticked);
    EXPECT_TRUE(invoices_.row(1).ticked);
    // The total of 100 and 200 is shown with two decimals.
    EXPECT_EQ(invoices_.txtTotalValDeIncasat(), "300.00");
    invoices_.tick(0, false);
    EXPECT_FALSE(invoices_.row(0).ticked);
    EXPECT_EQ(invoices_.row(0).valoareDeIncasat, "");
    EXPECT_EQ(invoices_.txtTotalValDeIncasat(), "100.00");
}

// Ticking fills the whole rest of 238.00. Typing 300 raises kTooMuch under the title "Quorint",
// sets the share to "0" and brings the total to 0.00.
TEST_P(CollectionRegistrationTest, AnAmountAboveTheRestIsWarnedAndBecomesZero) {
    invoice("1", "238");
    open();
    invoices_.tick(0, true);
    EXPECT_EQ(invoices_.row(0).valoareDeIncasat, "238.00");
    EXPECT_EQ(invoices_.txtValDeIncasat(), "238.00");
    invoices_.txtValDeIncasat_Change("300");
    ASSERT_EQ(prompter_.messages(), std::vector<std::string>{SelIncasareModel::kTooMuch});
    EXPECT_EQ(prompter_.shown()[0].title, "Quorint");
    EXPECT_EQ(invoices_.row(0).valoareDeIncasat, "0");
    EXPECT_EQ(invoices_.txtTotalValDeIncasat(), "0.00");
}

// With one foreign invoice ticked, its own rate of 4.9 may be used. A second ticked invoice
// disables that option and falls back to optionCursBNR, even after the invoice rate had been
// chosen.
TEST_P(CollectionRegistrationTest, TwoForeignInvoicesDisableTheInvoiceRate) {
    invoice("1", "100", "2015-03-05 00:00:00", "EUR");
    invoice("2", "100", "2015-03-05 00:00:00", "EUR");
    open(true, "EURO");
    ASSERT_EQ(invoices_.rowCount(), 2u);
    invoices_.tick(0, true);
    EXPECT_TRUE(invoices_.optionCursFacturaEnabled());
    EXPECT_EQ(invoices_.optionCursFacturaCaption(), "utilizeaza cursul de pe factura (4.9)");
    invoices_.setOptionCursFactura(true);
    EXPECT_EQ(invoices_.rateInForce(), AmountText::read("4.9"));
    invoices_.tick(1, true);
    EXPECT_FALSE(invoices_.optionCursFacturaEnabled());
    EXPECT_EQ(invoices_.optionCursFacturaCaption(), "nu se poate utiliza cursul de pe factura !");
    EXPECT_TRUE(invoices_.optionCursBNR());
    EXPECT_EQ(invoices_.lblTotalValoareIncasare(), "Total valoare de incasat (EUR):");
}

// The rate turns the amount into lei for the books: only a plain number above 0 is one.
TEST_P(CollectionRegistrationTest, ATypedRateIsAPositiveNumber) {
    invoice("1", "100", "2015-03-05 00:00:00", "EUR");
    // Zero, zero with decimals, a negative, text, a comma decimal and trailing text are each
    // refused. open reruns Form_Load on every pass.
    for (const std::string rate : {"0", "0.0000", "-4.9", "abc", "4,9", "4.9x"}) {
        SCOPED_TRACE(rate);
        prompter_.clear();
        open(true, "EURO");
        collect("FCT1", "40");
        invoices_.setTxtCursValutar(rate);
        EXPECT_FALSE(invoices_.cmdIncasare_Click());
        EXPECT_EQ(prompter_.messages(),
                  std::vector<std::string>{"Cursul valutar \"" + rate +
                                           "\" nu este valid: introduceti un numar mai mare "
                                           "decat 0, cu \".\" pentru zecimale"});
    }
    // The last pass's list is still open with FCT1 ticked at 40, so only the rate changes before
    // the accepted click.
    prompter_.clear();
    invoices_.setTxtCursValutar("4.95");
    EXPECT_TRUE(invoices_.cmdIncasare_Click());
    EXPECT_TRUE(prompter_.messages().empty());
}

TEST_P(CollectionRegistrationTest, OnlyInvoicesOfTheChosenCurrencyAreListed) {
    invoice("1", "100");
    invoice("2", "100", "2015-03-05 00:00:00", "EUR");
    Invoices::add(*db_, {.number = "3", .total = "100", .type = "Proforma"});
    const auto cancelled = invoice("4", "100");
    // Anulat = -1 marks the invoice cancelled, so it is not listed; the Proforma is not listed
    // either.
    db_->execute("UPDATE tblDocumente SET Anulat = -1 WHERE ID = ?", cancelled);
    open();
    EXPECT_EQ(listed(), std::vector<std::string>{"FCT1"});
    invoices_.cboSelectieValuta_Click("EURO");
    EXPECT_EQ(listed(), std::vector<std::string>{"FCT2"});
}

// Both openings start in the currency last chosen in the document editor; a kept text that is
// no currency of the list opens in lei.
TEST_P(CollectionRegistrationTest, OpeningTakesTheEditorsLastCurrency) {
    struct Case {
        const char* kept;
        const char* currency;
    };
    // A kept text must match a list entry exactly: "EUR", "usd" and the empty text all open in
    // lei.
    const Case cases[] = {{"EURO", "EURO"},  {"USD", "USD"},       {"RON (Leu)", "RON (Leu)"},
                          {"", "RON (Leu)"}, {"EUR", "RON (Leu)"}, {"usd", "RON (Leu)"}};
    for (const Case& c : cases) {
        IniFile::INIwrite(dir_.path() / "RO1.ini", "Main", "FacturaIn", c.kept);
        // The currency is set to USD before each opening, so a leftover from the previous case
        // cannot pass for the expected one.
        invoices_.cboSelectieValuta_Click("USD");
        invoices_.Form_Load();
        EXPECT_EQ(invoices_.currency(), c.currency) << "window, kept " << c.kept;
        invoices_.cboSelectieValuta_Click("USD");
        invoices_.openForClient("Alfa SRL");
        EXPECT_EQ(invoices_.currency(), c.currency) << "script, kept " << c.kept;
    }
}

// Ticks belong to invoices, not to places in the list: a sort moves them with their rows, a
// search or a period keeps those of the invoices it still lists and drops the others with
// their amounts, and the refresh that choosing a client runs drops them all.
TEST_P(CollectionRegistrationTest, TicksFollowTheirInvoicesWhileTheListStillShowsThem) {
    invoice("1", "100");
    invoice("2", "200");
    invoice("3", "300");
    open();
    collect("FCT1", "40");
    collect("FCT3", "300");
    // Lists the ticked rows as "series=amount" in the order the list shows them.
    const auto ticked = [this] {
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < invoices_.rowCount(); ++i) {
            const InvoiceListRow row = invoices_.row(i);
            if (row.ticked) shown.push_back(row.serieFactura + "=" + row.valoareDeIncasat);
        }
        return shown;
    };
    invoices_.sortBy(SelIncasareModel::Column::SerieFactura, false);
    EXPECT_EQ(listed(), (std::vector<std::string>{"FCT3", "FCT2", "FCT1"}));
    EXPECT_EQ(ticked(), (std::vector<std::string>{"FCT3=300", "FCT1=40"}));
    EXPECT_EQ(invoices_.txtTotalValDeIncasat(), "340.00");

    // The search ignores case. It hides FCT3, which loses its tick and its 300, so the total drops
    // to 40.00.
    invoices_.txtCautare_Change("fct1");
    EXPECT_EQ(ticked(), std::vector<std::string>{"FCT1=40"});
    EXPECT_EQ(invoices_.txtTotalValDeIncasat(), "40.00");
    invoices_.txtCautare_Change("");
    // The March period lists all three invoices again, but FCT3 stays unticked because the search
    // had dropped its tick, not hidden it.
    invoices_.setIssuedPeriod(true, std::chrono::year{2015} / 3 / 1,
                              std::chrono::year{2015} / 3 / 31);
    EXPECT_EQ(listed(), (std::vector<std::string>{"FCT3", "FCT2", "FCT1"}));
    EXPECT_EQ(ticked(), std::vector<std::string>{"FCT1=40"});
    EXPECT_EQ(invoices_.tickedIds().size(), 1u);

    // Calling the client choice again runs the refresh that drops every tick.
    invoices_.cboClientNume_Click();
    EXPECT_TRUE(ticked().empty());
    EXPECT_EQ(invoices_.txtTotalValDeIncasat(), "0.00");
}

// The collection records the ClientID of the chosen client's oldest document in the chosen
// currency, whatever its type; without a client, none.
TEST_P(CollectionRegistrationTest, TheClientIdIsTheOldestDocumentsOfTheClientInTheCurrency) {
    // Setting ClientID directly lets each case show which document's ClientID the collection
    // takes.
    const auto setClientId = [this](std::int64_t document, int client) {
        db_->execute("UPDATE tblDocumente SET ClientID = ? WHERE ID = ?", client, document);
    };
    setClientId(Invoices::add(*db_, {.number = "1", .total = "100", .type = "Proforma"}), 3);
    setClientId(invoice("2", "100", "2015-03-05 00:00:00", "EUR"), 4);
    setClientId(invoice("3", "100"), 5);
    const struct {
        const char* currency;
        bool withClient;
        std::int64_t recorded;
    } cases[] = {
        {"RON (Leu)", true, 3}, {"EURO", true, 4}, {"USD", true, 0}, {"RON (Leu)", false, 0}};
    for (const auto& c : cases) {
        open(c.withClient, c.currency);
        EXPECT_EQ(invoices_.clientId(), c.recorded) << c.currency;
    }
}

TEST_P(CollectionRegistrationTest, ReceiptPaysOneInFullAndOneInPart) {
    addReceiptSeries("CH", 15, true);
    const auto a = invoice("12", "100", "2015-03-05 00:00:00");
    const auto b = invoice("13", "50", "2015-03-06 00:00:00");
    open();
    collect("FCT12", "100");
    collect("FCT13", "20");
    // The list shows the newest first; the entries follow the list.
    invoices_.sortBy(SelIncasareModel::Column::SerieFactura, true);
    // The receipt takes number 15 from the series, totals 100 + 20 = 120.00, stores rate 0 for lei
    // and moves the counter to 16.
    ASSERT_TRUE(registerReceipt());

    // Each entry is "series+number / dd.mm.yyyy" followed by ", ". "(partial)" marks a share below
    // that invoice's rest.
    EXPECT_EQ(column("SELECT Date_Factura FROM tblIncasari"),
              "FCT12 / 05.03.2015, FCT13 / 06.03.2015(partial), ");
    EXPECT_EQ(Invoices::rest(*db_, a), "0");
    EXPECT_EQ(Invoices::rest(*db_, b), "30");
    // FCT12, now paid in full, leaves the list; FCT13 stays with a rest of 30.
    EXPECT_EQ(listed(), std::vector<std::string>{"FCT13"});
    const auto stored = rows(
        "SELECT TipIncasare, SerieChitanta, NumarDocument, ValoareIncasare, Moneda, CursValutar, "
        "TotalValoare_Ron, ClientNume, ClientID, DataIncasare FROM tblIncasari");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], (Rows::Row{"Chitanta", "CH", "15", "120.00", "RON", "0", "120", "Alfa SRL",
                                    "7", "2015-03-20 00:00:00"}));
    EXPECT_EQ(
        rows("SELECT IDFactura, ValoareIncasare, Anulat FROM tblIncasaridefalcate"),
        (std::vector<Rows::Row>{{std::to_string(a), "100", "0"}, {std::to_string(b), "20", "0"}}));
    EXPECT_EQ(column("SELECT FurnizorNrCurentDocument FROM tblSeriiDocumenteFurnizor"), "16");
}

// Without a sort the list shows the newest first, so FCT13 of the 6th comes before FCT12 of the
// 5th.
TEST_P(CollectionRegistrationTest, EntriesFollowTheListOrder) {
    addReceiptSeries("CH", 1, true);
    invoice("12", "100");
    invoice("13", "50", "2015-03-06 00:00:00");
    open();
    collect("FCT12", "100");
    collect("FCT13", "50");
    ASSERT_TRUE(registerReceipt());
    EXPECT_EQ(column("SELECT Date_Factura FROM tblIncasari"),
              "FCT13 / 06.03.2015, FCT12 / 05.03.2015, ");
}

// Typing 80 against FCT13's rest of 50 gives the one warning and sets its share to 0. That zero
// share blocks Incasare until FCT13 is unticked.
TEST_P(CollectionRegistrationTest, ASharePutBackToZeroIsRefusedUntilItsInvoiceIsUnticked) {
    addReceiptSeries("CH", 1, true);
    const auto a = invoice("12", "100");
    const auto b = invoice("13", "50", "2015-03-06 00:00:00");
    open();
    collect("FCT12", "100");
    collect("FCT13", "80");
    ASSERT_EQ(prompter_.messages().size(), 1u);
    EXPECT_FALSE(invoices_.cmdIncasare_Click());
    EXPECT_EQ(prompter_.messages().back(),
              "Valoarea de incasat pentru factura FCT13 trebuie sa fie mai mare decat zero !");

    invoices_.tick(rowOf("FCT13"), false);
    ASSERT_TRUE(registerReceipt());
    EXPECT_EQ(column("SELECT Date_Factura FROM tblIncasari"), "FCT12 / 05.03.2015, ");
    EXPECT_EQ(Invoices::rest(*db_, a), "0");
    EXPECT_EQ(Invoices::rest(*db_, b), "50");
    EXPECT_EQ(column("SELECT count(*) FROM tblIncasaridefalcate"), "1");
}

// A share is refused before anything is written when it would raise the debt, or when it has
// more decimals than the receipt's total shows.
TEST_P(CollectionRegistrationTest, SharesOfNothingOrLessOrOfTooManyDecimalsAreRefused) {
    const std::string zero =
        "Valoarea de incasat pentru factura FCT1 trebuie sa fie mai mare decat zero !";
    struct Case {
        const char* typed;
        std::vector<std::string> messages;
    };
    // Every case gives FCT2 a valid share of 5, so only FCT1's typed value decides the refusal.
    // "1.005" has three decimals against the format 0.00.
    const Case cases[] = {
        // A negative amount is put back to zero as it is typed.
        {"-3", {SelIncasareModel::kNotPositive, zero}},
        {"0", {zero}},
        {"1.005",
         {"Valoarea de incasat pentru factura FCT1 (1.005) are mai multe zecimale decat "
          "formatul valorilor (0.00) !"}},
    };
    addReceiptSeries("CH", 1, true);
    const auto a = invoice("1", "100");
    invoice("2", "100");
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        invoices_.tick(rowOf("FCT1"), true);
        invoices_.tick(rowOf("FCT2"), true);
        invoices_.selectRow(rowOf("FCT2"));
        invoices_.txtValDeIncasat_Change("5");
        invoices_.selectRow(rowOf("FCT1"));
        // Only the messages raised by this case are compared.
        const std::size_t before = prompter_.messages().size();
        invoices_.txtValDeIncasat_Change(c.typed);
        EXPECT_FALSE(invoices_.cmdIncasare_Click());
        const std::vector<std::string> messages = prompter_.messages();
        EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(before),
                                           messages.end()),
                  c.messages);
        // Unticking both invoices resets them for the next case.
        invoices_.tick(rowOf("FCT1"), false);
        invoices_.tick(rowOf("FCT2"), false);
    }
    EXPECT_EQ(column("SELECT count(*) FROM tblIncasari"), "0");
    EXPECT_EQ(Invoices::rest(*db_, a), "100");
}

// Two installations collect the whole rest of one invoice at once, each from the list it read
// before the other wrote. A third holds the write lock until both have read, so the two saves
// meet whatever the timing: the rest read under the lock lets only one through.
TEST_P(CollectionRegistrationTest, TwoCollectionsOfTheWholeRestAtOnceLetOnlyOneThrough) {
    addReceiptSeries("CH", 1, true);
    const auto a = invoice("1", "11.90");
    Database holder = connectAgain();
    std::optional<Transaction> hold;
    hold.emplace(holder, Transaction::Mode::Immediate);

    std::atomic<int> ready{0};
    std::vector<std::string> messages(2);
    std::array<bool, 2> collected{};
    const auto installation = [&](std::size_t which) {
        // The 30-second argument lets each installation wait on the held lock instead of failing
        // at once.
        Database db = connectAgain(std::chrono::seconds(30));
        ScriptedPrompter prompter;
        SelIncasareModel list(db, prompter, clock_, dir_.path() / "RO1.ini", {});
        list.Form_Load();
        list.cboSelectieValuta_Click("RON (Leu)");
        list.cboClientNume_Click(1);
        list.tick(0, true);
        const bool listed = list.rowCount() == 1 && list.row(0).valoareDeIncasat == "11.90";
        const bool opened = list.cmdIncasare_Click();
        IncasareModel collection(db, prompter, clock_, list);
        collection.Form_Load();
        collection.cboTipDocumentIncasare_Click("Chitanta");
        // ready counts installations that have read the rest of 11.90 and opened the collection.
        // The main thread commits only once both have, so both saves meet the same stale list.
        ++ready;
        // Each thread writes only its own slot of collected and messages, and the reads follow the
        // joins.
        collected[which] = listed && opened && collection.cmdIncaseaza_Click();
        if (!prompter.messages().empty()) messages[which] = prompter.messages().back();
    };
    std::thread first(installation, 0);
    std::thread second(installation, 1);
    while (ready < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    hold->commit();
    first.join();
    second.join();

    // Exactly one installation must succeed.
    EXPECT_NE(collected[0], collected[1]) << messages[0] << " / " << messages[1];
    const std::string& refused = collected[0] ? messages[1] : messages[0];
    EXPECT_EQ(refused,
              "Incasarea nu a fost inregistrata: restul de plata al facturii FCT1 este acum "
              "0.00, mai mic decat valoarea incasata 11.90 (o alta incasare a fost inregistrata "
              "intre timp)");
    EXPECT_EQ(Invoices::rest(*db_, a), "0");
    EXPECT_EQ(column("SELECT count(*) FROM tblIncasari"), "1");
    // The counter is 2: the one stored receipt took number 1, and the refused one took none.
    EXPECT_EQ(column("SELECT FurnizorNrCurentDocument FROM tblSeriiDocumenteFurnizor"), "2");
}

// 1190.00 − 0.3 must be stored as exactly 1189.7, with no binary remainder such as 1189.69999.
TEST_P(CollectionRegistrationTest, ARestIsLoweredExactly) {
    addReceiptSeries("CH", 1, true);
    const auto a = Invoices::add(*db_, {.number = "1", .total = "1190.00"});
    open();
    collect("FCT1", "0.3");
    ASSERT_TRUE(registerReceipt());
    EXPECT_EQ(Invoices::rest(*db_, a), "1189.7");
}

// An Ordin de Plata stores no series and the typed number, and leaves the counter at 15.
TEST_P(CollectionRegistrationTest, APaymentOrderKeepsTheCounter) {
    addReceiptSeries("CH", 15, true);
    invoice("1", "100");
    open();
    collect("FCT1", "40");
    ASSERT_TRUE(registerReceipt("Ordin de Plata", "OP 123"));
    EXPECT_EQ(rows("SELECT TipIncasare, SerieChitanta, NumarDocument FROM tblIncasari"),
              (std::vector<Rows::Row>{{"Ordin de Plata", "", "OP 123"}}));
    EXPECT_EQ(column("SELECT FurnizorNrCurentDocument FROM tblSeriiDocumenteFurnizor"), "15");
}

// With no kind chosen the first click stops at the kind. CEC without a number stops at the number.
// Both messages show, the first with the Error icon, and neither the receipt table nor the rest of
// 100 changes.
TEST_P(CollectionRegistrationTest, ChecksStopInTheirOrderAndWriteNothing) {
    addReceiptSeries("CH", 1, true);
    invoice("1", "100");
    open();
    collect("FCT1", "40");
    ASSERT_TRUE(invoices_.cmdIncasare_Click());
    IncasareModel collection(*db_, prompter_, clock_, invoices_);
    collection.Form_Load();
    EXPECT_FALSE(collection.cmdIncaseaza_Click());
    collection.cboTipDocumentIncasare_Click("CEC");
    EXPECT_FALSE(collection.cmdIncaseaza_Click());
    EXPECT_EQ(prompter_.messages(),
              (std::vector<std::string>{"Selectati tipul documentului !",
                                        "Introduceti seria si numarul documentului"}));
    EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(column("SELECT count(*) FROM tblIncasari"), "0");
    EXPECT_EQ(column("SELECT RestDePlata FROM tblDocumente"), "100");
}

// Nothing is ticked, so Incasare refuses with the message and opens nothing.
TEST_P(CollectionRegistrationTest, NothingToCollectOpensNothing) {
    invoice("1", "100");
    open();
    EXPECT_FALSE(invoices_.cmdIncasare_Click());
    EXPECT_EQ(prompter_.messages(),
              std::vector<std::string>{"Nu ati introdus nici o valoare de incasat  !"});
}

// answerNo declines to define a series now, so the kind returns to "---" and the choice reports
// false.
TEST_P(CollectionRegistrationTest, WithoutReceiptSeriesTheKindGoesBackAndAsks) {
    invoice("1", "100");
    open();
    collect("FCT1", "40");
    ASSERT_TRUE(invoices_.cmdIncasare_Click());
    IncasareModel collection(*db_, prompter_, clock_, invoices_);
    collection.Form_Load();
    prompter_.answerNo();
    EXPECT_FALSE(collection.cboTipDocumentIncasare_Click("Chitanta"));
    EXPECT_EQ(collection.kind(), "---");
    EXPECT_EQ(prompter_.shown().back().text,
              "Nu ati definit inca o serie pentru Chitante !\nVreti sa definiti una acum ?");
    EXPECT_EQ(prompter_.shown().back().title, "Lipsa seria Chitanta");
}

TEST_P(CollectionRegistrationTest, ChoosingASeriesMakesItTheActiveOne) {
    addReceiptSeries("CH", 15, true);
    addReceiptSeries("CX", 40, false);
    // fill preselects the active CH at 15. choose(1) switches to CX at 40 and stores CX as active,
    // which a fresh ReceiptSeries then preselects.
    ReceiptSeries series(*db_);
    series.fill();
    EXPECT_EQ(series.selectedSeries(), "CH");
    EXPECT_EQ(series.number(), "15");
    series.choose(1);
    EXPECT_EQ(series.number(), "40");
    ReceiptSeries again(*db_);
    again.fill();
    EXPECT_EQ(again.selectedSeries(), "CX");
}

// take returns the current number and moves the counter on.
TEST_P(CollectionRegistrationTest, ATakenNumberIsNeverGivenTwice) {
    addReceiptSeries("CH", 15, true);
    ReceiptSeries series(*db_);
    series.fill();
    EXPECT_EQ(series.take(), "15");
    // A counter set back by hand still skips the numbers stored meanwhile.
    db_->execute(
        "INSERT INTO tblIncasari (TipIncasare, SerieChitanta, NumarDocument) "
        "VALUES ('Chitanta', 'CH', '16')");
    // With CH 16 already stored, the next take skips to 17 and the counter moves to 18.
    EXPECT_EQ(series.take(), "17");
    EXPECT_EQ(column("SELECT FurnizorNrCurentDocument FROM tblSeriiDocumenteFurnizor"), "18");
}

class WithoutInvoiceTest : public CollectionRegistrationTest {
  protected:
    // Form_Load, currency, Form_Activate, client name, client details, amount, rate and purpose
    // are set in this order.
    IncasareFaraFacturaModel& fill(const std::string& currency, const std::string& amount,
                                   const std::string& rate = "") {
        receipt_.Form_Load();
        receipt_.cboSelectieValuta_Click(currency);
        receipt_.Form_Activate();
        receipt_.cboClientNume_Change("Gama SRL");
        receipt_.client().ClientSediu = "Str. Lunga 1";
        receipt_.client().ClientJudet = "Cluj";
        receipt_.client().ClientCodFiscal = "RO99";
        receipt_.setAmount(amount);
        receipt_.setTxtCursValutar(rate);
        receipt_.setReprezentand("Avans lucrari");
        return receipt_;
    }

    IncasareFaraFacturaModel receipt_{*db_, prompter_, clock_, dir_.path() / "RO1.ini", {}};
};

// 100 EUR at 4.9500 stores rate 4.95 and 495 lei; 150 lei stores rate 0 and 150. The numbers 3 and
// 4 come from the series, and the purpose is stored followed by two blanks.
TEST_P(WithoutInvoiceTest, StoresAmountRateAndPurposeByItsOwnRules) {
    addReceiptSeries("CH", 3, true);
    ASSERT_TRUE(fill("EURO", "100", "4.9500").cmdIncaseaza_Click());
    ASSERT_TRUE(fill("RON (Leu)", "150").cmdIncaseaza_Click());
    EXPECT_EQ(
        rows("SELECT NumarDocument, ValoareIncasare, Moneda, CursValutar, "
             "TotalValoare_Ron, Date_Factura, ClientNume FROM tblIncasari ORDER BY ID"),
        (std::vector<Rows::Row>{{"3", "100", "EUR", "4.95", "495", "Avans lucrari  ", "Gama SRL"},
                                {"4", "150", "RON", "0", "150", "Avans lucrari  ", "Gama SRL"}}));
}

// A USD receipt with no rate is refused before anything is written.
TEST_P(WithoutInvoiceTest, AForeignReceiptNeedsItsRate) {
    addReceiptSeries("CH", 3, true);
    EXPECT_FALSE(fill("USD", "100").cmdIncaseaza_Click());
    EXPECT_EQ(prompter_.messages(), std::vector<std::string>{"Introduceti cursul valutar"});
    EXPECT_EQ(column("SELECT count(*) FROM tblIncasari"), "0");
}

// With auto-update on, Delta SRL enters the client nomenclator even though the receipt is refused
// for the missing address.
TEST_P(WithoutInvoiceTest, TheNomenclatorIsUpdatedBeforeTheChecks) {
    addReceiptSeries("CH", 3, true);
    receipt_.Form_Load();
    receipt_.chkAutoActualizare_Click(true);
    receipt_.Form_Activate();
    receipt_.cboClientNume_Change("Delta SRL");
    EXPECT_FALSE(receipt_.cmdIncaseaza_Click());
    EXPECT_EQ(prompter_.messages(),
              std::vector<std::string>{"Introduceti sediul cumparatorului !"});
    const auto names = ClientStore(*db_).names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].ClientNume, "Delta SRL");
}

TEST_P(WithoutInvoiceTest, ATypedRateIsAPositiveNumber) {
    addReceiptSeries("CH", 3, true);
    // "1e1" is refused although it reads as a number in scientific notation.
    for (const std::string rate : {"0", "-4.95", "abc", "4,95", "1e1"}) {
        SCOPED_TRACE(rate);
        prompter_.clear();
        EXPECT_FALSE(fill("EURO", "100", rate).cmdIncaseaza_Click());
        EXPECT_EQ(prompter_.messages(),
                  std::vector<std::string>{"Cursul valutar \"" + rate +
                                           "\" nu este valid: introduceti un numar mai mare "
                                           "decat 0, cu \".\" pentru zecimale"});
    }
    EXPECT_EQ(column("SELECT count(*) FROM tblIncasari"), "0");
}

// A name of blanks names nobody: refused as an empty one, and never kept as a client.
TEST_P(WithoutInvoiceTest, ABlankClientNameIsRefusedAndNeverKept) {
    addReceiptSeries("CH", 3, true);
    // The name is replaced after fill with auto-update on, so a refused blank name would show up
    // in the nomenclator if it were kept.
    for (const std::string name : {"", "   ", " \t "}) {
        SCOPED_TRACE('"' + name + '"');
        prompter_.clear();
        fill("RON (Leu)", "100");
        receipt_.chkAutoActualizare_Click(true);
        receipt_.cboClientNume_Change(name);
        EXPECT_FALSE(receipt_.cmdIncaseaza_Click());
        EXPECT_EQ(prompter_.messages(),
                  std::vector<std::string>{"Introduceti numele cumparatorului !"});
    }
    EXPECT_EQ(column("SELECT count(*) FROM tblIncasari"), "0");
    EXPECT_TRUE(ClientStore(*db_).names().empty());
}

// Each suite is instantiated through QUORINT_ON_BOTH_ENGINES, so TEST_P cases run once per engine
// parameter.
QUORINT_ON_BOTH_ENGINES(CollectionRegistrationTest);
QUORINT_ON_BOTH_ENGINES(WithoutInvoiceTest);

}  // namespace
}  // namespace quorint::test
