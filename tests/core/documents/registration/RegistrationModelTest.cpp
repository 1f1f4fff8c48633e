/*
 * Drives RegistrationModel through an InvoiceEditor on a fresh company database and checks what
 * registration writes, or refuses to write. The fixture creates the company file, opens it with
 * its password, defines the VAT rates and adds one active "Factura" series A whose counter starts
 * at 1. Each test then fills an editor, queues answers on the ScriptedPrompter and calls
 * cmdInregistrare_Click. Results are read back as text rows, so the expected values are the stored
 * strings. The cases cover a full save, validation refusals, a failed insert rolled back whole,
 * numbers raced by a second connection or by forked processes, a process killed mid-save, and the
 * modification of a stored invoice.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FixedClock.h"
#include "InvoiceEditor.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/documents/DocumentVersionStore.h"
#include "core/documents/lines/LinesModel.h"
#include "core/documents/parties/PartiesModel.h"
#include "core/documents/registration/RegistrationModel.h"
#include "core/documents/series/SeriesModel.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

using Focus = RegistrationModel::Focus;

constexpr std::size_t kNormala = InvoiceEditor::kNormala;
constexpr std::size_t kRedusa = InvoiceEditor::kRedusa;

using Editor = InvoiceEditor;

class RegistrationModelTest : public ::testing::Test {
  protected:
    // The schema must exist before Database::open can read it, and the rates must be defined
    // before any line can be priced.
    RegistrationModelTest() {
        CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma SRL", "RO1", {});
        db_.emplace(Database::open(file(), "pw"));
        InvoiceEditor::defineRates(*db_);
        // The new series row's ID is kept so that counter() reads this series and no other.
        seriesId_ = DocumentSeriesStore(*db_).add({.FurnizorTipDocument = "Factura",
                                                   .FurnizorSerieDocument = "A",
                                                   .FurnizorPrimulNrDocument = 1,
                                                   .FurnizorNrCurentDocument = 1,
                                                   .FurnizorSerieActiva = "activ"});
    }

    // The company file lives inside dir_, which is declared before db_, so the path is valid when
    // the constructor body runs.
    std::filesystem::path file() const { return dir_.path() / "RO1.db"; }
    std::vector<Rows::Row> rows(const std::string& sql) { return Rows::select(*db_, sql); }
    std::string count(const std::string& table) {
        // count(*) always yields one non-NULL cell, so dereferencing the first cell of the first
        // row is sound.
        return *rows("SELECT count(*) FROM " + table).at(0).at(0);
    }
    // Reads the current number of the fixture series: "1" until a new document uses it, after
    // which it moves one step on.
    std::string counter() {
        return *rows("SELECT FurnizorNrCurentDocument FROM tblSeriiDocumenteFurnizor WHERE ID = " +
                     std::to_string(seriesId_))
                    .at(0)
                    .at(0);
    }

    // Registers what the editor holds, answering Yes to the confirmation.
    RegistrationModel::Outcome registerConfirmed(Editor& editor) {
        // The Yes must be queued before the click, because the confirmation is asked inside
        // cmdInregistrare_Click.
        prompter_.answerYes();
        return editor.registration.cmdInregistrare_Click();
    }

    TempDir dir_;
    // Held in an optional so it can be emplaced after the file has been created in the constructor
    // body.
    std::optional<Database> db_;
    std::int64_t seriesId_ = 0;
    // Every document gets 2024-12-30 as its date, so a due date five days later is 2025-01-04.
    FixedClock clock_{2024, 12, 30, 9, 0, 0};
    ScriptedPrompter prompter_;
};

TEST_F(RegistrationModelTest, AnInvoiceLandsWholeWithItsLinesCounterAndClient) {
    Editor editor(*db_, clock_, prompter_);
    editor.openInvoice("Agro Nord SRL");
    editor.parties.client().details().ClientJudet = "Cluj";
    editor.parties.dates().setDueDays("5");
    // The three lines give 150.00 net and 18.50 VAT. Ambalaj is 2 x 10 = 20.00 plus 3.80 at 19%,
    // Consultanta is 100.00 plus 9.00 at 9%, and Transport is 3 x 11.9 = 35.70 with VAT included,
    // which splits into 30.00 plus 5.70.
    editor.addThreeLines();

    const RegistrationModel::Outcome outcome = registerConfirmed(editor);

    EXPECT_TRUE(outcome.done);
    EXPECT_TRUE(outcome.showMesajCustom);
    // A new document, unlike a modification, asks for MesajCustom to be shown next.
    EXPECT_EQ(outcome.reportsTab, 1);
    ASSERT_EQ(prompter_.shown().size(), 1U);
    EXPECT_EQ(prompter_.shown()[0].title, "Confirmare");
    // Only one prompt appears: the confirmation, carrying number 1 taken from the counter and the
    // 168.50 total worked out above.
    EXPECT_EQ(prompter_.shown()[0].text,
              "Confirmati inregistrarea documentului \"Factura\" ?\n\n Serie: A   Nr: 1\n "
              "Cumparator: Agro Nord SRL\n Valoare: 168.50 (RON) ");

    // The new client is stored with the county set before registration, and gets ID 1, which the
    // document's ClientID points to.
    EXPECT_EQ(rows("SELECT ID, ClientNume, ClientJudet FROM tblDateClienti"),
              (std::vector<Rows::Row>{{"1", "Agro Nord SRL", "Cluj"}}));
    // With nothing paid, RestDePlata equals the 168.50 total. CursValutar stays empty for RON, and
    // with lines at both 19% and 9% the document rate reads "Multipla".
    EXPECT_EQ(rows("SELECT TipDocument, SerieDocument, NumarDocument, DataDocument, "
                   "ScadentaDocument, ClientID, ClientNume, ClientJudet, CotaTVA, Moneda, "
                   "CursValutar, TotalValoareValuta_Ron, ProdusTotalValoare, ProdusTotalTVA, "
                   "ProdusTotalGENERAL, RestDePlata, FurnizorPlatitorTVA, Anulat, Observatii, "
                   "FacturaCuTvaLaIncasare, FTLIDataAvans, FTLIDataLivrare, FTLICotaTVA "
                   "FROM tblDocumente"),
              (std::vector<Rows::Row>{{"Factura",
                                       "A",
                                       "1",
                                       "2024-12-30 00:00:00",
                                       "2025-01-04 00:00:00",
                                       "1",
                                       "Agro Nord SRL",
                                       "Cluj",
                                       "Multipla",
                                       "RON",
                                       "",
                                       "168.50",
                                       "150.00",
                                       "18.50",
                                       "168.50",
                                       "168.50",
                                       "-1",
                                       std::nullopt,
                                       "",
                                       "0",
                                       "2024-12-30 00:00:00",
                                       "2025-01-04 00:00:00",
                                       std::nullopt}}));
    // The supplier as its header shows it: the name without its caption, the rest with theirs.
    EXPECT_EQ(rows("SELECT FurnizorID, FurnizorNume, FurnizorCodFiscal, FurnizorSediu, "
                   "EmitentNume, DelegatNume FROM tblDocumente"),
              (std::vector<Rows::Row>{{"1", "Firma SRL", "Cod fiscal: RO1", "Sediu:", "", ""}}));
    // Lines keep their insertion order. A "-1" in ProdusPretUnitarIncExcTVA marks Transport's 11.9
    // as a price that includes VAT, which is why its net value is 30.00 rather than 35.70.
    EXPECT_EQ(rows("SELECT TipDocument, SerieDocument, NumarDocument, ProdusDenumire, "
                   "ProdusCantitate, ProdusPretUnitar, ProdusPretUnitarIncExcTVA, "
                   "ProdusValoareFaraTVA, ProdusValoareTVA, ProdusCotaTVA FROM tblProduse "
                   "ORDER BY ID"),
              (std::vector<Rows::Row>{{"Factura", "A", "1", "Ambalaj", "2.00", "10", "0", "20.00",
                                       "3.80", "19% - Normala"},
                                      {"Factura", "A", "1", "Consultanta", "1.00", "100", "0",
                                       "100.00", "9.00", "9% - Redusa"},
                                      {"Factura", "A", "1", "Transport", "3.00", "11.9", "-1",
                                       "30.00", "5.70", "19% - Normala"}}));
    // Using number 1 moves the series counter from 1 to 2.
    EXPECT_EQ(counter(), "2");
    // Every line name also enters tblNomenclator, so the three names come back sorted.
    EXPECT_EQ(rows("SELECT DenumireProdus FROM tblNomenclator ORDER BY DenumireProdus"),
              (std::vector<Rows::Row>{{"Ambalaj"}, {"Consultanta"}, {"Transport"}}));
    // The editor is ready for the next client.
    EXPECT_EQ(editor.parties.client().fields().ClientJudet, "");
}

// One rejected registration: the editor state to build, and the message, title and focus expected
// back.
struct RefusalCase {
    const char* name;
    std::string client;
    // When false, the editor is left with no lines at all.
    bool withLines;
    // Empty: the checks pass and the confirmation is answered No.
    std::string message;
    std::string title;
    // The field that the outcome asks the form to focus.
    Focus focus;
    // The currency caption and the rate box as the editor hands them over.
    std::string currency = "RON (Leu)";
    // The rate box starts empty, which only matters when the currency is not lei.
    std::string rate{};
};

// Makes gtest print a failing case by its name instead of by its raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class RefusalTest : public RegistrationModelTest,
                    public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, WritesNothingAndKeepsTheEditor) {
    const RefusalCase& c = GetParam();
    Editor editor(*db_, clock_, prompter_);
    editor.openInvoice(c.client);
    if (c.withLines) editor.addThreeLines();
    // The currency is set in every case, including the default "RON (Leu)", so the lei path is
    // exercised as well.
    editor.registration.setCurrency(c.currency, c.rate);
    // The other cases queue no answer, so their checks must stop before the confirmation is ever
    // asked.
    if (c.message.empty()) prompter_.answerNo();

    const RegistrationModel::Outcome outcome = editor.registration.cmdInregistrare_Click();

    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.focus, c.focus);
    // Exactly one prompt appears: either the refusal message or the confirmation answered No.
    ASSERT_EQ(prompter_.shown().size(), 1U);
    if (!c.message.empty()) {
        EXPECT_EQ(prompter_.shown()[0].text, c.message);
        EXPECT_EQ(prompter_.shown()[0].title, c.title);
        EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Information);
    }
    // Every refusal leaves all three tables empty and the counter at 1, so the number has not been
    // used.
    EXPECT_EQ(count("tblDocumente"), "0");
    EXPECT_EQ(count("tblProduse"), "0");
    EXPECT_EQ(count("tblDateClienti"), "0");
    EXPECT_EQ(counter(), "1");
    // The editor keeps its client and lines, so the user can correct them and try again.
    EXPECT_EQ(editor.parties.client().name(), c.client);
    EXPECT_EQ(editor.lines.lines().size(), c.withLines ? 3U : 0U);
}

// The last argument names each instantiated test after the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusalTest,
    ::testing::Values(
        RefusalCase{"NoClient", "", true, "Introduceti numele cumparatorului !", "Nume cumparator",
                    Focus::cboClientNume},
        // The client comes first: both missing names the client.
        RefusalCase{"NothingAtAll", "", false, "Introduceti numele cumparatorului !",
                    "Nume cumparator", Focus::cboClientNume},
        RefusalCase{"NoLine", "Agro Nord SRL", false,
                    "Trebuie sa introduceti cel putin un produs /serviciu !",
                    "Lipsa produs / serviciu", Focus::cboProdus},
        RefusalCase{"ConfirmationAnsweredNo", "Agro Nord SRL", true, "", "", Focus::None},
        // Blanks name nobody, as nothing does.
        RefusalCase{"BlankClient", "   ", true, "Introduceti numele cumparatorului !",
                    "Nume cumparator", Focus::cboClientNume},
        RefusalCase{"WhitespaceClient", " \t\r\n", true, "Introduceti numele cumparatorului !",
                    "Nume cumparator", Focus::cboClientNume},
        RefusalCase{"NoRate", "Agro Nord SRL", true, "Introduceti cursul valutar !",
                    "Lipsa curs valutar", Focus::txtCursValutar, "EURO", ""},
        // A rate is a plain number above 0: these would store a lei value of 0,
        // a negative one, or one read from part of the text.
        RefusalCase{"ZeroRate", "Agro Nord SRL", true,
                    "Cursul valutar \"0.0000\" nu este valid: introduceti un numar "
                    "mai mare decat 0, cu \".\" pentru zecimale !",
                    "Curs valutar", Focus::txtCursValutar, "EURO", "0.0000"},
        RefusalCase{"NegativeRate", "Agro Nord SRL", true,
                    "Cursul valutar \"-4.5\" nu este valid: introduceti un numar "
                    "mai mare decat 0, cu \".\" pentru zecimale !",
                    "Curs valutar", Focus::txtCursValutar, "USD", "-4.5"},
        RefusalCase{"LetterRate", "Agro Nord SRL", true,
                    "Cursul valutar \"abc\" nu este valid: introduceti un numar "
                    "mai mare decat 0, cu \".\" pentru zecimale !",
                    "Curs valutar", Focus::txtCursValutar, "EURO", "abc"},
        RefusalCase{"CommaRate", "Agro Nord SRL", true,
                    "Cursul valutar \"4,97\" nu este valid: introduceti un numar "
                    "mai mare decat 0, cu \".\" pentru zecimale !",
                    "Curs valutar", Focus::txtCursValutar, "EURO", "4,97"},
        // A rate in lei is no rate: the box is hidden and nothing of it is stored.
        RefusalCase{"LeiNeedNoRate", "Agro Nord SRL", true, "", "", Focus::None, "RON (Leu)",
                    "abc"}),
    [](const auto& refusal) { return std::string(refusal.param.name); });

// The trigger aborts only the insert of the Transport line, which fails the save part-way through
// its lines.
TEST_F(RegistrationModelTest, AFailureMidSaveLeavesNothingHalfWritten) {
    db_->executeScript(
        "CREATE TRIGGER full_disk BEFORE INSERT ON tblProduse WHEN NEW.ProdusDenumire = "
        "'Transport' BEGIN SELECT RAISE(ABORT, 'disc plin'); END");
    Editor editor(*db_, clock_, prompter_);
    editor.openInvoice("Agro Nord SRL");
    editor.addThreeLines();

    const RegistrationModel::Outcome outcome = registerConfirmed(editor);

    EXPECT_FALSE(outcome.done);
    // The second prompt is the error, and it carries the database's abort text.
    ASSERT_EQ(prompter_.shown().size(), 2U);
    EXPECT_EQ(prompter_.shown()[1].icon, MessageIcon::Error);
    EXPECT_EQ(prompter_.shown()[1].title, "Eroare la salvare");
    EXPECT_NE(prompter_.shown()[1].text.find("disc plin"), std::string::npos);
    // All four tables empty and the counter still at 1 show that every row written before the
    // failing line was undone along with it.
    EXPECT_EQ(count("tblDocumente"), "0");
    EXPECT_EQ(count("tblProduse"), "0");
    EXPECT_EQ(count("tblDateClienti"), "0");
    EXPECT_EQ(count("tblNomenclator"), "0");
    EXPECT_EQ(counter(), "1");

    // Once the cause is gone, the same editor stores the document whole, client included.
    db_->executeScript("DROP TRIGGER full_disk");
    // Clears the recorded prompts so that only those from the retry are counted.
    prompter_.clear();
    // The editor kept its content after the failure, so a second click stores the same document;
    // the client again gets ID 1.
    EXPECT_TRUE(registerConfirmed(editor).done);
    EXPECT_EQ(rows("SELECT ClientID, NumarDocument FROM tblDocumente"),
              (std::vector<Rows::Row>{{"1", "1"}}));
    EXPECT_EQ(rows("SELECT ID FROM tblDateClienti"), (std::vector<Rows::Row>{{"1"}}));
    EXPECT_EQ(count("tblProduse"), "3");
}

// Two connections to the same file both show number 1 before either one saves.
TEST_F(RegistrationModelTest, ANumberTakenByAnotherInstallationMovesToTheNextAndSaysSo) {
    Database other = Database::open(file(), "pw");
    ScriptedPrompter otherPrompter;
    Editor here(*db_, clock_, prompter_);
    Editor there(other, clock_, otherPrompter);
    here.openInvoice("Agro Nord SRL");
    there.openInvoice("Beta SRL");
    EXPECT_EQ(here.series.number(), "1");
    EXPECT_EQ(there.series.number(), "1");
    here.addThreeLines();
    there.add("Cutie", "1", "5", kNormala);
    otherPrompter.answerYes();
    // The other connection saves first and takes number 1.
    ASSERT_TRUE(there.registration.cmdInregistrare_Click().done);

    ASSERT_TRUE(registerConfirmed(here).done);

    // The second prompt tells the user that number 1 was taken and that 2 was used instead.
    ASSERT_EQ(prompter_.shown().size(), 2U);
    EXPECT_EQ(prompter_.shown()[1].text,
              "Numarul 1 a fost folosit intre timp de alt document din seria A.\n\n"
              "Documentul a fost inregistrat cu numarul 2 !");
    EXPECT_EQ(rows("SELECT ClientNume, NumarDocument FROM tblDocumente ORDER BY ID"),
              (std::vector<Rows::Row>{{"Beta SRL", "1"}, {"Agro Nord SRL", "2"}}));
    // Each document's lines follow the number it was finally given: the one line sits under 1 and
    // the three lines under 2.
    EXPECT_EQ(rows("SELECT NumarDocument, count(*) FROM tblProduse GROUP BY NumarDocument"),
              (std::vector<Rows::Row>{{"1", "1"}, {"2", "3"}}));
    // Both registrations moved the counter, from 1 to 3.
    EXPECT_EQ(counter(), "3");
}

// Stray lines under A 1 and B 1 exist with no document behind them.
TEST_F(RegistrationModelTest, LinesLeftUnderAFreeNumberNeverJoinTheNewDocument) {
    db_->executeScript(
        "INSERT INTO tblProduse (TipDocument, SerieDocument, NumarDocument, ProdusDenumire) "
        "VALUES ('Factura', 'A', '1', 'Ramas'), ('Factura', 'B', '1', 'Alta serie')");
    Editor editor(*db_, clock_, prompter_);
    editor.openInvoice("Agro Nord SRL");
    editor.add("Cutie", "1", "5", kNormala);

    ASSERT_TRUE(registerConfirmed(editor).done);

    // Registering A 1 removes the stray "Ramas" line under that series and number and keeps the
    // line under series B.
    EXPECT_EQ(rows("SELECT SerieDocument, NumarDocument, ProdusDenumire FROM tblProduse "
                   "ORDER BY ID"),
              (std::vector<Rows::Row>{{"B", "1", "Alta serie"}, {"A", "1", "Cutie"}}));
}

TEST_F(RegistrationModelTest, AnInstallationKilledWhileSavingLeavesOnlyWholeDocuments) {
    // The child process registers invoices without stopping, and the parent kills it at an
    // arbitrary moment.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Registers one invoice after another until it is killed.
        Database own = Database::open(file(), "pw");
        ScriptedPrompter silent([](const std::string&) {});
        Editor editor(own, clock_, silent);
        editor.openInvoice("Agro Nord SRL");
        // Each invoice carries kMaxPrintedRows lines, and the checks below count exactly that many
        // per document.
        for (int line = 0; line < LinesModel::kMaxPrintedRows; ++line) {
            editor.add("Produs " + std::to_string(line), "1", "5", kNormala);
        }
        for (;;) {
            silent.answerYes();
            // Each round moves the editor to the next number, and the client name is set again
            // because a registration leaves the client fields reset.
            editor.series.Incrementeaza_txtNrDocument("Factura");
            editor.parties.client().setName("Agro Nord SRL");
            editor.registration.cmdInregistrare_Click();
        }
    }
    // Waits until a few documents are stored, so the kill lands in the middle of the stream.
    for (int wait = 0; wait < 500; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (std::stoi(count("tblDocumente")) >= 3) break;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms the child died from the signal rather than leaving its loop.
    ASSERT_TRUE(WIFSIGNALED(status));

    // A fresh connection reads the file exactly as the killed process left it.
    Database after = Database::open(file(), "pw");
    const auto documents = Rows::select(after, "SELECT count(*) FROM tblDocumente");
    EXPECT_GE(std::stoi(*documents.at(0).at(0)), 3);
    // Every stored document has all its lines, and no line is without its document.
    EXPECT_EQ(Rows::select(after,
                           "SELECT d.NumarDocument, count(p.ID) FROM tblDocumente d LEFT JOIN "
                           "tblProduse p ON p.TipDocument = d.TipDocument AND p.SerieDocument = "
                           "d.SerieDocument AND p.NumarDocument = d.NumarDocument GROUP BY d.ID "
                           "HAVING count(p.ID) <> " +
                               std::to_string(LinesModel::kMaxPrintedRows)),
              std::vector<Rows::Row>{});
    // Counts lines whose type, series and number match no document; the expected result is zero.
    EXPECT_EQ(Rows::select(after,
                           "SELECT count(*) FROM tblProduse p WHERE NOT EXISTS (SELECT 1 FROM "
                           "tblDocumente d WHERE p.TipDocument = d.TipDocument AND "
                           "p.SerieDocument = d.SerieDocument AND p.NumarDocument = "
                           "d.NumarDocument)"),
              (std::vector<Rows::Row>{{"0"}}));
}

// Two processes each register kEach invoices of three lines each at the same time, on separate
// connections.
TEST_F(RegistrationModelTest, TwoInstallationsWritingAtOnceNeverShareANumber) {
    constexpr int kEach = 200;
    std::vector<pid_t> children;
    for (const char* client : {"Agro Nord SRL", "Beta SRL"}) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            Database own = Database::open(file(), "pw");
            ScriptedPrompter silent([](const std::string&) {});
            Editor editor(own, clock_, silent);
            editor.openInvoice(client);
            editor.addThreeLines();
            int stored = 0;
            for (int invoice = 0; invoice < kEach; ++invoice) {
                silent.answerYes();
                editor.series.Incrementeaza_txtNrDocument("Factura");
                editor.parties.client().setName(client);
                // The name is set again each round, for the same reason as in the killed-process
                // test.
                stored += editor.registration.cmdInregistrare_Click().done ? 1 : 0;
            }
            // _exit ends the child without running the parent's gtest teardown, and signals
            // through its status whether all 200 saves were done.
            _exit(stored == kEach ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // Both children must exit normally with status 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // Adding 0 makes the text numbers compare as numbers; as text, "99" would sort above "400".
    // The result is 400 documents numbered 1 to 400 with none repeated.
    EXPECT_EQ(rows("SELECT count(*), count(DISTINCT NumarDocument), min(NumarDocument + 0), "
                   "max(NumarDocument + 0) FROM tblDocumente"),
              (std::vector<Rows::Row>{{"400", "400", "1", "400"}}));
    // 400 documents x 3 lines = 1200 lines, and the next query checks that each document has
    // exactly its own three.
    EXPECT_EQ(count("tblProduse"), "1200");
    EXPECT_EQ(rows("SELECT d.ID FROM tblDocumente d JOIN tblProduse p ON p.TipDocument = "
                   "d.TipDocument AND p.SerieDocument = d.SerieDocument AND p.NumarDocument = "
                   "d.NumarDocument GROUP BY d.ID HAVING count(*) <> 3"),
              std::vector<Rows::Row>{});
    // 400 new documents moved the counter from 1 to 401.
    EXPECT_EQ(counter(), "401");
}

// Stores A 1, Agro Nord with the three usual lines, and A 2, Beta with Cutie 1 x 5 at 19% = 5.95,
// leaving the counter at 3.
class ModificationTest : public RegistrationModelTest {
  protected:
    // Invoices A 1 (three lines) and A 2 (one line).
    ModificationTest() {
        Editor first(*db_, clock_, prompter_);
        first.openInvoice("Agro Nord SRL");
        first.addThreeLines();
        registerConfirmed(first);
        Editor second(*db_, clock_, prompter_);
        second.openInvoice("Beta SRL");
        second.add("Cutie", "1", "5", kNormala);
        registerConfirmed(second);
        // Clears the prompts from setup so that tests count only their own.
        prompter_.clear();
    }

    // The first invoice loaded for modification under `number`, with one edited line.
    Editor& loadFirst(const std::string& number) {
        editor_.emplace(*db_, clock_, prompter_);
        editor_->openInvoice("Agro Nord SRL");
        editor_->series.loadForModification(1, "Factura", "A", "1");
        editor_->registration.setLoaded(
            {1, {"Factura", "A", "1"}, *DocumentVersionStore(*db_).stateOf(1)});
        // The new number enters through txtNrDocument_LostFocus, after txtNrDocument_DblClick.
        editor_->series.txtNrDocument_DblClick();
        editor_->series.txtNrDocument_LostFocus(number);
        // This added line alone gives the modified total: 4 x 10 = 40.00 plus 7.60 VAT at 19% =
        // 47.60.
        editor_->add("Ambalaj mare", "4", "10", kNormala);
        return *editor_;
    }

    std::vector<Rows::Row> lineKeys() {
        return rows(
            "SELECT NumarDocument, ProdusDenumire FROM tblProduse ORDER BY NumarDocument, ID");
    }

    // Held in an optional so that loadFirst can build the editor after setup and hand back a
    // reference that outlives the call.
    std::optional<Editor> editor_;
};

TEST_F(ModificationTest, RewritesTheDocumentAndOnlyItsOwnLines) {
    Editor& editor = loadFirst("5");

    const RegistrationModel::Outcome outcome = registerConfirmed(editor);

    EXPECT_TRUE(outcome.done);
    // A modification shows its own confirmation message instead of MesajCustom.
    EXPECT_FALSE(outcome.showMesajCustom);
    ASSERT_EQ(prompter_.shown().size(), 2U);
    EXPECT_EQ(prompter_.shown()[0].text,
              "Confirmati modificarea documentului \"Factura\" ?\n\n Serie: A   Nr: 5\n "
              "Cumparator: Agro Nord SRL\n Valoare: 47.60 (RON) ");
    EXPECT_EQ(prompter_.shown()[1].title, "Modificare realizata");
    EXPECT_EQ(prompter_.shown()[1].text,
              "Documentul \"Factura\",  Serie: A   Nr: 5, a fost modificat !\n\n"
              "Poate fi vizualizat ulterior in sectiunea \"Rapoarte\"");
    // Document ID 1 keeps its ID but now has number 5 and a total of 47.60, while A 2 is
    // untouched.
    EXPECT_EQ(rows("SELECT ID, NumarDocument, ProdusTotalGENERAL, RestDePlata FROM tblDocumente "
                   "ORDER BY ID"),
              (std::vector<Rows::Row>{{"1", "5", "47.60", "47.60"}, {"2", "2", "5.95", "5.95"}}));
    // The three lines under number 1 are gone and only the new line sits under 5.
    EXPECT_EQ(lineKeys(), (std::vector<Rows::Row>{{"2", "Cutie"}, {"5", "Ambalaj mare"}}));
    // A modification never moves the series counter.
    EXPECT_EQ(counter(), "3");
}

// Number 2 already belongs to document ID 2, so moving document 1 onto it must fail.
TEST_F(ModificationTest, ANumberHeldByAnotherDocumentIsRefused) {
    Editor& editor = loadFirst("2");

    const RegistrationModel::Outcome outcome = registerConfirmed(editor);

    EXPECT_FALSE(outcome.done);
    // The outcome sends the user back to the number box.
    EXPECT_EQ(outcome.focus, Focus::txtNrDocument);
    ASSERT_EQ(prompter_.shown().size(), 2U);
    EXPECT_EQ(prompter_.shown()[1].title, "Numar document folosit");
    EXPECT_EQ(prompter_.shown()[1].text,
              "Numarul 2 este al altui document din seria A !\n\n"
              "Alegeti un numar nefolosit: documentul nu a fost modificat.");
    // Neither the documents nor their lines change.
    EXPECT_EQ(rows("SELECT ID, NumarDocument FROM tblDocumente ORDER BY ID"),
              (std::vector<Rows::Row>{{"1", "1"}, {"2", "2"}}));
    EXPECT_EQ(lineKeys(),
              (std::vector<Rows::Row>{
                  {"1", "Ambalaj"}, {"1", "Consultanta"}, {"1", "Transport"}, {"2", "Cutie"}}));
}

}  // namespace
}  // namespace quorint::test
