/*
 * Checks how the email-backup hand-off prepares an agent's run. prepare() writes an INI file of
 * mail, recipient and company keys under the backup home and returns the passwords apart from it,
 * so they reach the agent only through its input. Each test stores a mail account through the
 * fixture, builds a fresh hand-off and reads the written keys back one at a time. A refusal must
 * leave no file or work folder behind. A failed agent launch must leave the file in place for the
 * next exit to remove.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "BackupHome.h"
#include "Files.h"
#include "core/backup/EmailBackupStore.h"
#include "core/backup/StashwellHandOff.h"
#include "core/foundation/settings/Setting.h"
#include "core/mail/CryptPassEmail.h"
#include "core/mail/MailAccountStore.h"
#include "core/mail/MailKind.h"

namespace quorint {
namespace {

using test::Files;

class StashwellHandOffTest : public test::BackupHome {
  protected:
    // Switches the backup on and gives it a valid recipient, so prepare() succeeds by default; the
    // refusal test overrides both.
    StashwellHandOffTest() {
        setting("Backup", "EmailBackup", "1");
        EmailBackupStore(*db).setRecipient("backup@firma.ro");
    }

    // Loads the row of this kind if one exists, overwrites the fields the tests check, then saves
    // and activates it. Calling it again in a loop therefore reconfigures the same row instead of
    // adding one.
    void account(MailKind kind, bool authenticate, const std::string& clearPassword) {
        MailAccountStore store(*db);
        MailAccountRow row = store.load(static_cast<int>(kind)).value_or(MailAccountRow{});
        row.ID = static_cast<int>(kind);
        row.ServerSMTP = "smtp.firma.ro";
        row.Port = "2525";
        row.NumeUtilizator = "Firma";
        row.Email = "office@firma.ro";
        row.CheckAutentificare = authenticate;
        row.NumeCont = "login-office";
        const std::string scrambled =
            CryptPassEmail::scramble(clearPassword, settings.scrambleKey());
        // The relay keeps its login password scrambled; the others are scrambled on storing.
        row.ParolaCont = scrambled;
        // Both columns get the same scrambled text, so the hand-off has to unscramble it with the
        // settings' key to hand over the clear password.
        row.Parola = scrambled;
        store.save(row);
        store.activate(static_cast<int>(kind));
    }

    // Reads one key of the EmailBackup section of the written file; the tests treat an empty
    // result as a key left out.
    std::string key(const std::string& name) {
        return Setting::read(home.root() / "Stashwell.ini", "EmailBackup", name);
    }

    // Builds a new hand-off on each call, so each prepare() works from what the database holds at
    // that moment. The last argument comes back as decimal text under frmMain_BackColor.
    StashwellHandOff handOff() {
        return StashwellHandOff(*db, kPassword, company, home, settings, 0x00C0FFEE);
    }
};

TEST_F(StashwellHandOffTest, WritesTheKeysOfEachAccountKind) {
    struct Case {
        MailKind kind;
        const char* server;
        bool hasLogin;
    };
    // Each pass rewrites the account and the file, so the checks see only the current kind's keys.
    for (const Case c :
         {Case{MailKind::Quorint, "Quorint", true}, Case{MailKind::Smtp, "SMTP", true},
          Case{MailKind::Gmail, "Gmail", false}}) {
        // Authentication is on for all three kinds, yet the Gmail kind must still write empty
        // login keys.
        account(c.kind, true, "s3cret-pass");
        const auto prepared = handOff().prepare();
        ASSERT_TRUE(prepared) << c.server;
        EXPECT_EQ(prepared->secrets.mailPassword, "s3cret-pass") << c.server;
        EXPECT_EQ(prepared->secrets.databaseKey, kPassword);
        // The fixture stores no archive password, so that secret stays empty.
        EXPECT_EQ(prepared->secrets.archivePassword, "");
        EXPECT_EQ(key("AutoEmailBackup"), "1");
        EXPECT_EQ(key("Server"), c.server);
        EXPECT_EQ(key("SMTP"), "smtp.firma.ro");
        // The relay is always reached on its submission port.
        EXPECT_EQ(key("Port"), c.kind == MailKind::Quorint ? "587" : "2525") << c.server;
        EXPECT_EQ(key("Email"), "office@firma.ro");
        EXPECT_EQ(key("NumeUtilizator"), "Firma");
        // Gmail writes an empty value here, while an account with authentication off writes "0",
        // as a later test shows.
        EXPECT_EQ(key("Autentificare"), c.hasLogin ? "1" : "") << c.server;
        EXPECT_EQ(key("Cont"), c.hasLogin ? "login-office" : "") << c.server;
        EXPECT_EQ(key("EmailTo"), "backup@firma.ro");
        EXPECT_EQ(key("Database_name"), "RO1.db");
        EXPECT_EQ(key("iniFileName"), company.settingsFile.string());
        EXPECT_EQ(key("frmMain_BackColor"), std::to_string(0x00C0FFEE));
        EXPECT_EQ(key("FurnizorCodFiscal"), "RO1");
        EXPECT_EQ(key("FurnizorNume"), "Firma SRL");
    }
}

TEST_F(StashwellHandOffTest, NoPasswordInTheFileAndTheFileIsTheOwnersOnly) {
    account(MailKind::Smtp, true, "s3cret-pass");
    const auto prepared = handOff().prepare();
    ASSERT_TRUE(prepared);
    // Searches the whole file text, so the password may appear under no key, whether clear or
    // scrambled.
    const std::string text = Files::read(prepared->file);
    EXPECT_EQ(text.find("s3cret-pass"), std::string::npos);
    EXPECT_EQ(text.find(CryptPassEmail::scramble("s3cret-pass", settings.scrambleKey())),
              std::string::npos);
    EXPECT_EQ(key("Parola"), "");
    EXPECT_EQ(key("ParolaCont"), "");
    struct stat info {};
    ASSERT_EQ(::stat(prepared->file.c_str(), &info), 0);
    // Only the owner's read and write bits may be set, which is 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(StashwellHandOffTest, WithoutAuthenticationNoPasswordTravels) {
    account(MailKind::Smtp, false, "s3cret-pass");
    const auto prepared = handOff().prepare();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->secrets.mailPassword, "");
    // With authentication off the key is "0", and no mail password is handed over even though one
    // is stored.
    EXPECT_EQ(key("Autentificare"), "0");
}

TEST_F(StashwellHandOffTest, TheArchivePasswordTravelsOnlyOnTheAgentsInput) {
    // An empty account password keeps the mail secret empty, so only the archive password is under
    // test.
    account(MailKind::Smtp, false, "");
    const std::string scrambled =
        CryptPassEmail::scramble("Arhivă-7 parolă", settings.scrambleKey());
    EmailBackupStore(*db).setArchivePassword(scrambled);
    const auto prepared = handOff().prepare();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->secrets.archivePassword, "Arhivă-7 parolă");
    const std::string text = Files::read(prepared->file);
    // Looks for the ASCII start of the clear text, which catches it whatever form its non-ASCII
    // letters take.
    EXPECT_EQ(text.find("Arhiv"), std::string::npos);
    EXPECT_EQ(text.find(scrambled), std::string::npos);
    // The lines the agent reads back are the secrets given.
    std::istringstream input(prepared->secrets.input());
    const StashwellSecrets read = StashwellSecrets::read(input);
    EXPECT_EQ(read.mailPassword, "");
    EXPECT_EQ(read.archivePassword, "Arhivă-7 parolă");
    EXPECT_EQ(read.databaseKey, kPassword);

    // A stored password that does not unscramble sends nothing rather than an open archive.
    EmailBackupStore(*db).setArchivePassword("!");
    EXPECT_FALSE(handOff().prepare());
    EXPECT_FALSE(std::filesystem::exists(home.root() / "Stashwell.ini"));
}

TEST_F(StashwellHandOffTest, NothingIsWrittenWhenTheBackupIsOffOrTheRecipientInvalid) {
    account(MailKind::Smtp, true, "pw");
    struct Case {
        const char* enabled;
        const char* recipient;
    };
    // Four refusals: backup off, backup setting empty, a recipient that is not an address, and no
    // recipient.
    for (const Case c : {Case{"0", "backup@firma.ro"}, Case{"", "backup@firma.ro"},
                         Case{"1", "not an address"}, Case{"1", ""}}) {
        // A left-over file and work folder from an earlier run go in any case.
        Files::write(home.root() / "Stashwell.ini", "[EmailBackup]\r\nAutoEmailBackup=1\r\n");
        // Puts a stale copy inside the work folder to check that the whole folder is removed, not
        // only the file.
        Files::write(home.root() / "tempeml" / "RO1.db", "old copy");
        setting("Backup", "EmailBackup", c.enabled);
        EmailBackupStore(*db).setRecipient(c.recipient);
        EXPECT_FALSE(handOff().prepare()) << c.enabled << " " << c.recipient;
        EXPECT_FALSE(std::filesystem::exists(home.root() / "Stashwell.ini"));
        EXPECT_FALSE(std::filesystem::exists(home.root() / "tempeml"));
    }
}

TEST_F(StashwellHandOffTest, NoAgentIsStartedThatCannotBeRun) {
    account(MailKind::Smtp, false, "");
    // A path that does not exist must give -1 rather than start anything.
    EXPECT_EQ(handOff().Auto_Email_Backup_Database(dir.path() / "no-such-agent"), -1);
    // The file stays for the next exit, which deletes it first.
    EXPECT_TRUE(std::filesystem::exists(home.root() / "Stashwell.ini"));
}

}  // namespace
}  // namespace quorint
