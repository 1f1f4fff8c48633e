/*
 * Sends mail through SmtpClient to a local SMTP server started in one of several modes (plain,
 * STARTTLS, implicit TLS, closing at once or never answering) and checks both what the server
 * received and what the client reported. plainMessage and serverAt give each test an ASCII-only
 * message and a loopback server description without login, which the tests then change one field
 * at a time. Trust is given by passing the local server's certificate to the client, while an
 * empty path trusts nothing from it. Results are read from the client's ok, error and withoutTls
 * fields and from the parsed mails the server hands back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Files.h"
#include "LocalSmtpServer.h"
#include "TempDir.h"
#include "core/platform/SmtpClient.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;
using Mode = LocalSmtpServer::Mode;

// Short limits keep the failing cases brief: the client waits one second for each server reply and
// ten seconds for the whole send.
constexpr SmtpClient::Limits kShortLimits{
    .connectTimeout = 2000ms, .responseTimeout = 1s, .totalTimeout = 10000ms};

// Only ASCII text, no reply-to and no attachment, so the received From header stays unquoted and
// the body is only the HTML.
MailMessage plainMessage() {
    return MailMessage{.fromName = "Quorint - EMAIL TEST",
                       .fromAddress = "facturare@firma.ro",
                       .to = "client@exemplu.ro",
                       .replyTo = "",
                       .subject = "Quorint - Email test ...",
                       .html = "Testarea contului a reusit ...",
                       .attachmentPath = ""};
}

// Uses the port the local server listens on; login is off here and is turned on by the tests that
// need it.
SmtpClient::Server serverAt(const LocalSmtpServer& local, bool implicitTls = false) {
    return SmtpClient::Server{.host = "127.0.0.1",
                              .port = local.port(),
                              .implicitTls = implicitTls,
                              .authenticate = false,
                              .user = "",
                              .password = ""};
}

TEST(SmtpClientTest, SendsHeadersHtmlAndAttachmentAsAMailReaderReadsThem) {
    LocalSmtpServer local(Mode::Plain);
    TempDir dir;
    // Every byte value, so that no byte is lost or changed on the way.
    std::string pdf = "%PDF-1.4\n";
    // Appending every value from 0 to 255 puts NUL and high bytes into the attachment, which must
    // come back identical.
    for (int b = 0; b < 256; ++b) pdf += static_cast<char>(b);
    const auto attachment = dir.path() / "Factură FCT 0012.pdf";
    Files::write(attachment, pdf);
    // Romanian letters and a length beyond one header line force the subject to be encoded and
    // folded, yet it must read back as the same text.
    const std::string subject =
        "Factură fiscală FCT 0012 pentru Societatea Comercială Ștefan și Țiței SRL, "
        "cu o descriere lungă care trece de o singură linie de antet";
    const std::string html = "<html><body>Bună ziua,<br>Vă mulțumesc !</body></html>";
    // The comma and double quotes force the display name to be quoted, with each inner quote
    // escaped by a backslash, as the From check below spells out.
    MailMessage message{.fromName = "Firmă Română, \"Test\" SRL",
                        .fromAddress = "facturare@firma.ro",
                        .to = "client@exemplu.ro",
                        .replyTo = "contabil@firma.ro",
                        .subject = subject,
                        .html = html,
                        .attachmentPath = attachment.string()};

    const auto result = SmtpClient(kShortLimits, {}).send(serverAt(local), message);
    ASSERT_TRUE(result.ok) << result.error;

    const auto received = local.received(1);
    ASSERT_EQ(received.size(), 1u);
    const auto& mail = received[0];
    EXPECT_EQ(mail.envelopeFrom, "facturare@firma.ro");
    EXPECT_EQ(mail.envelopeTo, std::vector<std::string>{"client@exemplu.ro"});
    EXPECT_EQ(mail.header("Subject"), subject);
    EXPECT_EQ(mail.header("From"), "\"Firmă Română, \\\"Test\\\" SRL\" <facturare@firma.ro>");
    EXPECT_EQ(mail.header("To"), "client@exemplu.ro");
    EXPECT_EQ(mail.header("Reply-To"), "contabil@firma.ro");
    EXPECT_FALSE(mail.header("Date").empty());
    // The Message-ID is expected to end with the sender's domain.
    EXPECT_NE(mail.header("Message-ID").find("@firma.ro>"), std::string::npos);
    EXPECT_EQ(mail.html, html);
    EXPECT_EQ(mail.attachmentCount, 1);
    EXPECT_EQ(mail.attachmentName, "Factură FCT 0012.pdf");
    EXPECT_EQ(mail.attachmentType, "application/pdf");
    EXPECT_EQ(mail.attachmentBytes, pdf);
    // Every line of the message fits the limit of the standard.
    std::size_t start = 0;
    // Length is measured up to each '\n', so with CRLF endings the '\r' is counted and 79 leaves
    // 78 characters of text.
    while (start < mail.raw.size()) {
        std::size_t end = mail.raw.find('\n', start);
        if (end == std::string::npos) end = mail.raw.size();
        EXPECT_LE(end - start, 79u) << mail.raw.substr(start, end - start);
        start = end + 1;
    }
    // Neither TLS nor login was asked for, so neither must have happened.
    EXPECT_FALSE(mail.tls);
    EXPECT_TRUE(mail.login.empty());
}

TEST(SmtpClientTest, WithoutAttachmentOrReplyToTheMessageIsOnlyTheHtml) {
    LocalSmtpServer local(Mode::Plain);
    const auto result = SmtpClient(kShortLimits, {}).send(serverAt(local), plainMessage());
    ASSERT_TRUE(result.ok) << result.error;
    const auto received = local.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].html, "Testarea contului a reusit ...");
    EXPECT_EQ(received[0].attachmentCount, 0);
    // With no reply-to set, that header must read back empty.
    EXPECT_EQ(received[0].header("Reply-To"), "");
    // A name without special characters is sent unquoted.
    EXPECT_EQ(received[0].header("From"), "Quorint - EMAIL TEST <facturare@firma.ro>");
}

TEST(SmtpClientTest, TlsIsUsedAsOfferedAndCertificatesAreVerified) {
    struct Case {
        const char* name;
        Mode mode;
        bool implicitTls;
        bool trustTheServer;
        bool ok;
        bool tls;
    };
    const Case cases[] = {
        {"plain server", Mode::Plain, false, false, true, false},
        {"STARTTLS, trusted", Mode::StartTls, false, true, true, true},
        {"STARTTLS, unknown certificate", Mode::StartTls, false, false, false, false},
        {"implicit TLS, trusted", Mode::ImplicitTls, true, true, true, true},
        {"implicit TLS, unknown certificate", Mode::ImplicitTls, true, false, false, false},
        // A server that speaks plain SMTP where TLS was asked for.
        {"implicit TLS asked of a plain server", Mode::Plain, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSmtpServer local(c.mode);
        const SmtpClient client(kShortLimits,
                                c.trustTheServer ? local.certificate() : std::filesystem::path{});
        const auto result = client.send(serverAt(local, c.implicitTls), plainMessage());
        EXPECT_EQ(result.ok, c.ok) << result.error;
        const auto received = local.received(c.ok ? 1 : 0, 1000ms);
        // A failed send must leave no mail at the server.
        ASSERT_EQ(received.size(), c.ok ? 1u : 0u);
        if (c.ok) {
            EXPECT_EQ(received[0].tls, c.tls);
        }
        // A failure against a TLS server must be reported as a certificate problem; the case of a
        // plain-mode server is left out of this check.
        if (!c.ok && c.mode != Mode::Plain) {
            EXPECT_NE(result.error.find("certificate"), std::string::npos) << result.error;
        }
    }
}

TEST(SmtpClientTest, LogsInWithLoginOrPlainAndNeverShowsThePassword) {
    const std::string password = "Par0la-Secreta!";
    struct Case {
        const char* mechanism;
        bool authenticate;
        const char* password;
        bool ok;
    };
    const Case cases[] = {
        {"LOGIN", true, "Par0la-Secreta!", true},
        {"PLAIN", true, "Par0la-Secreta!", true},
        {"LOGIN", true, "alta-parola", false},
        {"PLAIN", true, "alta-parola", false},
        // The server asks for a login that the account does not give.
        {"PLAIN", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mechanism) + " " + c.password);
        // The server accepts only this user and password and offers the mechanism named by the
        // case.
        LocalSmtpServer local(Mode::StartTls, "cont@firma.ro", password, c.mechanism);
        auto server = serverAt(local);
        server.authenticate = c.authenticate;
        server.user = "cont@firma.ro";
        server.password = c.password;
        const auto result =
            SmtpClient(kShortLimits, local.certificate()).send(server, plainMessage());
        EXPECT_EQ(result.ok, c.ok) << result.error;
        // The error text must never contain the password tried; searching for an empty string
        // would always match at position 0, so the case without a password looks for the byte \x01
        // instead.
        EXPECT_EQ(result.error.find(c.password[0] != '\0' ? c.password : "\x01"),
                  std::string::npos);
        const auto received = local.received(c.ok ? 1 : 0, 1000ms);
        ASSERT_EQ(received.size(), c.ok ? 1u : 0u);
        if (c.ok) {
            // The server records the user that logged in.
            EXPECT_EQ(received[0].login, "cont@firma.ro");
        }
    }
}

TEST(SmtpClientTest, APasswordGoesOnlyOverTls) {
    struct Case {
        const char* name;
        Mode mode;
        bool implicitTls;
        bool ok;
    };
    const Case cases[] = {
        // No STARTTLS offered, as when a network in between takes the offer away.
        {"server without STARTTLS", Mode::Plain, false, false},
        {"STARTTLS", Mode::StartTls, false, true},
        {"implicit TLS", Mode::ImplicitTls, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server has an account in every case, but a login may be attempted only once the
        // connection is encrypted.
        LocalSmtpServer local(c.mode, "cont@firma.ro", "Par0la-Secreta!");
        auto server = serverAt(local, c.implicitTls);
        server.authenticate = true;
        server.user = "cont@firma.ro";
        server.password = "Par0la-Secreta!";
        const auto result =
            SmtpClient(kShortLimits, local.certificate()).send(server, plainMessage());
        EXPECT_EQ(result.ok, c.ok) << result.error;
        // withoutTls is set exactly when the send fails for want of encryption, and is false when
        // it succeeds.
        EXPECT_EQ(result.withoutTls, !c.ok);
        const auto received = local.received(c.ok ? 1 : 0, 1000ms);
        ASSERT_EQ(received.size(), c.ok ? 1u : 0u);
        if (c.ok) {
            EXPECT_TRUE(received[0].tls);
            EXPECT_EQ(local.loginAttempts(), std::vector<std::string>{"cont@firma.ro"});
        } else {
            EXPECT_NE(result.error.find("STARTTLS"), std::string::npos) << result.error;
            // The client gave up before sending any login, so the password never crossed the
            // unencrypted connection.
            EXPECT_TRUE(local.loginAttempts().empty());
        }
    }
}

TEST(SmtpClientTest, AServerThatHangsUpOrNeverAnswersIsAFailure) {
    // One server drops the connection at once; the other stays silent until the one-second
    // response timeout ends the send.
    for (const Mode mode : {Mode::ClosesAtOnce, Mode::NeverAnswers}) {
        LocalSmtpServer local(mode);
        SmtpClient client(kShortLimits, {});
        int waits = 0;
        client.setWhileWaiting([&waits] { ++waits; });
        const auto result = client.send(serverAt(local), plainMessage());
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        // The window keeps handling its events while the server keeps silent.
        if (mode == Mode::NeverAnswers) {
            EXPECT_GT(waits, 0);
        }
    }
}

TEST(SmtpClientTest, NothingIsSentForAMissingAttachmentOrAnUnusableHostOrAddress) {
    LocalSmtpServer local(Mode::Plain);
    TempDir dir;
    struct Case {
        const char* name;
        std::string host;
        int port;
        MailMessage message;
    };
    // Each message differs from plainMessage in one field: an attachment path that does not exist,
    // a recipient carrying a line break and a second RCPT command, and a reply-to holding two
    // addresses.
    MailMessage missing = plainMessage();
    missing.attachmentPath = (dir.path() / "nu-exista.pdf").string();
    MailMessage twoRecipients = plainMessage();
    twoRecipients.to = "client@exemplu.ro>\r\nRCPT TO:<altul@exemplu.ro";
    MailMessage badReplyTo = plainMessage();
    badReplyTo.replyTo = "a@b.ro, c@d.ro";
    // Hosts with a path, with a user part or with nothing at all, and port 0, must all fail like
    // the bad messages.
    const Case cases[] = {
        {"missing attachment", "127.0.0.1", local.port(), missing},
        {"host with a path", "127.0.0.1/x", local.port(), plainMessage()},
        {"host with a user", "u@127.0.0.1", local.port(), plainMessage()},
        {"empty host", "", local.port(), plainMessage()},
        {"port 0", "127.0.0.1", 0, plainMessage()},
        {"recipient with a command", "127.0.0.1", local.port(), twoRecipients},
        {"two reply-to addresses", "127.0.0.1", local.port(), badReplyTo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = serverAt(local);
        server.host = c.host;
        server.port = c.port;
        const auto result = SmtpClient(kShortLimits, {}).send(server, c.message);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
    }
    // After all seven cases the server must have received no mail.
    EXPECT_TRUE(local.received(0).empty());
}

TEST(SmtpClientTest, ALineBreakInTheSubjectAddsNoHeader) {
    LocalSmtpServer local(Mode::Plain);
    MailMessage message = plainMessage();
    // CR and LF each become a blank, hence the two blanks before Bcc, so the text stays inside
    // Subject and adds neither a Bcc header nor a recipient.
    message.subject = "Factura 12\r\nBcc: altul@exemplu.ro";
    ASSERT_TRUE(SmtpClient(kShortLimits, {}).send(serverAt(local), message).ok);
    const auto received = local.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].header("Bcc"), "");
    EXPECT_EQ(received[0].header("Subject"), "Factura 12  Bcc: altul@exemplu.ro");
    EXPECT_EQ(received[0].envelopeTo, std::vector<std::string>{"client@exemplu.ro"});
}

TEST(SmtpClientTest, DefaultLimitsWaitSixtySecondsForTheServer) {
    // A default-built client waits a minute to connect and a minute for each reply; the total
    // limit is not checked here.
    const SmtpClient client;
    EXPECT_EQ(client.limits().connectTimeout, 60000ms);
    EXPECT_EQ(client.limits().responseTimeout, 60s);
}

}  // namespace
}  // namespace quorint::test
