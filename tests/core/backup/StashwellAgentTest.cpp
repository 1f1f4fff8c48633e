/*
 * Tests the e-mail backup. StashwellHandOff::prepare() builds a hand-off from the active mail
 * account and returns the secrets separately; later tests edit it as Stashwell.ini in the home
 * root. StashwellAgent::Main() reads the hand-off, zips the company database and settings file,
 * and mails the zip to a local SMTP server. It reports progress through a status callback and
 * deletes its temporary files. Waits go through an injected callback that only adds them up. Other
 * tests check that stored passwords are stripped from the mailed copy, that the zip is AES-256
 * encrypted, that the account kind chooses login and TLS, and that the HTML body escapes its text.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <map>

#include "BackupHome.h"
#include "Files.h"
#include "LocalSmtpServer.h"
#include "core/backup/EmailBackupStore.h"
#include "core/backup/StashwellAgent.h"
#include "core/backup/StashwellHandOff.h"
#include "core/foundation/settings/IniFile.h"
#include "core/mail/CryptPassEmail.h"
#include "core/mail/MailAccountStore.h"

namespace quorint {
namespace {

using test::Files;
using test::LocalSmtpServer;

// One file of a zip archive: how it is encrypted and, when it could be opened, its bytes.
struct Unzipped {
    zip_uint16_t encryption = ZIP_EM_NONE;
    bool opened = false;
    std::string content;
};

// The files of a zip archive held in memory, by name, opened with `password` when given.
std::map<std::string, Unzipped> unzipAll(const std::string& bytes,
                                         const std::string& password = {}) {
    std::map<std::string, Unzipped> files;
    zip_error_t error;
    zip_error_init(&error);
    // With the last flag 0 the source does not free the buffer, and `bytes` outlives the archive
    // because the archive is closed before returning.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (archive == nullptr) {
        // When opening fails, the source still belongs to the caller and is freed here. After a
        // successful open, zip_close releases it.
        zip_source_free(source);
        ADD_FAILURE() << "not a zip archive: " << zip_error_strerror(&error);
        zip_error_fini(&error);
        return files;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t info;
        zip_stat_index(archive, index, 0, &info);
        Unzipped& one = files[info.name];
        one.encryption = info.encryption_method;
        // Without a password an encrypted entry cannot be opened, so it keeps opened false. The
        // locked-archive test relies on this.
        zip_file_t* file = password.empty()
                               ? zip_fopen_index(archive, index, 0)
                               : zip_fopen_index_encrypted(archive, index, 0, password.c_str());
        if (file == nullptr) continue;
        one.content.assign(info.size, '\0');
        // info.size is the uncompressed size. opened is set only when the whole entry was read.
        one.opened =
            zip_fread(file, one.content.data(), info.size) == static_cast<zip_int64_t>(info.size);
        zip_fclose(file);
    }
    zip_close(archive);
    zip_error_fini(&error);
    return files;
}

// For archives that are not encrypted, every entry must open without a password. Any that does not
// is reported as a failure.
std::map<std::string, std::string> unzip(const std::string& bytes) {
    std::map<std::string, std::string> files;
    for (const auto& [name, file] : unzipAll(bytes)) {
        EXPECT_TRUE(file.opened) << name;
        files[name] = file.content;
    }
    return files;
}

class StashwellAgentTest : public test::BackupHome {
  protected:
    StashwellAgentTest() {
        mark("sent by mail");
        setting("Backup", "EmailBackup", "1");
        // With the switch on and a recipient stored, prepare() has something to hand off.
        EmailBackupStore(*db).setRecipient("backup@firma.ro");
    }

    // The hand-off of quorint for an SMTP account on the local server.
    StashwellHandOff::Prepared handOff(int port, bool authenticate) {
        MailAccountStore store(*db);
        // Account 2 is saved and activated as the sender. A later test also loads accounts 1 and 3
        // from this store and expects them to exist.
        MailAccountRow row{.ID = 2,
                           .TipServer = "SMTP",
                           .ServerSMTP = "127.0.0.1",
                           .Port = std::to_string(port),
                           .NumeUtilizator = "Firma",
                           .Email = "office@firma.ro",
                           .CheckAutentificare = authenticate,
                           .NumeCont = "office"};
        store.save(row);
        store.activate(2);
        auto prepared =
            StashwellHandOff(*db, kPassword, company, home, settings, 0xFFFFFF).prepare();
        // prepare() returned nothing, so the test is stopped here instead of going on with an
        // empty hand-off.
        if (!prepared) throw std::runtime_error("the hand-off wrote nothing");
        return *prepared;
    }

    StashwellAgent::Outcome runAgent(const std::string& password,
                                     const std::filesystem::path& trusted = {},
                                     const std::string& archivePassword = {}) {
        // The secrets are passed straight to the agent rather than read from the hand-off. The
        // sleep callback adds each wait to `waited`, and the status callback records every message
        // in order.
        StashwellAgent agent(
            home,
            StashwellSecrets{.mailPassword = password,
                             .archivePassword = archivePassword,
                             .databaseKey = kPassword},
            SmtpClient(SmtpClient::Limits{}, trusted), PublicAddress({}, HttpClient()),
            [this](std::chrono::milliseconds wait) { waited += wait; },
            [this](const std::string& status) { statuses.push_back(status); });
        return agent.Main();
    }

    std::chrono::milliseconds waited{0};
    std::vector<std::string> statuses;
};

TEST_F(StashwellAgentTest, MailsTheDatabaseAndSettingsZippedAndCleansUp) {
    LocalSmtpServer server(LocalSmtpServer::Mode::Plain);
    const auto prepared = handOff(server.port(), false);
    // The mail password comes from the secrets that prepare() returned.
    ASSERT_EQ(runAgent(prepared.secrets.mailPassword), StashwellAgent::Outcome::Sent);

    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    const auto& mail = received[0];
    EXPECT_EQ(mail.header("Subject"), "RO1 - Firma SRL");
    EXPECT_NE(mail.header("From").find("Quorint - BACKUP"), std::string::npos);
    EXPECT_NE(mail.header("From").find("<office@firma.ro>"), std::string::npos);
    EXPECT_EQ(mail.envelopeTo, std::vector<std::string>{"backup@firma.ro"});
    EXPECT_NE(mail.html.find("Trimis de la IP: 0.0.0.0"), std::string::npos);
    EXPECT_EQ(mail.attachmentName, "backup.zip");
    EXPECT_EQ(mail.attachmentType, "application/zip");

    const auto files = unzip(mail.attachmentBytes);
    ASSERT_EQ(files.size(), 2u);
    ASSERT_TRUE(files.contains("RO1.db"));
    ASSERT_TRUE(files.contains("RO1.ini"));
    // The settings file is sent byte for byte. The database is written back to disk so that its
    // rows can be read.
    EXPECT_EQ(files.at("RO1.ini"), Files::read(company.settingsFile));
    Files::write(dir.path() / "received.db", files.at("RO1.db"));
    EXPECT_EQ(marks(dir.path() / "received.db"), std::vector<std::string>{"sent by mail"});

    EXPECT_EQ(statuses, (std::vector<std::string>{
                            "Se realizeaza backup-ul bazei de date Quorint",
                            "Se transmite baza de date Quorint la email: backup@firma.ro",
                            "Transmitere prin serverul SMTP ...",
                            "Baza de date Quorint a fost transmisa la email: backup@firma.ro"}));
    // The agent's waits add up to 8000 ms. None of it was actually slept.
    EXPECT_EQ(waited, std::chrono::milliseconds(8000));
    EXPECT_FALSE(std::filesystem::exists(home.root() / "tempeml"));
    EXPECT_FALSE(std::filesystem::exists(home.root() / "Stashwell.ini"));
}

TEST_F(StashwellAgentTest, TheMailedCopyHoldsNoPasswordAndTheArchiveIsLockedWithItsOwn) {
    LocalSmtpServer server(LocalSmtpServer::Mode::Plain);
    const auto prepared = handOff(server.port(), false);
    const std::string key = settings.scrambleKey();
    {
        MailAccountStore store(*db);
        auto relay = *store.load(1);
        // Every password column of accounts 1 to 3, and the archive password, get a scrambled
        // value, so the checks on the mailed copy have something to find stripped.
        relay.ParolaCont = CryptPassEmail::scramble("relay-secret", key);
        relay.Parola = relay.ParolaCont;
        store.save(relay);
        auto smtp = *store.load(2);
        smtp.ParolaCont = CryptPassEmail::scramble("cont-secret", key);
        store.save(smtp);
        auto gmail = *store.load(3);
        gmail.Parola = CryptPassEmail::scramble("gmail-secret", key);
        store.save(gmail);
        EmailBackupStore(*db).setArchivePassword(CryptPassEmail::scramble("Arhiva-9", key));
    }
    // Account 2 does not log in, so the mail password is empty. The archive password arrives
    // unscrambled among the secrets.
    ASSERT_EQ(runAgent("", {}, "Arhiva-9"), StashwellAgent::Outcome::Sent);
    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].attachmentType, "application/zip");

    // Without the password nothing opens; every file is AES-256 encrypted.
    const auto locked = unzipAll(received[0].attachmentBytes);
    ASSERT_EQ(locked.size(), 2u);
    for (const auto& [name, file] : locked) {
        EXPECT_EQ(file.encryption, ZIP_EM_AES_256) << name;
        EXPECT_FALSE(file.opened) << name;
    }
    // A wrong password does not open the database entry either.
    EXPECT_FALSE(unzipAll(received[0].attachmentBytes, "alta").at("RO1.db").opened);
    const auto files = unzipAll(received[0].attachmentBytes, "Arhiva-9");
    ASSERT_TRUE(files.at("RO1.db").opened);
    EXPECT_EQ(files.at("RO1.ini").content, Files::read(company.settingsFile));

    // The copy opens with the company's key and holds the company, without a stored password.
    Files::write(dir.path() / "received.db", files.at("RO1.db").content);
    EXPECT_EQ(marks(dir.path() / "received.db"), std::vector<std::string>{"sent by mail"});
    Database copy = Database::open(dir.path() / "received.db", kPassword);
    for (int id = 1; id <= 3; ++id) {
        const auto row = MailAccountStore(copy).load(id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Parola, "") << id;
        EXPECT_EQ(row->ParolaCont, "") << id;
    }
    EXPECT_EQ(EmailBackupStore(copy).archivePassword(), "");
    EXPECT_EQ(EmailBackupStore(copy).recipient(), "backup@firma.ro");
    // Rebuilt: no page of former rows is left over.
    auto freePages = copy.prepare("PRAGMA freelist_count");
    ASSERT_TRUE(freePages.step());
    EXPECT_EQ(freePages.integer(0), 0);
    // The company's own file keeps its passwords.
    EXPECT_EQ(CryptPassEmail::unscramble(MailAccountStore(*db).load(2)->ParolaCont, key),
              "cont-secret");
}

TEST_F(StashwellAgentTest, LogsInWithThePasswordFromItsInput) {
    // This server offers STARTTLS and accepts only the login office with this password, which the
    // agent gets among its secrets.
    LocalSmtpServer server(LocalSmtpServer::Mode::StartTls, "office", "pass-on-stdin");
    const auto prepared = handOff(server.port(), true);
    EXPECT_EQ(runAgent("pass-on-stdin", server.certificate()), StashwellAgent::Outcome::Sent);
    ASSERT_EQ(server.received(1).size(), 1u);
    EXPECT_EQ(server.received(1)[0].login, "office");
    EXPECT_TRUE(server.received(1)[0].tls);
}

TEST_F(StashwellAgentTest, AFailedSendIsShownWithItsReasonAndCleanedUp) {
    struct Case {
        const char* name;
        LocalSmtpServer::Mode mode;
        const char* status;
    };
    // In both cases the server expects "right" and the agent sends "wrong". In Plain mode the
    // final status names the missing STARTTLS instead of a refused login.
    const Case cases[] = {
        {"refused login", LocalSmtpServer::Mode::StartTls,
         "Baza de date Quorint nu poate fi transmisa, verificati setarile !"},
        {"no STARTTLS for the password", LocalSmtpServer::Mode::Plain,
         "Baza de date Quorint nu a fost transmisa: serverul de email nu ofera o conexiune "
         "criptata (STARTTLS) pentru parola !"},
    };
    for (const auto& c : cases) {
        // Labels any failure inside the loop with the case's name.
        SCOPED_TRACE(c.name);
        statuses.clear();
        LocalSmtpServer server(c.mode, "office", "right");
        handOff(server.port(), true);
        EXPECT_EQ(runAgent("wrong", server.certificate()), StashwellAgent::Outcome::Failed);
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.back(), c.status);
        EXPECT_FALSE(std::filesystem::exists(home.root() / "tempeml"));
        EXPECT_FALSE(std::filesystem::exists(home.root() / "Stashwell.ini"));
    }
}

TEST_F(StashwellAgentTest, WithoutTheSwitchNothingIsCopiedOrSent) {
    // Both "0" and an empty AutoEmailBackup count as off. The agent still deletes the hand-off
    // file, creates no temporary folder and reports no status.
    for (const char* value : {"0", ""}) {
        IniFile::INIwrite(home.root() / "Stashwell.ini", "EmailBackup", "AutoEmailBackup", value);
        EXPECT_EQ(runAgent(""), StashwellAgent::Outcome::NothingToDo);
        EXPECT_FALSE(std::filesystem::exists(home.root() / "Stashwell.ini"));
        EXPECT_FALSE(std::filesystem::exists(home.root() / "tempeml"));
        EXPECT_TRUE(statuses.empty());
    }
}

TEST_F(StashwellAgentTest, ADatabaseNameThatLeavesTheFolderIsRefused) {
    LocalSmtpServer server(LocalSmtpServer::Mode::Plain);
    handOff(server.port(), false);
    // A relative Database_name that points out of its folder makes Main() fail without mailing
    // anything. Reading with a zero wait returns at once.
    IniFile::INIwrite(home.root() / "Stashwell.ini", "EmailBackup", "Database_name", "../RO1.db");
    EXPECT_EQ(runAgent(""), StashwellAgent::Outcome::Failed);
    EXPECT_TRUE(server.received(0, std::chrono::milliseconds(0)).empty());
}

TEST_F(StashwellAgentTest, TheAccountKindChoosesTheLogin) {
    struct Case {
        const char* kind;
        const char* authenticate;
        bool tls;
        bool login;
        const char* user;
        const char* status;
    };
    // Row by row: the first kind logs in with Cont as user and no TLS. "SMTP" with Autentificare
    // "0" does not log in and uses Email as user. The third kind logs in over implicit TLS even
    // with Autentificare empty. An unknown kind still yields a server, but with no login, no user
    // and no status. The password is passed only when logging in.
    for (const Case c :
         {Case{"Quorint", "1", false, true, "office", "Transmitere prin serverul Quorint ..."},
          Case{"SMTP", "0", false, false, "office@firma.ro", "Transmitere prin serverul SMTP ..."},
          Case{"Gmail", "", true, true, "office@firma.ro", "Transmitere prin serverul Gmail ..."},
          Case{"Other", "1", false, false, "", ""}}) {
        const std::filesystem::path file = home.root() / "Stashwell.ini";
        IniFile::INIwrite(file, "EmailBackup", "Server", c.kind);
        IniFile::INIwrite(file, "EmailBackup", "SMTP", "mail.firma.ro");
        IniFile::INIwrite(file, "EmailBackup", "Port", "465");
        IniFile::INIwrite(file, "EmailBackup", "Email", "office@firma.ro");
        IniFile::INIwrite(file, "EmailBackup", "Cont", "office");
        IniFile::INIwrite(file, "EmailBackup", "Autentificare", c.authenticate);
        StashwellAgent agent(
            home, StashwellSecrets{.mailPassword = "pw", .archivePassword = {}, .databaseKey = {}},
            SmtpClient(), PublicAddress({}, HttpClient()), [](std::chrono::milliseconds) {},
            [](const std::string&) {});
        std::string status;
        // server() builds the connection details from the hand-off file and fills `status` with
        // the message for that kind.
        const auto server = agent.server(status);
        ASSERT_TRUE(server) << c.kind;
        EXPECT_EQ(server->host, "mail.firma.ro");
        EXPECT_EQ(server->port, 465);
        EXPECT_EQ(server->implicitTls, c.tls) << c.kind;
        EXPECT_EQ(server->authenticate, c.login) << c.kind;
        EXPECT_EQ(server->password, c.login ? "pw" : "") << c.kind;
        EXPECT_EQ(server->user, c.user) << c.kind;
        EXPECT_EQ(status, c.status) << c.kind;
    }
}

TEST(StashwellBody, EscapesTheCompanyAndNamesTheAddress) {
    // The company name is HTML-escaped (&, < and >) before it goes into the body, while the
    // address and the code are written as given.
    const std::string html = StashwellAgent::body("A&B <SRL>", "RO1", "10.1.2.3", "www.quorint.ro");
    EXPECT_NE(html.find("A&amp;B &lt;SRL&gt; <br>RO1 <br>"), std::string::npos);
    EXPECT_NE(html.find("Trimis de la IP: 10.1.2.3</i></sub></font>"), std::string::npos);
    EXPECT_NE(html.find("Email transmis cu programul de facturare - Quorint</a><br>"),
              std::string::npos);
    EXPECT_EQ(html.rfind("<font size=3><i>Atasat gasiti backup-ul bazei de date pentru firma: ", 0),
              0u);
}

}  // namespace
}  // namespace quorint
