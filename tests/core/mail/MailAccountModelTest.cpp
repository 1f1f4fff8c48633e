/*
 * Drives MailAccountModel end to end against a MailFixture, which supplies the database, the
 * settings' scramble key and a scripted prompter, while LocalSmtpServer instances in Plain,
 * StartTls or ImplicitTls mode record what they received. A test first calls Incarca to load the
 * active account or Alege to switch kind, then edits fields() and calls Aplica. Aplica sends a
 * test mail and asks through the prompter whether to keep the account. On yes, it stores the row
 * and makes it active. In these tests row 1 is the relay, row 2 the supplier server and row 3
 * Gmail, and stored passwords are compared through CryptPassEmail with the fixture's key.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "MailFixture.h"
#include "core/configuration/SupplierStore.h"
#include "core/mail/CryptPassEmail.h"
#include "core/mail/MailAccountStore.h"

namespace quorint::test {
namespace {

using Mode = LocalSmtpServer::Mode;

// Each helper call builds a fresh MailAccountStore, so it reads what Aplica has just written
// rather than a cached value.
class MailAccountModelTest : public ::testing::Test {
  protected:
    std::optional<int> activeId() { return MailAccountStore(fx.db()).activeId(); }
    std::string key() const { return fx.settings().scrambleKey(); }

    MailFixture fx;
};

// Incarca on a new company selects the relay kind from row 1 and fills every field from it.
TEST_F(MailAccountModelTest, ANewCompanyLoadsTheRelayAsStoredOnPort587) {
    auto model = fx.model();
    model.Incarca();
    EXPECT_EQ(model.kind(), MailKind::Quorint);
    const auto& f = model.fields();
    EXPECT_EQ(f.server, "127.0.0.1");
    // The row holds 25; the relay is always reached on its submission port.
    EXPECT_EQ(MailAccountStore(fx.db()).load(1)->Port, "25");
    EXPECT_EQ(f.port, "587");
    EXPECT_EQ(f.userName, "Quorint - PROGRAM DE FACTURARE");
    EXPECT_EQ(f.email, MailFixture::kRelaySender);
    EXPECT_TRUE(f.authenticate);
    EXPECT_EQ(f.login, MailFixture::kRelaySender);
    // Shown scrambled, never in the clear.
    EXPECT_EQ(f.loginPassword, CryptPassEmail::scramble(MailFixture::kRelayPassword, key()));
    EXPECT_EQ(activeId(), 1);
}

// Each case pairs a kind and the check box state with the controls expected. Fields not named in a
// designated initialiser take MailControls' own defaults, so the relay case asserts that
// everything else stays at those defaults.
TEST_F(MailAccountModelTest, EachKindShowsItsOwnFields) {
    auto model = fx.model();
    struct Case {
        MailKind kind;
        bool authenticate;
        MailControls expected;
    };
    // The supplier's server: the login is editable only while the check box is ticked.
    const MailControls supplier{.serverEditable = true,
                                .portEditable = true,
                                .emailEditable = true,
                                .emailCaption = "Email:",
                                .authenticateVisible = true,
                                .authenticateEnabled = true,
                                .loginVisible = true,
                                .loginEditable = false};
    // This differs from `supplier` only in loginEditable, which isolates the one control the check
    // box drives.
    MailControls supplierTicked = supplier;
    supplierTicked.loginEditable = true;
    const Case cases[] = {
        {MailKind::Quorint,
         true,
         {.emailCaption = "Email:", .authenticateVisible = true, .loginVisible = true}},
        {MailKind::Smtp, false, supplier},
        {MailKind::Smtp, true, supplierTicked},
        {MailKind::Gmail,
         false,
         {.serverEditable = true,
          .portEditable = true,
          .emailEditable = true,
          .emailCaption = "Email (Gmail):",
          .passwordVisible = true,
          .passwordEditable = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(MailAccountModel::caption(c.kind) + std::string(c.authenticate ? " +" : ""));
        // The check box is set after Alege, because Alege may reset it (Gmail clears it).
        // controls() reads the current value.
        model.Alege(c.kind);
        model.fields().authenticate = c.authenticate;
        const auto got = model.controls();
        EXPECT_EQ(got.serverEditable, c.expected.serverEditable);
        EXPECT_EQ(got.portEditable, c.expected.portEditable);
        EXPECT_EQ(got.emailEditable, c.expected.emailEditable);
        EXPECT_EQ(got.emailCaption, c.expected.emailCaption);
        EXPECT_EQ(got.passwordVisible, c.expected.passwordVisible);
        EXPECT_EQ(got.passwordEditable, c.expected.passwordEditable);
        EXPECT_EQ(got.authenticateVisible, c.expected.authenticateVisible);
        EXPECT_EQ(got.authenticateEnabled, c.expected.authenticateEnabled);
        EXPECT_EQ(got.loginVisible, c.expected.loginVisible);
        EXPECT_EQ(got.loginEditable, c.expected.loginEditable);
    }
}

// Switches from the loaded relay to Gmail, checking which fields Alege overwrites and which it
// leaves.
TEST_F(MailAccountModelTest, ChoosingAKindKeepsFieldsItsRowLeavesEmptyButNoPassword) {
    auto model = fx.model();
    model.Incarca();
    model.Alege(MailKind::Gmail);
    EXPECT_EQ(model.fields().server, "smtp.gmail.com");
    EXPECT_EQ(model.fields().port, "465");
    // Empty columns keep what the fields held.
    EXPECT_EQ(model.fields().email, MailFixture::kRelaySender);
    // The check box is cleared for Gmail, and the relay's password goes nowhere else.
    EXPECT_FALSE(model.fields().authenticate);
    // Neither password field inherits the relay's scrambled password.
    EXPECT_EQ(model.fields().loginPassword, "");
    EXPECT_EQ(model.fields().password, "");
    EXPECT_TRUE(model.emailValid());
    // emailValid follows the current field, not what was loaded.
    model.fields().email = "nu o adresa";
    EXPECT_FALSE(model.emailValid());
}

// The server accepts only the clear relay password, so the login succeeds only if the model
// unscrambles the stored one with the fixture key.
TEST_F(MailAccountModelTest, TheRelaySendsWithItsUnscrambledPassword) {
    LocalSmtpServer relay(Mode::StartTls, MailFixture::kRelaySender, MailFixture::kRelayPassword);
    auto model = fx.model(relay.certificate());
    model.Incarca();
    // Incarca keeps the stored address but points the port at the local server.
    model.fields().port = std::to_string(relay.port());
    fx.prompter().answerNo();
    // The user answers No, so Aplica returns false even though the test mail was delivered.
    EXPECT_FALSE(model.Aplica());
    const auto received = relay.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].login, MailFixture::kRelaySender);
    EXPECT_EQ(received[0].envelopeFrom, MailFixture::kRelaySender);
    EXPECT_EQ(received[0].envelopeTo, std::vector<std::string>{MailFixture::kRelaySender});
    // The test mail's subject, From and body are fixed texts, not taken from the fields.
    EXPECT_EQ(received[0].header("Subject"), "Quorint - Email test ...");
    EXPECT_EQ(received[0].header("From"), "Quorint - EMAIL TEST <facturare@quorint.ro>");
    EXPECT_EQ(received[0].html, "Testarea contului a reusit ...");
    ASSERT_EQ(fx.prompter().shown().size(), 1u);
    EXPECT_EQ(fx.prompter().shown()[0].text,
              "Testarea a fost realizata cu succes !\r\nStabiliti acest cont ca server de "
              "transmitere ?");
    EXPECT_EQ(fx.prompter().shown()[0].title, "Quorint email");
    // No: nothing changes.
    EXPECT_EQ(activeId(), 1);
}

// The Plain server asks for no login. Login and password are filled but the check box is off, so
// none is sent and the email field becomes the envelope sender.
TEST_F(MailAccountModelTest, UnauthenticatedSupplierServerSendsWithTheEmailAsSender) {
    LocalSmtpServer server(Mode::Plain);
    auto model = fx.model();
    MailFixture::pointAt(model, MailKind::Smtp, server.port(), "office@firma.ro");
    auto& f = model.fields();
    f.login = "nu-se-foloseste";
    f.loginPassword = "nici-asta";
    fx.prompter().answerYes();
    ASSERT_TRUE(model.Aplica());
    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].login, "");
    EXPECT_EQ(received[0].envelopeFrom, "office@firma.ro");
    // Answering Yes moves activation from row 1 to row 2.
    EXPECT_EQ(activeId(), 2);
    const auto row = MailAccountStore(fx.db()).load(2);
    EXPECT_EQ(row->Email, "office@firma.ro");
    EXPECT_EQ(row->CheckAutentificare, false);
    // Without authentication the login is not stored.
    EXPECT_EQ(row->ParolaCont, "");
    EXPECT_EQ(MailAccountStore(fx.db()).load(1)->Activ, false);
}

// The password contains a UTF-8 "ă", so the round trip through scrambling covers non-ASCII bytes.
TEST_F(MailAccountModelTest, AnAuthenticatedSupplierServerIsStoredScrambledAndReloaded) {
    LocalSmtpServer server(Mode::StartTls, "cont@firma.ro", "Parolă-1");
    auto model = fx.model(server.certificate());
    MailFixture::pointAt(model, MailKind::Smtp, server.port(), "office@firma.ro");
    auto& f = model.fields();
    f.authenticate = true;
    f.login = "cont@firma.ro";
    f.loginPassword = "Parolă-1";
    fx.prompter().answerYes();
    ASSERT_TRUE(model.Aplica());
    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].tls);
    EXPECT_EQ(received[0].login, "cont@firma.ro");
    const auto row = MailAccountStore(fx.db()).load(2);
    // The stored column must differ from the clear text yet unscramble back to it.
    EXPECT_NE(row->ParolaCont, "Parolă-1");
    EXPECT_EQ(CryptPassEmail::unscramble(row->ParolaCont, key()), "Parolă-1");
    EXPECT_EQ(row->CheckAutentificare, true);
    // A later start loads the now active account, the password in the clear for editing.
    auto later = fx.model();
    later.Incarca();
    EXPECT_EQ(later.kind(), MailKind::Smtp);
    EXPECT_EQ(later.fields().loginPassword, "Parolă-1");
    EXPECT_EQ(later.fields().port, std::to_string(server.port()));
}

// The Gmail password lives in the `password` field and the `Parola` column, apart from the
// supplier login's ParolaCont.
TEST_F(MailAccountModelTest, GmailAlwaysUsesTlsAndLogsInWithTheEmail) {
    LocalSmtpServer gmail(Mode::ImplicitTls, "eu@gmail.com", "app-pass");
    auto model = fx.model(gmail.certificate());
    MailFixture::pointAt(model, MailKind::Gmail, gmail.port(), "eu@gmail.com");
    auto& f = model.fields();
    f.password = "app-pass";
    // Whatever the check box and the login held, Gmail logs in with the address.
    f.authenticate = false;
    f.login = "altcineva";
    fx.prompter().answerYes();
    ASSERT_TRUE(model.Aplica());
    const auto received = gmail.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].tls);
    EXPECT_EQ(received[0].login, "eu@gmail.com");
    const auto row = MailAccountStore(fx.db()).load(3);
    EXPECT_EQ(CryptPassEmail::unscramble(row->Parola, key()), "app-pass");
    EXPECT_EQ(activeId(), 3);
}

// Three failures must each leave row 1 active, keep row 2 unsaved and show exactly one error box.
TEST_F(MailAccountModelTest, AFailedTestLeavesTheActiveAccountAndTellsTheUser) {
    LocalSmtpServer server(Mode::StartTls, "cont@firma.ro", "corecta");
    LocalSmtpServer withoutTls(Mode::Plain, "cont@firma.ro", "corecta");
    struct Case {
        const char* name;
        std::string port;
        std::string password;
        const char* message;
    };
    // The wrong password is refused by the server. "25a" is rejected as a port. The Plain server
    // offers no STARTTLS, so the model refuses to send the password at all.
    const Case cases[] = {
        {"refused login", std::to_string(server.port()), "gresita",
         "Eroare de transmitere, verificati setarile de configurare !"},
        {"port not a number", "25a", "corecta",
         "Eroare de transmitere, verificati setarile de configurare !"},
        {"no STARTTLS for the password", std::to_string(withoutTls.port()), "corecta",
         "Serverul de email nu ofera o conexiune criptata (STARTTLS), asa ca parola nu a fost "
         "trimisa si emailul nu a fost transmis !\r\nAlegeti un server care ofera STARTTLS."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter is cleared and a new model is built per case, so the count of one message
        // holds for each case alone.
        fx.prompter().clear();
        auto model = fx.model(server.certificate());
        model.Alege(MailKind::Smtp);
        auto& f = model.fields();
        f.server = "127.0.0.1";
        f.port = c.port;
        f.email = "office@firma.ro";
        f.authenticate = true;
        f.login = "cont@firma.ro";
        f.loginPassword = c.password;
        EXPECT_FALSE(model.Aplica());
        ASSERT_EQ(fx.prompter().shown().size(), 1u);
        EXPECT_EQ(fx.prompter().shown()[0].text, c.message);
        EXPECT_EQ(fx.prompter().shown()[0].icon, MessageIcon::Error);
        EXPECT_EQ(fx.prompter().shown()[0].title, "Quorint email");
        EXPECT_FALSE(model.lastError().empty());
        // The recorded error must not echo the password that was tried.
        EXPECT_EQ(model.lastError().find(c.password), std::string::npos);
        EXPECT_EQ(activeId(), 1);
        EXPECT_EQ(MailAccountStore(fx.db()).load(2)->Email, "");
    }
    // The server without TLS saw no login attempt, so the password never crossed an unencrypted
    // link.
    EXPECT_TRUE(withoutTls.loginAttempts().empty());
}

// Here the company has no relay configured. Aplica then shows kRelayMissing once instead of
// sending, and lastError carries a fixed English text.
TEST(MailAccountModelRelay, ACompanyWithoutARelaySaysSoInsteadOfSending) {
    MailFixture fx("");
    auto model = fx.model();
    model.Incarca();
    EXPECT_FALSE(model.Aplica());
    ASSERT_EQ(fx.prompter().messages().size(), 1u);
    EXPECT_EQ(fx.prompter().messages()[0], MailAccountModel::kRelayMissing);
    EXPECT_EQ(model.lastError(), "no relay is configured");
}

// Send_Mail takes the sender's display name from its last argument and the Reply-To from the
// supplier's stored FurnizorEmail, not from the account.
TEST_F(MailAccountModelTest, ADocumentMailNamesTheSupplierAndRepliesToItsAddress) {
    LocalSmtpServer server(Mode::Plain);
    SupplierStore suppliers(fx.db());
    auto supplier = suppliers.load();
    supplier.FurnizorEmail = "contabil@firma.ro";
    suppliers.save(supplier);
    auto model = fx.model();
    MailFixture::pointAt(model, MailKind::Smtp, server.port(), "office@firma.ro");
    TempDir dir;
    const auto pdf = dir.path() / "Factura 12.pdf";
    // A small fixed file lets the received attachment be compared byte for byte.
    std::ofstream(pdf) << "%PDF-1.4 test";
    ASSERT_TRUE(model.Send_Mail("Factura FCT 12", "client@exemplu.ro", pdf.string(),
                                "<html><body>x</body></html>", false, true, true, "Firmă SRL"));
    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].header("From"), "Firmă SRL <office@firma.ro>");
    EXPECT_EQ(received[0].header("Reply-To"), "contabil@firma.ro");
    EXPECT_EQ(received[0].attachmentName, "Factura 12.pdf");
    EXPECT_EQ(received[0].attachmentBytes, "%PDF-1.4 test");
    ASSERT_EQ(fx.prompter().messages().size(), 1u);
    EXPECT_EQ(fx.prompter().messages()[0],
              "Emailul a fost transmis cu succes ! \r\n(My IP: 0.0.0.0)");
    EXPECT_EQ(fx.prompter().shown()[0].icon, MessageIcon::Information);
}

}  // namespace
}  // namespace quorint::test
