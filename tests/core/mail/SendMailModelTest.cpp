/*
 * Drives the send-mail dialog model against a plain local SMTP server. The fixture points the
 * company's SMTP account at the server's port and writes a 1536-byte attachment, and each dialog()
 * builds a new model over the same directory. The default message text lives in a file there, so
 * what one dialog sends becomes the next one's starting text, which several tests rely on. Other
 * tests check the prompts, the quiet send with its callback, the HTML body's escaping and the
 * attachment's size line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Files.h"
#include "MailFixture.h"
#include "core/mail/SendMailModel.h"

namespace quorint::test {
namespace {

using Mode = LocalSmtpServer::Mode;

class SendMailModelTest : public ::testing::Test {
  protected:
    SendMailModelTest() {
        MailFixture::pointAt(mail, MailKind::Smtp, server.port(), "office@firma.ro");
        Files::write(pdf, std::string(1536, 'x'));
    }

    SendMailModel dialog() {
        return SendMailModel(mail, fx.prompter(), PublicAddress("", HttpClient()), fx.dir().path(),
                             "Firma Test SRL", "RO 123-45", "www.quorint.ro");
    }

    // The order matters: fx must be built before mail, which is initialised from fx.model().
    LocalSmtpServer server{Mode::Plain};
    MailFixture fx;
    MailAccountModel mail = fx.model();
    std::filesystem::path pdf = fx.dir().path() / "Factura FCT 12.pdf";
};

TEST_F(SendMailModelTest, TheFirstMailStartsWithTheDefaultTextAndTheLastSentBecomesTheNext) {
    auto first = dialog();
    first.Deschide("Factura FCT 12", "client@exemplu.ro", pdf);
    // The file name joins the prefix eml with the fiscal code "RO 123-45" stripped of its space
    // and dash, giving emlRO12345.txt.
    EXPECT_EQ(first.defaultMessageFile(), fx.dir().path() / "emlRO12345.txt");
    EXPECT_EQ(first.message, "Buna ziua\r\nVa trimit atasat documentul\r\n\r\nVa multumesc !");
    // After the first opening the file already holds the built-in default text.
    EXPECT_EQ(Files::read(first.defaultMessageFile()), first.message);
    EXPECT_EQ(first.subject, "Factura FCT 12");
    // 1536 bytes are 1.5 KB, shown rounded to 2 Kb.
    EXPECT_EQ(first.attachmentLine(), "Factura FCT 12.pdf (2 Kb)");
    // dialog() gives the model a PublicAddress with an empty URL, so the address is 0.0.0.0.
    EXPECT_EQ(first.ipLine(), "My IP: 0.0.0.0");

    // The angle brackets and ampersand make the HTML part differ from the raw text, so the body
    // check below tests escaping on a real send.
    first.message = "Stimate client,\nfactura <12> & anexa.";
    ASSERT_TRUE(first.cmdSend_Click());
    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].header("Subject"), "Factura FCT 12");
    // The From header puts the company name passed in dialog() before the account's email.
    EXPECT_EQ(received[0].header("From"), "Firma Test SRL <office@firma.ro>");
    EXPECT_EQ(received[0].envelopeTo, std::vector<std::string>{"client@exemplu.ro"});
    EXPECT_EQ(received[0].attachmentBytes, std::string(1536, 'x'));
    EXPECT_EQ(received[0].html, SendMailModel::body(first.message, "0.0.0.0", "www.quorint.ro"));

    // A fresh model over the same directory starts from the text last sent, not from the built-in
    // default.
    auto second = dialog();
    second.Deschide("Factura FCT 13", "client@exemplu.ro", pdf);
    EXPECT_EQ(second.message, "Stimate client,\nfactura <12> & anexa.");
}

// A .info address fails recipientValid(), yet the send still goes; the check only marks the field.
TEST_F(SendMailModelTest, ARecipientThatFailsTheCheckIsRedButSendable) {
    auto d = dialog();
    d.Deschide("Factura FCT 12", "client@exemplu.info", pdf);
    EXPECT_FALSE(d.recipientValid());
    EXPECT_TRUE(d.cmdSend_Click());
    EXPECT_EQ(server.received(1).size(), 1u);
    d.recipient = "client@exemplu.ro";
    EXPECT_TRUE(d.recipientValid());
}

// An empty recipient stops the send before any message reaches the server, shows one information
// box and asks for focus on the recipient.
TEST_F(SendMailModelTest, AnEmptyRecipientIsToldAndNothingIsSent) {
    auto d = dialog();
    d.Deschide("Factura FCT 12", "", pdf);
    EXPECT_FALSE(d.cmdSend_Click());
    EXPECT_TRUE(d.focusRecipient());
    ASSERT_EQ(fx.prompter().shown().size(), 1u);
    EXPECT_EQ(fx.prompter().shown()[0].text, "Introduceti adresa de email !");
    EXPECT_EQ(fx.prompter().shown()[0].title, "Email");
    EXPECT_EQ(fx.prompter().shown()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(server.received(0).empty());
}

// Another kind of mail (the payment reminders) keeps its own default text beside the documents'
// one; the caller hears of each mail that went, and a quiet send says nothing when it goes.
TEST_F(SendMailModelTest, AnotherKindOfMailKeepsItsOwnDefaultAndHearsOfEachSend) {
    auto reminder = dialog();
    // The prefix memento and its own built-in text make this dialog use mementoRO12345.txt,
    // leaving the document's eml file alone.
    reminder.useDefaultMessage("memento", "Va rugam sa platiti.");
    std::vector<std::string> sent;
    reminder.onSent([&sent](const std::string& to) { sent.push_back(to); });
    reminder.Deschide("Memento de plata", "client@exemplu.ro", pdf);
    EXPECT_EQ(reminder.defaultMessageFile(), fx.dir().path() / "mementoRO12345.txt");
    EXPECT_EQ(reminder.message, "Va rugam sa platiti.");
    reminder.message = "Va rugam sa platiti pana vineri.";
    // A quiet send shows no message but still reports the recipient through onSent.
    ASSERT_TRUE(reminder.sendQuietly());
    EXPECT_EQ(sent, std::vector<std::string>{"client@exemplu.ro"});
    EXPECT_TRUE(fx.prompter().messages().empty());
    EXPECT_EQ(server.received(1).size(), 1u);

    auto document = dialog();
    document.Deschide("Factura FCT 12", "client@exemplu.ro", pdf);
    EXPECT_EQ(document.message, "Buna ziua\r\nVa trimit atasat documentul\r\n\r\nVa multumesc !");
    // A new reminder dialog reads the text just sent as its default; keepDefaultMessage then
    // overwrites the stored text.
    auto next = dialog();
    next.useDefaultMessage("memento", "Va rugam sa platiti.");
    EXPECT_EQ(next.defaultMessage(), "Va rugam sa platiti pana vineri.");
    EXPECT_TRUE(next.keepDefaultMessage("Alt text"));
    EXPECT_EQ(next.defaultMessage(), "Alt text");

    // The dialog's own send tells its success, and a failed send is not reported as sent.
    ASSERT_TRUE(document.cmdSend_Click());
    // Only the dialog's own send shows a message, so the count is one after the quiet send showed
    // none.
    EXPECT_EQ(fx.prompter().messages().size(), 1u);
    reminder.recipient.clear();
    // With the recipient cleared the quiet send fails and onSent is not called, so the list keeps
    // one entry.
    EXPECT_FALSE(reminder.sendQuietly());
    EXPECT_EQ(sent.size(), 1u);
}

TEST(SendMailModelBody, TheUsersTextIsEscapedAndEachLineBreakIsOneBr) {
    const std::pair<const char*, const char*> cases[] = {
        {"Buna ziua", "Buna ziua"},
        {"a\r\nb", "a<br>b"},
        {"a\nb\rc", "a<br>b<br>c"},
        {"a\r\n\r\nb", "a<br><br>b"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"Popescu & Fiii \"SRL\"", "Popescu &amp; Fiii &quot;SRL&quot;"},
    };
    // Every body ends with fifteen line breaks, the program link, the sender's IP in small
    // italics, five more breaks and a dot.
    const std::string tail =
        "<br><br><br><br><br><br><br><br><br><br><br><br><br><br><br>"
        "<a href=\"https://www.quorint.ro\" style=\"color:#b50000;\">Email transmis cu "
        "programul de facturare - Quorint</a><br><font size=2><sub><i>Trimis de la IP: "
        "81.2.3.4</i></sub></font><br><br><br><br><br>.</body></html>";
    for (const auto& [text, html] : cases) {
        EXPECT_EQ(SendMailModel::body(text, "81.2.3.4", "www.quorint.ro"),
                  "<html><body>" + std::string(html) + tail)
            << text;
    }
}

TEST_F(SendMailModelTest, TheAttachmentLineRoundsToWholeKilobytes) {
    const std::pair<std::size_t, const char*> cases[] = {
        {500, "Factura FCT 12.pdf (0 Kb)"},
        {1000, "Factura FCT 12.pdf (1 Kb)"},
        {1536, "Factura FCT 12.pdf (2 Kb)"},
        {10 * 1024, "Factura FCT 12.pdf (10 Kb)"},
    };
    for (const auto& [size, line] : cases) {
        // Each round rewrites the file and opens a new dialog on it, so the size is read afresh.
        Files::write(pdf, std::string(size, 'x'));
        auto d = dialog();
        d.Deschide("s", "r@e.ro", pdf);
        EXPECT_EQ(d.attachmentLine(), line);
    }
}

}  // namespace
}  // namespace quorint::test
