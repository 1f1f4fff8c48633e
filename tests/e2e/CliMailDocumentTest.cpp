/*
 * Sends invoices and receipts with quorint-cli's document mail and collection mail to a
 * LocalSmtpServer running inside the test, then inspects what the server received. The fixture
 * creates a company by CUI, points its mail account at the server's port without authentication,
 * adds receipt series CH starting at 7, and inserts invoice F12 with a client address straight
 * into the company database. company() and mailInvoice() put --home and --company in front of each
 * command, and mailInvoice also adds the fields that identify F12. The tests cover the default
 * message, the --yes confirmation, a custom recipient and message, receipt addressing, refusals
 * and usage errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "LocalSmtpServer.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// Reads a whole file as bytes, used to compare attachments and the kept message with files on
// disk.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A company whose active account sends, without logging in, to a local server; an invoice
// with its client's address and a receipt paying it.
class CliMailDocumentTest : public CliInstallation {
  protected:
    CliMailDocumentTest() {
        // The company's database file is named after its CUI, which open() and company() rely on.
        EXPECT_EQ(
            cli({"company", "create", "--name", "Dacoprint SRL", "--cui", "RO31845218"}).exitCode,
            0);
        EXPECT_EQ(company({"mail", "account", "set", "--kind", "SMTP", "ServerSMTP=127.0.0.1",
                           "Port=" + std::to_string(server.port()), "Email=office@dacoprint.ro",
                           "CheckAutentificare=0"})
                      .exitCode,
                  0);
        // The first receipt issued in series CH is therefore CH7, the number collection mail asks
        // for later.
        EXPECT_EQ(company({"series", "add", "--type", "Chitanta", "--series", "CH", "--first", "7"})
                      .exitCode,
                  0);
        Database db = open();
        // Inserted by SQL so the invoice carries ClientEmail; without --to, mail goes to this
        // address.
        db.execute(
            "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument, DataDocument, "
            "ClientID, ClientNume, ClientEmail, Moneda, TotalValoareValuta_Ron, "
            "ProdusTotalGENERAL, RestDePlata, Anulat) VALUES ('Factura', 'F', '12', "
            "'2026-02-10 00:00:00', 1, 'Agro Nord SRL', 'contabil@agronord.ro', 'RON', '100', "
            "'100', '100', 0)");
    }

    Database open() const {
        return Database::open(home / "db" / "RO31845218.db",
                              ProgramSettings::kDefaultDatabasePassword);
    }

    CliRunner::Result company(std::vector<std::string> args,
                              const std::optional<std::string>& input = std::nullopt) const {
        args.insert(args.begin(), {"--home", home.string(), "--company", "RO31845218"});
        return runner.run(args, input);
    }

    CliRunner::Result mailInvoice(std::vector<std::string> extra) const {
        std::vector<std::string> args{"document", "mail", "--type",   "Factura",
                                      "--series", "F",    "--number", "12"};
        args.insert(args.end(), extra.begin(), extra.end());
        return company(args);
    }

    // Constructed before the constructor body runs, so its port is known when the mail account is
    // set.
    LocalSmtpServer server{LocalSmtpServer::Mode::Plain};
};

TEST_F(CliMailDocumentTest, AnInvoiceGoesToItsClientWithItsPdfAndTheDefaultMessage) {
    // --yes confirms the send; without it the CLI only shows what it would send.
    const auto sent = mailInvoice({"--yes"});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;

    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    const auto& mail = received[0];
    EXPECT_EQ(mail.header("Subject"), "Factura F12");
    EXPECT_EQ(mail.envelopeTo, std::vector<std::string>{"contabil@agronord.ro"});
    EXPECT_EQ(mail.envelopeFrom, "office@dacoprint.ro");
    EXPECT_NE(mail.header("From").find("Dacoprint SRL"), std::string::npos) << mail.header("From");
    EXPECT_NE(mail.html.find("Buna ziua<br>Va trimit atasat documentul<br><br>Va multumesc !"),
              std::string::npos)
        << mail.html;
    ASSERT_EQ(mail.attachmentCount, 1);
    EXPECT_EQ(mail.attachmentType, "application/pdf");
    // The attached PDF is also kept, byte for byte, in the home temp folder under the same name.
    const fs::path pdf = home / "temp" / mail.attachmentName;
    ASSERT_TRUE(fs::exists(pdf)) << mail.attachmentName;
    EXPECT_EQ(mail.attachmentBytes, contents(pdf));
    EXPECT_TRUE(mail.attachmentBytes.starts_with("%PDF-"));
    // Standard output summarises the subject, the recipient and the attachment name, followed by a
    // parenthesised part.
    EXPECT_NE(sent.out.find("Subiect:\tFactura F12\nCatre:\tcontabil@agronord.ro\n" +
                            mail.attachmentName + " ("),
              std::string::npos)
        << sent.out;
}

TEST_F(CliMailDocumentTest, WithoutYesNothingIsSent) {
    const auto shown = mailInvoice({});
    // Without --yes the summary is still printed, but the exit code is 1 and standard error points
    // to --yes.
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_NE(shown.out.find("Catre:\tcontabil@agronord.ro"), std::string::npos) << shown.out;
    EXPECT_NE(shown.err.find("--yes"), std::string::npos) << shown.err;
    EXPECT_TRUE(server.received(0).empty());
}

TEST_F(CliMailDocumentTest, AnotherRecipientAndMessageFileAreUsedEscapedAndKept) {
    const fs::path message = scratch / "mesaj.txt";
    fs::create_directories(scratch);
    // The message holds HTML special characters and a CR LF, to check escaping and line-break
    // conversion.
    std::ofstream(message, std::ios::binary) << "Plata <30 zile> & penalitati\r\nMultumim";
    // An address that fails the check is still sent to, as the dialog allows.
    const auto sent = mailInvoice({"--to", "alt@agronord", "--message", message.string(), "--yes"});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    // The address fails the check, so standard error names it while the send still goes ahead.
    EXPECT_NE(sent.err.find("alt@agronord"), std::string::npos) << sent.err;

    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].envelopeTo, std::vector<std::string>{"alt@agronord"});
    // <, > and & are escaped, and CR LF becomes <br> in the HTML body.
    EXPECT_NE(received[0].html.find("Plata &lt;30 zile&gt; &amp; penalitati<br>Multumim"),
              std::string::npos)
        << received[0].html;
    // The text sent is the next default message of the supplier.
    EXPECT_EQ(contents(home / "emlRO31845218.txt"), "Plata <30 zile> & penalitati\r\nMultumim");
}

TEST_F(CliMailDocumentTest, AReceiptGoesToTheNewestClientOfItsName) {
    // The receipt is created from JSON on standard input, paying 40 of F12, and takes CH7 as its
    // number.
    ASSERT_EQ(company({"collection", "create", "-"}, R"({
        "ClientNume": "Agro Nord SRL", "DataIncasare": "2026-02-20",
        "invoices": [{"SerieDocument": "F", "NumarDocument": "12", "Suma": "40"}]})")
                  .exitCode,
              0);
    {
        Database db = open();
        // The clients are added after the receipt. Of the two Agro Nord rows, the later one, whose
        // name differs in case and adds a suffix, receives the mail, and Beta is never chosen.
        db.execute(
            "INSERT INTO tblDateClienti (ClientNume, ClientEmail) VALUES "
            "('Agro Nord SRL', 'vechi@agronord.ro'), ('AGRO NORD SRL Iasi', 'nou@agronord.ro'), "
            "('Beta SRL', 'beta@beta.ro')");
    }
    const auto sent = company({"collection", "mail", "--series", "CH", "--number", "7", "--yes"});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;

    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].header("Subject"), "Chitanta CH7");
    EXPECT_EQ(received[0].envelopeTo, std::vector<std::string>{"nou@agronord.ro"});
    ASSERT_EQ(received[0].attachmentCount, 1);
    // The receipt's PDF is likewise kept in the home temp folder.
    EXPECT_EQ(received[0].attachmentBytes, contents(home / "temp" / received[0].attachmentName));
}

TEST_F(CliMailDocumentTest, OnlyReceiptsAndStoredDocumentsAreSent) {
    // A payment order has no receipt series, so collection mail refuses it when asked for the
    // empty series and number OP5.
    ASSERT_EQ(company({"collection", "create", "-"}, R"({
        "TipIncasare": "Ordin de Plata", "NumarDocument": "OP5", "ClientNume": "Agro Nord SRL",
        "invoices": [{"SerieDocument": "F", "NumarDocument": "12", "Suma": "10"}]})")
                  .exitCode,
              0);
    const auto order = company({"collection", "mail", "--series", "", "--number", "OP5", "--yes"});
    EXPECT_EQ(order.exitCode, 1);
    EXPECT_NE(order.err.find("Selectati o chitanta !"), std::string::npos) << order.err;

    // F13 was never stored, so mailing it fails and nothing reaches the server.
    const auto missing = company(
        {"document", "mail", "--type", "Factura", "--series", "F", "--number", "13", "--yes"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(server.received(0).empty());
}

TEST_F(CliMailDocumentTest, IncompleteRequestsAreUsageErrors) {
    // A missing --type, an unsupported --json, a receipt without --series and --message on a
    // command other than mail are each usage errors with exit 2.
    const std::vector<std::vector<std::string>> cases{
        {"document", "mail", "--series", "F", "--number", "12"},
        {"document", "mail", "--type", "Factura", "--series", "F", "--number", "12", "--json"},
        {"collection", "mail", "--number", "7"},
        {"document", "show", "--type", "Factura", "--series", "F", "--number", "12", "--message",
         "x"},
    };
    for (const auto& args : cases) EXPECT_EQ(company(args).exitCode, 2) << args[1] << args.back();
}

}  // namespace
}  // namespace quorint::test
