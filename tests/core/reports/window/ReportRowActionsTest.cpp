/*
 * Tests the per-row actions of the reports window: showing and mailing a document's PDF, drawing
 * and mailing a receipt for a collection, and finding a client's address by name. The fixture
 * stores one invoice and one reversal with a negated line. actions() builds a fresh action object
 * on each call, with a receipt callback that records the id and whether a mail was wanted and
 * returns a fixed path instead of drawing. All user interaction goes through the scripted
 * prompter; its shown messages, opened files and consumed answers are what the tests check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FixedClock.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/foundation/settings/IniFile.h"
#include "core/nomenclators/ClientStore.h"
#include "core/output/files/DocumentPdf.h"
#include "core/reports/window/ReportRowActions.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

class ReportRowActionsTest : public ::testing::Test {
  protected:
    ReportRowActionsTest() {
        invoice_ = company_.add(PrintCompany::invoice(), {PrintCompany::line("Surub", "4", "10")});
        // The reversal gets its own address, so the mail test can tell which stored address was
        // used.
        DocumentRow reversal = PrintCompany::invoice();
        reversal.TipDocument = "Factura storno";
        reversal.NumarDocument = "13";
        reversal.ClientEmail = "storno@alfa.ro";
        reversal_ = company_.add(reversal, {PrintCompany::line("Surub", "-4", "-10")});
    }

    ReportRowActions actions() {
        return ReportRowActions(company_.db(), prompter_, pdf_,
                                [this](std::int64_t id, bool mail) -> std::optional<fs::path> {
                                    receipts_.push_back({id, mail});
                                    return company_.home() / "temp" / "chitanta.pdf";
                                });
    }
    // Each call adds one client, so a later call makes a newer client, which the receipt mail rule
    // relies on.
    void addClient(const char* name, const char* email) {
        ClientRow row;
        row.ClientNume = name;
        row.ClientEmail = email;
        ClientStore(company_.db()).add(row);
    }

    PrintCompany company_;
    ScriptedPrompter prompter_;
    FixedClock clock_{2026, 3, 5, 10, 20, 30};
    DocumentPdf pdf_{company_.db(), prompter_, clock_,
                     DocumentPdf::Place{company_.home(), "RO1", company_.settingsFile(), "", true}};
    std::vector<std::pair<std::int64_t, bool>> receipts_;
    std::int64_t invoice_ = 0;
    std::int64_t reversal_ = 0;
};

TEST_F(ReportRowActionsTest, PdfOfADocumentIsShownAndForcedShowSkipsTheSaveDialog) {
    // With SaveFirst set to 1, a plain PDF click asks where to save before anything else.
    IniFile::INIwrite(company_.settingsFile(), "Save", "SaveFirst", "1");
    // The second argument forces the show and skips that dialog; the file lands in the temp folder
    // and no unscripted prompt appears.
    actions().cmdPDF_Click(invoice_, true);
    ASSERT_EQ(prompter_.opened().size(), 1u);
    EXPECT_EQ(fs::path(prompter_.opened()[0]).parent_path(), company_.home() / "temp");
    EXPECT_TRUE(fs::exists(prompter_.opened()[0]));
    EXPECT_TRUE(prompter_.unexpected().empty());

    // Without the double click the setting's save dialog comes first; cancelled, nothing more.
    prompter_.answerCancel();
    actions().cmdPDF_Click(invoice_);
    EXPECT_EQ(prompter_.opened().size(), 1u);
    EXPECT_TRUE(prompter_.allAnswersUsed());
}

TEST_F(ReportRowActionsTest, MailOfADocumentCarriesTheRowsTypeAndSeriesAndTheStoredAddress) {
    struct Case {
        std::int64_t* id;
        const char* type;
        const char* series;
        const char* subject;
        const char* recipient;
    };
    for (const Case& c :
         {Case{&invoice_, "Factura", "AB12", "Factura AB12", "client@alfa.ro"},
          Case{&reversal_, "Factura storno", "AB13", "Factura storno AB13", "storno@alfa.ro"}}) {
        // Type and series are passed as the row shows them, and the subject joins the two with a
        // space.
        const auto mail = actions().cmdEmail_Click(*c.id, c.type, c.series);
        ASSERT_TRUE(mail) << c.type;
        EXPECT_EQ(mail->subject, c.subject);
        EXPECT_EQ(mail->recipient, c.recipient);
        EXPECT_TRUE(fs::exists(mail->pdf)) << c.type;
    }
    // Attached, not shown.
    EXPECT_TRUE(prompter_.opened().empty());
    // An unknown document id gives no mail.
    EXPECT_FALSE(actions().cmdEmail_Click(9999, "Factura", "AB99"));
}

TEST_F(ReportRowActionsTest, OnlyAReceiptIsDrawnFromTheCollections) {
    // Only the exact kind "Chitanta" is a receipt; the lowercase "chitanta" is refused like the
    // other kinds, so the match is case-sensitive.
    for (const char* kind : {"Ordin de Plata", "CEC", "chitanta"}) {
        // Clearing between kinds makes each round count only its own two messages, one from the
        // PDF click and one from the mail click.
        prompter_.clear();
        actions().cmdPDF_2_Click(7, kind);
        EXPECT_FALSE(actions().cmdEmail_2_Click(7, kind, "OP1", "Alfa"));
        ASSERT_EQ(prompter_.shown().size(), 2u) << kind;
        for (const auto& shown : prompter_.shown()) {
            EXPECT_EQ(shown.icon, MessageIcon::Error);
            EXPECT_EQ(shown.text, "Selectati o chitanta !");
            EXPECT_EQ(shown.title, "Selectie incorecta");
        }
    }
    // A refused kind never reaches the receipt callback.
    EXPECT_TRUE(receipts_.empty());

    actions().cmdPDF_2_Click(7, "Chitanta");
    // The false flag marks a PDF request rather than a mail.
    EXPECT_EQ(receipts_, (std::vector<std::pair<std::int64_t, bool>>{{7, false}}));
}

TEST_F(ReportRowActionsTest, ReceiptMailGoesToTheNewestClientWhoseNameBeginsWithTheRows) {
    addClient("Alfa SRL", "srl@alfa.ro");
    addClient("Beta SA", "beta@beta.ro");
    addClient("Alfa Construct", "construct@alfa.ro");
    addClient("Gama", "gama@gama.ro");
    // Two clients begin with "Alfa"; "Alfa Construct" was added later, so it is the newest and its
    // address is taken.
    const auto mail = actions().cmdEmail_2_Click(5, "Chitanta", "CH15", "Alfa");
    ASSERT_TRUE(mail);
    EXPECT_EQ(*mail, (ReportRowActions::Mail{"Chitanta CH15", "construct@alfa.ro",
                                             company_.home() / "temp" / "chitanta.pdf"}));
    // The same callback draws the attached receipt, this time with the mail flag set.
    EXPECT_EQ(receipts_, (std::vector<std::pair<std::int64_t, bool>>{{5, true}}));
}

TEST_F(ReportRowActionsTest, TheAddressRuleIgnoresCaseAndTakesWildcardsAsTheyStand) {
    addClient("ALFA Trading", "trading@alfa.ro");
    addClient("10% Discount SRL", "ten@discount.ro");
    addClient("100 Flori", "flori@flori.ro");
    addClient("O'Brien_X", "obrien@x.ro");
    addClient("O'BrienAX", "other@x.ro");
    struct Case {
        const char* name;
        const char* email;
    };
    // "alfa" finds "ALFA Trading" regardless of case. "10%" matches only the name with a literal
    // percent sign, and "1_0" matches nobody, though "100 Flori" would fit if these were
    // wildcards. "O'Brien_" gets the O'Brien_X client's address even though O'BrienAX is newer and
    // would win if "_" matched any character; the apostrophe is matched as typed. No match gives
    // an empty string.
    for (const Case& c : {Case{"alfa", "trading@alfa.ro"}, Case{"10%", "ten@discount.ro"},
                          Case{"1_0", ""}, Case{"O'Brien_", "obrien@x.ro"}, Case{"Zeta", ""}}) {
        EXPECT_EQ(actions().Extrage_Email_Client(c.name), c.email) << c.name;
    }
}

}  // namespace
}  // namespace quorint::test
