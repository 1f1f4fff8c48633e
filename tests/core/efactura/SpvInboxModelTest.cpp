/*
 * Tests the inbox of invoices received through SPV. SpvInboxModel lists what FakeSpv holds,
 * reading supplier, number, date and total from each UBL file, opens the authority's PDF rendering
 * of a row and saves the archives. SpvReceivedInvoice::summary is also tested alone for the forms
 * of amount, currency and name it accepts. The fixture stores the application and a first token
 * pair, then builds an SpvService over a client pointed at FakeSpv and the inbox over that
 * service. FakeSpv's recorded requests let the tests count downloads and renderings, and
 * ScriptedPrompter keeps the files opened and the messages shown.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "CompanyDatabase.h"
#include "FakeSpv.h"
#include "Files.h"
#include "FixedClock.h"
#include "LocalHttpServer.h"
#include "ScriptedPrompter.h"
#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvInboxModel.h"
#include "core/efactura/spv/SpvReceivedInvoice.h"
#include "core/efactura/spv/SpvService.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// A supplier's invoice (or credit note) as UBL writes it.
std::string ubl(const std::string& root, const std::string& number, const std::string& supplier,
                const std::string& amount, const std::string& currency) {
    // The root picks the namespace: Invoice-2 for an Invoice root, CreditNote-2 for any other
    // root.
    const std::string ns = root == "Invoice" ? "Invoice-2" : "CreditNote-2";
    // The issue date is fixed at 2026-12-11, which is why rows show 11.12.2026. The number,
    // supplier, amount and currency are pasted in as given, so a caller can pass entities such as
    // &amp; or raw control characters.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root +
           " xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:" + ns +
           "\" xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:"
           "CommonAggregateComponents-2\" xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:"
           "xsd:CommonBasicComponents-2\"><cbc:ID>" +
           number +
           "</cbc:ID><cbc:IssueDate>2026-12-11</cbc:IssueDate><cac:AccountingSupplierParty>"
           "<cac:Party><cac:PartyLegalEntity><cbc:RegistrationName>" +
           supplier +
           "</cbc:RegistrationName></cac:PartyLegalEntity></cac:Party>"
           "</cac:AccountingSupplierParty><cac:LegalMonetaryTotal><cbc:PayableAmount "
           "currencyID=\"" +
           currency + "\">" + amount + "</cbc:PayableAmount></cac:LegalMonetaryTotal></" + root +
           ">";
}

class SpvInboxModelTest : public CompanyDatabase {
  protected:
    // With an application and tokens saved, the inbox counts as authorised unless a test clears
    // the tokens.
    SpvInboxModelTest() {
        SpvAccountStore accounts(*db_);
        accounts.saveApplication(FakeSpv::kClientId, FakeSpv::kClientSecret,
                                 "https://localhost/callback");
        accounts.saveTokens(FakeSpv::kFirstAccess, FakeSpv::kFirstRefresh, 0);
    }

    // Counts requests on the rendering path /transformare/, so a test sees how many PDFs were
    // asked of the system.
    long rendered() const {
        const auto requests = spv_.requests();
        return std::count_if(requests.begin(), requests.end(), [](const std::string& request) {
            return request.find("/transformare/") != std::string::npos;
        });
    }

    ScriptedPrompter prompter_;
    FixedClock clock_{2026, 12, 14, 10, 0, 0};
    FakeSpv spv_;
    // service_ and inbox_ are declared after prompter_, clock_ and spv_ because their initialisers
    // use them. The client's function taking milliseconds does nothing, so any wait the client
    // asks for costs no time.
    SpvService service_{*db_, prompter_, clock_,
                        SpvClient({spv_.baseUrl(), spv_.baseUrl(), "test"}, HttpClient(),
                                  [](std::chrono::milliseconds) {}),
                        dir_.path() / "efactura"};
    SpvInboxModel inbox_{*db_, service_, prompter_};
};

TEST_P(SpvInboxModelTest, ReceivedInvoicesAreListedByWhatTheyHoldAndShownAsTheAuthoritysPdf) {
    // Nothing has been received yet, so the list is empty and the status says so.
    inbox_.Incarca();
    EXPECT_TRUE(inbox_.rows().empty());
    EXPECT_EQ(inbox_.stare(), "Nicio factura primita in SPV.");

    const std::string invoice = ubl("Invoice", "TIP-2041", "Tipografia Nord SRL", "1190.00", "RON");
    // The credit note is received second but is expected as the first row.
    spv_.receive("3001293434", "14273906", invoice);
    spv_.receive("3001293435", "22398145",
                 ubl("CreditNote", "NC-7", "Hartie &amp; Carton SRL", "-59.50", "EUR"));
    ASSERT_TRUE(inbox_.Actualizeaza());
    ASSERT_EQ(inbox_.rows().size(), 2u);
    EXPECT_EQ(inbox_.stare(), "2 facturi primite in SPV.");
    const SpvInboxModel::Row& note = inbox_.rows()[0];
    EXPECT_EQ(note.IdMesaj, "3001293435");
    EXPECT_EQ(note.primita, "13.12.2026 12:00");
    // The &amp; entity from the file comes back as a plain ampersand.
    EXPECT_EQ(note.furnizor, "Hartie & Carton SRL");
    EXPECT_EQ(note.cifFurnizor, "22398145");
    // A credit note gets a prefix before its number, while an invoice shows its number alone, as
    // row 1 does.
    EXPECT_EQ(note.factura, "Nota de creditare NC-7");
    EXPECT_EQ(note.dataFactura, "11.12.2026");
    EXPECT_EQ(note.total, "-59.50 EUR");
    EXPECT_TRUE(note.descarcata);
    EXPECT_EQ(inbox_.rows()[1].factura, "TIP-2041");
    EXPECT_EQ(inbox_.rows()[1].total, "1190.00 RON");

    // Shown once asked of the system, then from the file kept.
    ASSERT_TRUE(inbox_.cmdPDF_Click(1));
    ASSERT_EQ(prompter_.opened().size(), 1u);
    EXPECT_EQ(prompter_.opened()[0],
              (dir_.path() / "efactura" / "primite" / "3001293434.pdf").string());
    EXPECT_EQ(Files::read(prompter_.opened()[0]), FakeSpv::renderingOf(invoice));
    EXPECT_TRUE(inbox_.cmdPDF_Click(1));
    EXPECT_EQ(prompter_.opened().size(), 2u);
    EXPECT_EQ(rendered(), 1);
    // Index 2 lies past the two rows and is refused.
    EXPECT_FALSE(inbox_.cmdPDF_Click(2));

    // The list asked again downloads nothing twice.
    ASSERT_TRUE(inbox_.Actualizeaza());
    const auto requests = spv_.requests();
    // Still two downloads in all, because the refreshed list fetches neither message again.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& request) {
                                return request.find("descarcare") != std::string::npos;
                            }),
              2);

    const fs::path folder = dir_.path() / "arhive";
    // answerPath supplies the folder the save prompt returns, and one zip per message id is
    // written there.
    prompter_.answerPath(folder.string());
    EXPECT_TRUE(inbox_.cmdSalveaza_Click());
    EXPECT_TRUE(fs::exists(folder / "3001293434.zip"));
    EXPECT_TRUE(fs::exists(folder / "3001293435.zip"));
    EXPECT_EQ(prompter_.messages().back(), "Arhive scrise in \"" + folder.string() + "\": 2.");
}

TEST_P(SpvInboxModelTest, AFileThatIsNoInvoiceIsListedByItsSenderAndNotShown) {
    // A file with no UBL root still gets a row, named by the sender's CIF and with no invoice
    // number.
    spv_.receive("3001293436", "14273906", "<Mesaj>nu este o factura</Mesaj>");
    ASSERT_TRUE(inbox_.Actualizeaza());
    ASSERT_EQ(inbox_.rows().size(), 1u);
    EXPECT_EQ(inbox_.rows()[0].furnizor, "14273906");
    EXPECT_EQ(inbox_.rows()[0].factura, "");
    // The PDF is refused before any request is made, and the message gives the reason.
    EXPECT_FALSE(inbox_.cmdPDF_Click(0));
    EXPECT_EQ(prompter_.messages().back(),
              "Factura primita 3001293436 nu a putut fi afisata: Fisierul nu este o factura sau o "
              "nota de creditare UBL.");
    EXPECT_EQ(rendered(), 0);
    EXPECT_TRUE(prompter_.opened().empty());
}

TEST_P(SpvInboxModelTest, WithoutAnAuthorisationTheListSaysWhereToGiveIt) {
    // With the tokens cleared, the status adds where to authorise, and Actualizeaza fails without
    // sending a single request.
    SpvAccountStore(*db_).saveTokens("", "", 0);
    inbox_.Incarca();
    EXPECT_FALSE(inbox_.autorizat());
    EXPECT_EQ(inbox_.stare(),
              "Nicio factura primita in SPV. Programul nu este autorizat in SPV: "
              "Configurare, fila e-Factura.");
    EXPECT_FALSE(inbox_.Actualizeaza());
    EXPECT_TRUE(spv_.requests().empty());
}

TEST_P(SpvInboxModelTest, ARenderingRefusedOrUnreadableIsToldAndNothingIsKept) {
    spv_.receive("3001293434", "14273906", ubl("Invoice", "F1", "Furnizor SRL", "1", "RON"));
    ASSERT_TRUE(inbox_.Actualizeaza());
    LocalHttpServer server;
    // A second service points at a local server under the prefix x, so each case can serve a
    // chosen body on the rendering path for this message.
    SpvService elsewhere(*db_, prompter_, clock_,
                         SpvClient({server.baseUrl() + "x", server.baseUrl() + "x", "test"},
                                   HttpClient(), [](std::chrono::milliseconds) {}),
                         dir_.path() / "efactura");
    struct Case {
        const char* name;
        std::string body;
        std::string told;
    };
    const Case cases[] = {
        {"refused",
         R"({"stare":"nok","Messages":[{"message":"E: eroare la generarea PDF"}],"trace_id":"9"})",
         "E: eroare la generarea PDF"},
        {"a page", "<html>Service Unavailable</html>",
         "Raspunsul sistemului e-Factura (SPV) nu poate fi citit."},
    };
    for (const Case& c : cases) {
        server.answer("/x/test/FCTEL/rest/transformare/FACT1/DA", {.body = c.body});
        // A JSON refusal passes its own message text to the user. An HTML page gets the
        // unreadable-answer text. Neither case leaves a PDF file behind.
        EXPECT_FALSE(elsewhere.receivedPdf("3001293434")) << c.name;
        EXPECT_EQ(prompter_.messages().back(),
                  "Factura primita 3001293434 nu a putut fi afisata: " + c.told)
            << c.name;
        EXPECT_FALSE(fs::exists(dir_.path() / "efactura" / "primite" / "3001293434.pdf")) << c.name;
    }
}

TEST_P(SpvInboxModelTest, WhatAnInvoiceSaysIsTakenOnlyInTheFormsItMayHave) {
    struct Case {
        const char* name;
        std::string amount;
        std::string currency;
        std::string total;
    };
    // As the cases show, an amount is taken only as an optional minus, digits and at most one
    // point, and a rejected amount leaves the total empty. A currency joins the total only as
    // three upper-case letters; otherwise the amount stands alone.
    const Case cases[] = {
        {"plain", "12.50", "RON", "12.50 RON"},
        {"negative", "-3", "EUR", "-3 EUR"},
        {"comma", "12,50", "RON", ""},
        {"words", "doisprezece", "RON", ""},
        {"two points", "1.2.3", "RON", ""},
        {"lower-case currency", "7.00", "ron", "7.00"},
        {"currency too long", "7.00", "RONN", "7.00"},
    };
    for (const Case& c : cases) {
        const auto summary =
            SpvReceivedInvoice::summary(ubl("Invoice", "F1", "Furnizor SRL", c.amount, c.currency));
        ASSERT_TRUE(summary) << c.name;
        EXPECT_EQ(summary->total, c.total) << c.name;
    }
    // Line breaks and direction marks in a name do not reach the list.
    const auto named = SpvReceivedInvoice::summary(
        ubl("Invoice", "F&#x202E;2", "Rau\nFurnizor\xE2\x80\xAE SRL", "1", "RON"));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->supplier, "Rau Furnizor SRL");
    EXPECT_EQ(named->number, "F2");
    // A root of another kind, or text that is not XML, gives no summary.
    EXPECT_FALSE(SpvReceivedInvoice::summary("<Order/>"));
    EXPECT_FALSE(SpvReceivedInvoice::summary("nu este xml"));
}

QUORINT_ON_BOTH_ENGINES(SpvInboxModelTest);

}  // namespace
}  // namespace quorint::test
