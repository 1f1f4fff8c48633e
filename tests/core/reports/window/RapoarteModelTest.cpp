/*
 * Exercises the reports window model over a small company of five documents: a plain invoice, a
 * reversal, a cancelled advance invoice in EUR, a Proforma and an Aviz. Each test drives the model
 * the way the window would, through tab clicks, filter setters and button handlers, then reads the
 * documents list back through its series column. The fixture gives one scripted prompter and one
 * fixed clock to the PDF writer, the row actions, the cancel/restore model and the CSV exporter,
 * and the model receives all of them. Every message, question and opened file therefore lands in
 * the same prompter. A derived fixture adds a fake e-Factura service and checks sending single
 * invoices and batches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeSpv.h"
#include "Files.h"
#include "FixedClock.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/collections/CancelRestoreModel.h"
#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvInvoiceStore.h"
#include "core/efactura/spv/SpvService.h"
#include "core/output/files/DocumentPdf.h"
#include "core/reports/csv/CsvExportFile.h"
#include "core/reports/window/RapoarteModel.h"
#include "core/reports/window/ReportRowActions.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using Tab = RapoarteModel::Tab;

class RapoarteModelTest : public ::testing::Test {
  protected:
    RapoarteModelTest() {
        add("Factura", "12", "Alfa Beta SRL", "RON", "119.00", false);
        add("Factura storno", "13", "Alfa Beta SRL", "RON", "-119.00", false);
        add("Factura avans", "14", "Gama SRL", "EUR", "100.00", true);
        add("Proforma", "15", "Delta SRL", "RON", "50.00", false);
        add("Aviz", "16", "Delta SRL", "RON", "60.00", false);
        // Form_Load runs last, after the rows exist, so the opening list is built from all five
        // documents.
        model_.Form_Load();
    }

    // All three amount fields carry the same total, so each document shows its whole value still
    // to be paid. Only EUR gets a rate other than 1: for AB14, 100.00 at 4.9500 gives 495 in RON,
    // the value the export test looks for.
    void add(const char* type, const char* number, const char* client, const char* currency,
             const char* total, bool cancelled) {
        // Every field not set below keeps the value of the shared sample invoice.
        DocumentRow row = PrintCompany::invoice();
        row.TipDocument = type;
        row.NumarDocument = number;
        row.ClientNume = client;
        row.Moneda = currency;
        row.TotalValoareValuta_Ron = total;
        row.ProdusTotalGENERAL = total;
        row.RestDePlata = total;
        row.CursValutar = currency == std::string("EUR") ? "4.9500" : "1";
        row.Anulat = cancelled;
        company_.add(row, {PrintCompany::line("Surub", "1", total)});
    }

    // The "Serie document" cells of the documents list, top to bottom.
    std::vector<std::string> series() {
        std::vector<std::string> shown;
        // A hundred rows from the top cover every document these tests create; rows of a kind
        // other than Data are skipped, so only document rows are counted.
        for (const auto& row : model_.documents().rows(0, 100)) {
            if (row.kind == ListModel::Row::Kind::Data) {
                shown.push_back(model_.cell(model_.documents(), row, "Serie document"));
            }
        }
        return shown;
    }

    // Members are built in declaration order, so the company, prompter and clock exist before the
    // PDF writer, and the model is built after the three collaborators it takes.
    PrintCompany company_;
    ScriptedPrompter prompter_;
    FixedClock clock_{2026, 2, 10, 9, 0, 0};
    DocumentPdf pdf_{company_.db(), prompter_, clock_,
                     DocumentPdf::Place{company_.home(), "RO1", company_.settingsFile(), "", true}};
    ReportRowActions actions_{company_.db(), prompter_, pdf_};
    CancelRestoreModel cancelRestore_{company_.db(), prompter_};
    CsvExportFile exporter_{company_.home(), prompter_, clock_, ';'};
    RapoarteModel model_{company_.db(), clock_, actions_, cancelRestore_, exporter_};
};

// The Facturi tab opens with type "Factura" yet also lists the reversal and the cancelled advance
// invoice, highest number first, and leaves out the Proforma and the Aviz. The current month runs
// from the first to the last day of the clock's month.
TEST_F(RapoarteModelTest, OpensOnEveryInvoiceNewestFirst) {
    EXPECT_EQ(model_.tab(), Tab::Facturi);
    EXPECT_STREQ(model_.caption(), "Raport Facturi");
    EXPECT_EQ(model_.strTipDocument(), "Factura");
    EXPECT_EQ(series(), (std::vector<std::string>{"AB14", "AB13", "AB12"}));
    EXPECT_EQ(model_.currentMonth(),
              (std::pair<std::string, std::string>{"2026-02-01", "2026-02-28"}));
}

TEST_F(RapoarteModelTest, EachTabListsItsTypeUnderItsCaption) {
    struct Case {
        Tab tab;
        const char* caption;
        const char* type;
        std::vector<std::string> series;
    };
    // On the Incasari tab the type is empty while the documents list still holds the three
    // invoices; Facturi comes last, so the loop also checks that returning to it restores the
    // invoice list.
    for (const Case& c :
         {Case{Tab::Proforme, "Raport Proforme", "Proforma", {"AB15"}},
          Case{Tab::Avize, "Raport Avize", "Aviz", {"AB16"}},
          Case{Tab::Incasari, "Raport Incasari", "", {"AB14", "AB13", "AB12"}},
          Case{Tab::Facturi, "Raport Facturi", "Factura", {"AB14", "AB13", "AB12"}}}) {
        model_.SSTab1_Click(c.tab);
        EXPECT_STREQ(model_.caption(), c.caption);
        EXPECT_EQ(model_.strTipDocument(), c.type);
        EXPECT_EQ(series(), c.series) << c.caption;
    }
}

TEST_F(RapoarteModelTest, ATabChangeResetsTheFiltersButKeepsTheCurrency) {
    model_.setCurrency(1);
    model_.setCancelled(ListFilter::Cancelled::Anulate);
    model_.setInvoiceKind(RapoarteModel::InvoiceKind::Storno);
    model_.setPeriod(ListFilter::Period::Issued, "2020-01-01", "2020-01-31");
    model_.setCollectionKind(1);
    // Together the five filters match no document, which proves they were all in force before the
    // tab round trip.
    EXPECT_TRUE(series().empty());
    // Moving away and back is what resets them, while the currency choice of 1, shown as RON,
    // survives.
    model_.SSTab1_Click(Tab::Incasari);
    model_.SSTab1_Click(Tab::Facturi);
    EXPECT_EQ(model_.documents().filter().cancelled, ListFilter::Cancelled::Toate);
    EXPECT_EQ(model_.documents().filter().period, ListFilter::Period::None);
    EXPECT_EQ(model_.collections().filter().collectionKind, "");
    EXPECT_EQ(model_.documents().filter().currency, "RON");
    // AB14 is in EUR, so only the two RON invoices come back; AB13 being among them shows the
    // reversal kind was reset too.
    EXPECT_EQ(series(), (std::vector<std::string>{"AB13", "AB12"}));
}

TEST_F(RapoarteModelTest, ReversalKindListsOnlyReversalsWithEveryPaidState) {
    model_.setPaid(ListFilter::Paid::CuRestDePlata);
    // Choosing the reversal kind disables the paid choices, forces the paid filter back to Toate
    // and narrows the type to "Factura storno".
    model_.setInvoiceKind(RapoarteModel::InvoiceKind::Storno);
    EXPECT_FALSE(model_.paidChoicesEnabled());
    EXPECT_EQ(model_.documents().filter().paid, ListFilter::Paid::Toate);
    EXPECT_EQ(model_.strTipDocument(), "Factura storno");
    EXPECT_EQ(series(), (std::vector<std::string>{"AB13"}));
    // Normale leaves out both the reversal and the advance invoice AB14, so only AB12 remains.
    model_.setInvoiceKind(RapoarteModel::InvoiceKind::Normale);
    EXPECT_EQ(series(), (std::vector<std::string>{"AB12"}));
}

TEST_F(RapoarteModelTest, MailOfAReversalRowNamesItsKindInTheSubject) {
    // rowOf finds a list row by type, series and number.
    const auto row = model_.rowOf({"Factura storno", "AB", "13"});
    ASSERT_TRUE(row);
    // The subject joins the row's type with its series and number, the recipient is the address
    // stored on the document, and the attached PDF is written to disk.
    const auto mail = model_.cmdEmail_Click(*row);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject, "Factura storno AB13");
    EXPECT_EQ(mail->recipient, "client@alfa.ro");
    EXPECT_TRUE(fs::exists(mail->pdf));
}

TEST_F(RapoarteModelTest, ExportWritesTheListAsShownAndOpensIt) {
    // The search is matched regardless of case, so it finds all three invoice series.
    model_.setSearch("ab1");
    // "Serie document" descending, then ascending.
    model_.documents().Sorteaza_Coloana(5);
    model_.documents().Sorteaza_Coloana(5);
    // The list is written in its current filter and sort order and then opened through the
    // prompter.
    const auto file = model_.cmdExport_Listview1();
    ASSERT_TRUE(file);
    EXPECT_EQ(prompter_.opened(), (std::vector<std::string>{*file}));
    const std::string text = Files::read(*file);
    // Header, three invoices in the sorted order, the empty and the totals row.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << text;
    const auto at12 = text.find("AB12");
    const auto at14 = text.find("AB14");
    ASSERT_NE(at12, std::string::npos);
    // 495 is AB14's 100.00 EUR times its 4.9500 rate; it must stand as a whole cell between two of
    // the exporter's ';' separators.
    EXPECT_NE(text.find(";495;"), std::string::npos) << text;
    EXPECT_NE(text.find("Total:"), std::string::npos);
    // AB12 before AB14 shows that the second click left the column ascending.
    EXPECT_LT(at12, at14) << text;
}

// The reports window's model sending to a fake of the e-Factura online system.
class RapoarteSpvTest : public RapoarteModelTest {
  protected:
    // Stores the fake service's application and tokens in the company database before any test
    // sends, so the service finds credentials already in place.
    RapoarteSpvTest() {
        SpvAccountStore accounts(company_.db());
        accounts.saveApplication(FakeSpv::kClientId, FakeSpv::kClientSecret,
                                 "https://localhost/callback");
        accounts.saveTokens(FakeSpv::kFirstAccess, FakeSpv::kFirstRefresh, 0);
        sendable();
    }

    // Addresses that name their town, as an electronic invoice needs them.
    void sendable() {
        // The statement has no WHERE clause, so every document present at that moment gets the
        // addresses; tests that add invoices later must call this again. The refresh makes the
        // list, loaded earlier, read the rows anew.
        company_.db().execute(
            "UPDATE tblDocumente SET FurnizorSediu = 'Strada Lunga nr. 1, Cluj-Napoca', "
            "ClientSediu = 'Bulevardul Eroilor nr. 7, Brasov'");
        model_.documents().refresh();
    }

    SpvService service(const std::string& url) {
        // Both service addresses point at the given url. The pause callback does nothing, so any
        // wait the client asks for returns at once. The service keeps its files under the
        // company's efactura folder.
        return SpvService(
            company_.db(), prompter_, clock_,
            SpvClient({url, url, "test"}, HttpClient(), [](std::chrono::milliseconds) {}),
            company_.home() / "efactura");
    }

    // Everything the user was told, for a failure's report.
    std::string told() const {
        std::string text;
        for (const auto& shown : prompter_.shown()) text += shown.text + "\n";
        return text;
    }

    std::string state(const char* series) {
        const auto row = model_.rowOf({"Factura", "AB", series});
        // "(fara rand)" stands for a missing row, so a failed comparison still reads clearly.
        return row ? model_.cell(model_.documents(), *row, "e-Factura") : "(fara rand)";
    }

    FakeSpv spv_;
};

TEST_F(RapoarteSpvTest, TheChosenInvoiceGoesUpAndTheListShowsItsState) {
    SpvService spv = service(spv_.baseUrl());
    const auto invoice = model_.rowOf({"Factura", "AB", "12"});
    ASSERT_TRUE(invoice);
    // Offered once a service is given, on invoices only.
    EXPECT_FALSE(model_.spvOffered(*invoice));
    model_.offerSpv(spv, prompter_);
    EXPECT_TRUE(model_.spvOffered(*invoice));
    EXPECT_EQ(state("12"), "netrimis");

    // told() is streamed only when the check fails, to show everything the user saw.
    EXPECT_TRUE(model_.cmdSpv_Click(*invoice)) << told();
    ASSERT_EQ(spv_.uploads().size(), 1u);
    EXPECT_EQ(prompter_.messages().back(),
              "Factura AB12 a fost trimisa in SPV (index 5000000001). Programul afla singur "
              "raspunsul ANAF, la cateva minute.");
    // After a successful upload the row's e-Factura cell moves from "netrimis" to "in prelucrare".
    EXPECT_EQ(state("12"), "in prelucrare");
    model_.setSpv(2);
    EXPECT_EQ(series(), std::vector<std::string>{"AB12"});

    // Never twice: the service refuses and tells why.
    EXPECT_FALSE(model_.cmdSpv_Click(*model_.rowOf({"Factura", "AB", "12"})));
    EXPECT_EQ(spv_.uploads().size(), 1u);
    EXPECT_NE(prompter_.messages().back().find("Factura AB12 a fost deja trimisa in SPV"),
              std::string::npos)
        << prompter_.messages().back();

    // On the Proforme tab nothing is offered, and a click on a Proforma row neither succeeds nor
    // uploads.
    model_.SSTab1_Click(Tab::Proforme);
    EXPECT_FALSE(model_.spvOffered());
    const auto proforma = model_.rowOf({"Proforma", "AB", "15"});
    ASSERT_TRUE(proforma);
    EXPECT_FALSE(model_.cmdSpv_Click(*proforma));
    EXPECT_EQ(spv_.uploads().size(), 1u);
}

TEST_F(RapoarteSpvTest, TheUnsentInvoicesOfTheListGoUpAfterOneQuestion) {
    add("Factura", "17", "Omega SRL", "RON", "20.00", false);
    add("Factura", "18", "Omega SRL", "RON", "30.00", false);
    // The two new invoices also need the addresses, so sendable runs again after they are added.
    sendable();
    SpvService spv = service(spv_.baseUrl());
    model_.offerSpv(spv, prompter_);
    // The list holds the two invoices of Omega; the others are not touched.
    model_.setSearch("omega");

    // First a refusal: the question counts the unsent invoices in the list and warns that sending
    // cannot be undone; answering no uploads nothing.
    prompter_.answerNo();
    EXPECT_FALSE(model_.cmdSpvNetrimise_Click());
    ASSERT_FALSE(prompter_.shown().empty());
    EXPECT_EQ(prompter_.shown().back().text,
              "Se trimit in SPV 2 facturi netrimise din lista, emise la 05.03.2026.\n\nO "
              "factura trimisa nu mai poate fi retrasa. Continuati ?");
    EXPECT_TRUE(spv_.uploads().empty());

    prompter_.answerYes();
    EXPECT_TRUE(model_.cmdSpvNetrimise_Click()) << told();
    EXPECT_EQ(spv_.uploads().size(), 2u);
    EXPECT_EQ(prompter_.messages().back(), "Trimise in SPV: 2 din 2 facturi.");
    EXPECT_EQ(state("17"), "in prelucrare");
    EXPECT_EQ(state("18"), "in prelucrare");
    // With the search cleared, AB12 is still unsent: the batch takes only the invoices of the
    // filtered list.
    model_.setSearch("");
    EXPECT_EQ(state("12"), "netrimis");

    // Nothing left unsent in the list: nothing asked.
    model_.setSearch("omega");
    EXPECT_FALSE(model_.cmdSpvNetrimise_Click());
    EXPECT_EQ(prompter_.messages().back(), "Lista nu contine facturi netrimise in SPV.");
    // Both scripted answers, the no and the yes, were consumed by the two questions asked above.
    EXPECT_TRUE(prompter_.allAnswersUsed());
}

TEST_F(RapoarteSpvTest, ABatchStopsAtTheFirstFailureOfTheConnection) {
    add("Factura", "17", "Omega SRL", "RON", "20.00", false);
    add("Factura", "18", "Omega SRL", "RON", "30.00", false);
    sendable();
    // Nobody listens there.
    SpvService spv = service("http://127.0.0.1:1");
    model_.offerSpv(spv, prompter_);
    // Normale narrows the list to the plain invoices AB12, AB17 and AB18, the three counted in the
    // summary.
    model_.setInvoiceKind(RapoarteModel::InvoiceKind::Normale);
    prompter_.answerYes();
    EXPECT_FALSE(model_.cmdSpvNetrimise_Click());
    const std::vector<std::string> told = prompter_.messages();
    // Only two messages, the first failure and the summary, so no failure is reported for the
    // other two invoices.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0],
              "Factura AB12 nu a fost trimisa: Sistemul e-Factura (SPV) nu poate fi contactat: "
              "verificati conexiunea la internet.");
    EXPECT_EQ(told[1],
              "Trimise in SPV: 0 din 3 facturi. Trimiterea s-a oprit la prima eroare de "
              "legatura sau de autorizare; celelalte facturi au ramas netrimise.");
    // After the stopped batch, none of the three invoices has changed state.
    for (const char* series : {"12", "17", "18"}) EXPECT_EQ(state(series), "netrimis") << series;
}

}  // namespace
}  // namespace quorint::test
