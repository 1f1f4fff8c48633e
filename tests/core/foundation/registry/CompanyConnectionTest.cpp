/*
 * Tests how CompanyConnection picks, opens and guards a company database. The DbConnect section of
 * the company's settings file chooses between the local file and one in a network folder; a
 * missing network file resets the settings to local and tells the user once. Files that hold no
 * company are refused and left untouched. Other tests cover upgrades on connect (indexes and
 * user_version, and page size for local files only), files from newer builds, and a company's own
 * password: asking for it, waiting after wrong ones, and rekeying the file in use. Each test gets
 * a fresh temporary folder, with db/ for the local file and settings and share/ as the network
 * folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Files.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "Unprivileged.h"
#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/SchemaUpgrade.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

// The program's key, passed to every connection; files made with it open without asking the user
// anything.
constexpr const char* kPassword = "86341725";

class CompanyConnectionTest : public ::testing::Test {
  protected:
    // Only the folders are created: no database or settings file exists until a test makes one.
    void SetUp() override {
        std::filesystem::create_directories(dir_.path() / "db");
        std::filesystem::create_directories(networkFolder());
        company_.cui = "RO123";
        company_.databaseFileName = "RO123.db";
        company_.localDatabasePath = dir_.path() / "db" / "RO123.db";
        company_.settingsFile = dir_.path() / "db" / "RO123.ini";
    }

    std::filesystem::path networkFolder() const { return dir_.path() / "share"; }
    std::filesystem::path networkFile() const { return networkFolder() / "RO123.db"; }

    // The company names "Local" and "Network" let openedCompany tell which of the two files a
    // connection reached.
    void makeLocal() {
        CompanySchema::Creaza_Baza_Date_Firma(company_.localDatabasePath, kPassword, "Local",
                                              "RO123", {});
    }
    void makeNetwork() {
        CompanySchema::Creaza_Baza_Date_Firma(networkFile(), kPassword, "Network", "RO123", {});
    }

    // A nullopt leaves that key unwritten, so a case can test an absent key separately from an
    // empty one.
    void settings(std::optional<std::string> avansat, std::optional<std::string> mod,
                  std::optional<std::string> networkPath) {
        if (avansat) IniFile::INIwrite(company_.settingsFile, "DbConnect", "Avansat", *avansat);
        if (mod) IniFile::INIwrite(company_.settingsFile, "DbConnect", "Mod", *mod);
        if (networkPath) {
            IniFile::INIwrite(company_.settingsFile, "DbConnect", "NetworkPath", *networkPath);
        }
    }

    std::string setting(const char* key) {
        return IniFile::INIread(company_.settingsFile, "DbConnect", key);
    }

    // Which company the open connection reached.
    std::string openedCompany(CompanyConnection& connection) {
        // Reads the supplier name from the first row; if the table is empty, the EXPECT fails and
        // the returned text is not meaningful.
        auto query = connection.db().prepare("SELECT FurnizorNume FROM tblDateFurnizor");
        EXPECT_TRUE(query.step());
        return query.text(0);
    }

    TempDir dir_;
    CurrentCompany company_;
    ScriptedPrompter prompter_;
};

// networkPathSet writes the share folder as NetworkPath; expectedCompany names the file the
// connection should reach.
struct ModeCase {
    const char* name;
    std::optional<std::string> avansat;
    std::optional<std::string> mod;
    bool networkPathSet;
    const char* expectedCompany;
};

TEST_F(CompanyConnectionTest, SettingsChooseTheFile) {
    // Only Avansat "1" with Mod exactly "Retea" reaches the network file. An absent or "0"
    // Avansat, an empty Mod, or "retea" in another case all stay local.
    const ModeCase cases[] = {
        {"no settings", std::nullopt, std::nullopt, false, "Local"},
        {"Avansat absent, Mod Retea", std::nullopt, "Retea", true, "Local"},
        {"Avansat 0, Mod Retea", "0", "Retea", true, "Local"},
        {"Avansat 1, Mod empty, NetworkPath set", "1", "", true, "Local"},
        {"Avansat 1, Mod retea (other case)", "1", "retea", true, "Local"},
        {"Avansat 1, Mod Retea, network file present", "1", "Retea", true, "Network"},
    };
    makeLocal();
    makeNetwork();
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the settings file keeps keys written by the previous case from carrying over.
        std::filesystem::remove(company_.settingsFile);
        settings(c.avansat, c.mod,
                 c.networkPathSet ? std::optional(networkFolder().string()) : std::nullopt);
        CompanyConnection connection(company_, kPassword, prompter_);
        ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
        EXPECT_EQ(openedCompany(connection), c.expectedCompany);
        const auto expectedPath =
            std::string(c.expectedCompany) == "Local" ? company_.localDatabasePath : networkFile();
        // The static databasePath must agree with the file the connection actually opened.
        EXPECT_EQ(connection.db().path(), expectedPath);
        EXPECT_EQ(CompanyConnection::databasePath(company_), expectedPath);
        // A successful choice leaves Mod as it was written, absent or not.
        EXPECT_EQ(setting("Mod"), c.mod.value_or(""));
    }
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(CompanyConnectionTest, MissingNetworkFileResetsToLocalAndTellsOnce) {
    makeLocal();
    settings("1", "Retea", networkFolder().string());
    CompanyConnection connection(company_, kPassword, prompter_);

    // With no network file, nothing is opened. One error is shown, Mod and NetworkPath are cleared
    // while Avansat stays, so the next connect goes local without a word.
    EXPECT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::NetworkMissing);
    EXPECT_FALSE(connection.isOpen());
    ASSERT_EQ(prompter_.shown().size(), 1u);
    const auto& shown = prompter_.shown().front();
    EXPECT_EQ(shown.icon, MessageIcon::Error);
    EXPECT_EQ(shown.title, "Retea intrerupta");
    EXPECT_EQ(shown.text,
              "Ati setat conexiunea la baza de date din retea, dar aceasta (reteaua) nu "
              "functioneaza !\r\nSe va stabili conexiunea la baza de date locala !\r\n\r\n"
              "Reporniti Quorint !");
    EXPECT_FALSE(shown.question);
    EXPECT_EQ(setting("Mod"), "");
    EXPECT_EQ(setting("NetworkPath"), "");
    EXPECT_EQ(setting("Avansat"), "1");
    EXPECT_EQ(CompanyConnection::databasePath(company_), company_.localDatabasePath);

    // The next start is local and silent.
    EXPECT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    EXPECT_EQ(openedCompany(connection), "Local");
    EXPECT_EQ(prompter_.shown().size(), 1u);
}

TEST_F(CompanyConnectionTest, EmptyNetworkPathCountsAsMissingNetworkFile) {
    makeLocal();
    // A file named like the database in the working folder must not be picked up.
    settings("1", "Retea", "");
    CompanyConnection connection(company_, kPassword, prompter_);
    // An empty NetworkPath gives the same result as a missing file, and one message, just as the
    // missing-network-file case does.
    EXPECT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::NetworkMissing);
    EXPECT_EQ(prompter_.shown().size(), 1u);
}

TEST_F(CompanyConnectionTest, MissingDatabaseFailsSilentlyAndKeepsNothing) {
    // With no file at all, the result is Failed. No file is created, nothing is shown, and db()
    // throws logic_error because no connection is open.
    CompanyConnection missing(company_, kPassword, prompter_);
    EXPECT_EQ(missing.Conecteaza_BazaDate(), CompanyConnection::Result::Failed);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_THROW(missing.db(), std::logic_error);
    EXPECT_FALSE(std::filesystem::exists(company_.localDatabasePath));
    EXPECT_TRUE(prompter_.shown().empty());
}

// A file that is there but holds no company (cut to nothing, overwritten, a database without
// the company's tables, or one the password does not open) is refused with a message naming
// it, never opened as an empty company, and not written to. A file the program's key does not
// open may be a company with a password of its own: that is asked first, and the refusal
// comes when the user gives none.
TEST_F(CompanyConnectionTest, AFileHoldingNoCompanyIsRefusedAndLeftAsItIs) {
    // make writes the file under test; told is a fragment the refusal must contain. passwordAsked
    // marks files the program's key cannot open, where a password prompt comes first and is
    // cancelled.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* told;
        bool passwordAsked;
    };
    const Case cases[] = {
        {"empty file", [](const auto& file) { Files::write(file, ""); },
         "este gol sau nu contine datele unei firme", false},
        {"text", [](const auto& file) { Files::write(file, "nu este o baza de date\n"); },
         "nu este o baza de date Quorint sau parola", true},
        {"database without tables", [](const auto& file) { Database::create(file, kPassword); },
         "este gol sau nu contine datele unei firme", false},
        {"another password",
         [](const auto& file) {
             CompanySchema::Creaza_Baza_Date_Firma(file, "alta parola", "Local", "RO123", {});
         },
         "nu este o baza de date Quorint sau parola", true},
        {"company cut short",
         [](const auto& file) {
             CompanySchema::Creaza_Baza_Date_Firma(file, kPassword, "Local", "RO123", {});
             std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
         },
         "este deteriorat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(company_.localDatabasePath);
        c.make(company_.localDatabasePath);
        // A byte snapshot, compared after the refusal to prove nothing was written.
        const std::string before = Files::read(company_.localDatabasePath);
        prompter_.clear();
        if (c.passwordAsked) prompter_.cancelPassword();

        CompanyConnection connection(company_, kPassword, prompter_);
        EXPECT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Refused);

        EXPECT_FALSE(connection.isOpen());
        EXPECT_TRUE(prompter_.allAnswersUsed());
        // When a password is asked, the prompt is the first shown item and the refusal the second;
        // otherwise the refusal is the only one.
        ASSERT_EQ(prompter_.shown().size(), c.passwordAsked ? 2u : 1u);
        const auto& shown = prompter_.shown().back();
        EXPECT_EQ(shown.icon, MessageIcon::Error);
        EXPECT_EQ(shown.title, "Quorint");
        EXPECT_NE(shown.text.find(c.told), std::string::npos) << shown.text;
        // The refusal must name the full path of the file it refused.
        EXPECT_NE(shown.text.find(company_.localDatabasePath.string()), std::string::npos);
        EXPECT_EQ(Files::read(company_.localDatabasePath), before);
        // Only the database and settings files remain in the folder, so no journal or other side
        // file was left beside the database.
        EXPECT_EQ(Files::tree(dir_.path() / "db"),
                  (std::set<std::string>{"RO123.db", "RO123.ini"}));
    }
}

// A settings file the user may not write is still read: the network mode it holds stays, and
// the data does not split between the shared file and a local one.
TEST_F(CompanyConnectionTest, AReadOnlySettingsFileKeepsTheNetworkMode) {
    makeLocal();
    makeNetwork();
    settings("1", "Retea", networkFolder().string());
    // Replaces all permissions with read-only for owner, group and others.
    std::filesystem::permissions(company_.settingsFile,
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::replace);
    const CurrentCompany company = company_;

    EXPECT_EQ(Unprivileged::run([&] { return CompanyConnection::databasePath(company).string(); }),
              networkFile().string());
}

// Connects locally and inserts a client, switches the settings to the network file and reconnects,
// then empties Mod. The client is found again, so each reconnect reopens by the current settings
// and the first write persisted.
TEST_F(CompanyConnectionTest, ConnectingAgainReopensWithTheCurrentSettings) {
    makeLocal();
    makeNetwork();
    CompanyConnection connection(company_, kPassword, prompter_);
    ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    connection.db().execute("INSERT INTO tblDateClienti (ClientNume) VALUES (?)", "Client A");
    EXPECT_EQ(openedCompany(connection), "Local");

    settings("1", "Retea", networkFolder().string());
    ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    EXPECT_EQ(openedCompany(connection), "Network");

    // NetworkPath is left as it was; only Mod is emptied, and that alone sends the connection back
    // to the local file.
    settings("1", "", std::nullopt);
    ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    auto query = connection.db().prepare("SELECT ClientNume FROM tblDateClienti");
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.text(0), "Client A");
}

TEST_F(CompanyConnectionTest, FailedReconnectDropsThePreviousConnection) {
    makeLocal();
    CompanyConnection connection(company_, kPassword, prompter_);
    ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    std::filesystem::remove(company_.localDatabasePath);
    // The failed reconnect must not keep the earlier open handle: isOpen turns false.
    EXPECT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Failed);
    EXPECT_FALSE(connection.isOpen());
}

// The indexes of a file, each with its statement.
std::set<std::string> indexesOf(Database& db) {
    std::set<std::string> indexes;
    auto query = db.prepare("SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'index'");
    while (query.step()) indexes.insert(query.text(0));
    return indexes;
}

TEST_F(CompanyConnectionTest, OlderFileIsBroughtUpToDateOnConnectOnce) {
    const auto newFile = dir_.path() / "new.db";
    // A freshly made file gives the reference set of indexes that the upgrade must reproduce.
    CompanySchema::Creaza_Baza_Date_Firma(newFile, kPassword, "New", "RO9", {});
    std::set<std::string> expected;
    {
        Database fresh = Database::open(newFile, kPassword);
        expected = indexesOf(fresh);
    }
    ASSERT_FALSE(expected.empty());
    makeLocal();
    {
        // As the older program leaves a file: no indexes, no version.
        Database older = Database::open(company_.localDatabasePath, kPassword);
        for (const std::string& index : expected) {
            // The text up to ':' is the index name.
            older.executeScript("DROP INDEX " + index.substr(0, index.find(':')));
        }
        older.executeScript("PRAGMA user_version = 0");
    }

    CompanyConnection connection(company_, kPassword, prompter_);
    ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    // Connect recreates every index and sets kCurrentVersion.
    EXPECT_EQ(SchemaUpgrade::version(connection.db()), SchemaUpgrade::kCurrentVersion);
    EXPECT_EQ(indexesOf(connection.db()), expected);

    const std::string upgraded = Files::read(company_.localDatabasePath);
    ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    // A second connect leaves the bytes identical, so the upgrade is not repeated.
    EXPECT_EQ(Files::read(company_.localDatabasePath), upgraded);
    EXPECT_TRUE(prompter_.shown().empty());
}

// The local file of a company made before 4 KB pages is laid out in them once, at its first
// connect, with every row and the company's own password kept; a file shared in the network
// folder, which older installations may still open, keeps its pages.
TEST_F(CompanyConnectionTest, AnOlderPageSizeIsUpgradedOnceForALocalFileOnly) {
    // pageSizeAfter is kPageSize once a local file is upgraded, and kOlderPageSize for a file in
    // the network folder, which keeps its pages.
    struct Case {
        const char* name;
        bool network;
        const char* key;
        int pageSizeAfter;
    } const cases[] = {
        {"local", false, kPassword, Database::kPageSize},
        {"local with its own password", false, "Parola proprie", Database::kPageSize},
        {"in the network folder", true, kPassword, Database::kOlderPageSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(company_.settingsFile);
        std::filesystem::remove(company_.localDatabasePath);
        std::filesystem::remove(networkFile());
        const auto file = c.network ? networkFile() : company_.localDatabasePath;
        const auto made = dir_.path() / "made.db";
        std::filesystem::remove(made);
        // The company is made in a scratch file, given one extra document row, then exported to
        // the target with its key and the older page size.
        CompanySchema::Creaza_Baza_Date_Firma(made, c.key, "Firma", "RO123", {});
        {
            Database db = Database::open(made, c.key);
            db.execute(
                "INSERT INTO tblDocumente (TipDocument, NumarDocument) VALUES ('Aviz', '7')");
            db.exportInto(file, c.key, Database::kOlderPageSize);
        }
        if (c.network) settings("1", "Retea", networkFolder().string());
        // A key other than the program's means the connection asks for the password; the two
        // answers serve the two connects below.
        if (std::string(c.key) != kPassword) {
            // Asked at each of the two connects.
            prompter_.answerPassword(c.key);
            prompter_.answerPassword(c.key);
        }

        CompanyConnection connection(company_, kPassword, prompter_);
        ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
        EXPECT_EQ(connection.db().pageSize(), c.pageSizeAfter);
        // Reopening the file on disk with c.key confirms both the page size it now has and that
        // its own password was kept.
        EXPECT_EQ(Database::open(file, c.key).pageSize(), c.pageSizeAfter);
        auto query = connection.db().prepare("SELECT NumarDocument FROM tblDocumente");
        ASSERT_TRUE(query.step());
        EXPECT_EQ(query.text(0), "7");
        EXPECT_EQ(connection.db().path(), file);

        // The second connect must leave the file byte for byte as the first one left it.
        const std::string once = Files::read(file);
        ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
        EXPECT_EQ(Files::read(file), once) << "the second connect wrote to the file";
    }
}

TEST_F(CompanyConnectionTest, FileOfANewerBuildIsOpenedUntouched) {
    makeLocal();
    // One version above current, with one index dropped, stands for a file from a newer build.
    const int newer = SchemaUpgrade::kCurrentVersion + 1;
    {
        Database later = Database::open(company_.localDatabasePath, kPassword);
        later.executeScript("DROP INDEX idx_tblIncasaridefalcate_IDFactura");
        later.executeScript("PRAGMA user_version = " + std::to_string(newer));
    }
    const std::string before = Files::read(company_.localDatabasePath);

    CompanyConnection connection(company_, kPassword, prompter_);
    ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);

    EXPECT_EQ(openedCompany(connection), "Local");
    EXPECT_EQ(SchemaUpgrade::version(connection.db()), newer);
    // The newer file is opened without lowering its version or adding the index, and its bytes
    // stay unchanged.
    EXPECT_EQ(Files::read(company_.localDatabasePath), before);
    EXPECT_TRUE(prompter_.shown().empty());
}

TEST_F(CompanyConnectionTest, FileTheUpgradeFailsOnStillOpens) {
    makeLocal();
    {
        Database elsewhere = Database::open(company_.localDatabasePath, kPassword);
        // Dropping this table makes the upgrade fail; the version is also set to 0 so that an
        // upgrade is attempted.
        elsewhere.executeScript("DROP TABLE tblIncasaridefalcate");
        elsewhere.executeScript("PRAGMA user_version = 0");
    }

    CompanyConnection connection(company_, kPassword, prompter_);
    ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);

    EXPECT_EQ(openedCompany(connection), "Local");
    EXPECT_EQ(SchemaUpgrade::version(connection.db()), 0);
    // The failed upgrade leaves the version at 0, no open transaction and no message, and the
    // company still opens.
    EXPECT_FALSE(connection.db().inTransaction());
    EXPECT_TRUE(prompter_.shown().empty());
}

// A company given a password of its own opens only with it: the program's key no longer does,
// the password is asked, each wrong one is told after a short wait and changes nothing, and
// no number of wrong ones locks the right one out.
TEST_F(CompanyConnectionTest, ACompanysOwnPasswordIsAskedAndAWrongOneToldAfterAShortWait) {
    makeLocal();
    {
        CompanyConnection first(company_, kPassword, prompter_);
        ASSERT_EQ(first.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
        // A file made with the program's key has no password of its own until changePassword sets
        // one; replaced() and key() then report the new state.
        EXPECT_FALSE(first.ownPassword());
        first.changePassword("Parolă firmă 7");
        EXPECT_TRUE(first.replaced());
        EXPECT_EQ(first.key(), "Parolă firmă 7");
    }
    // After the change, the program's key no longer opens the file.
    EXPECT_THROW(Database::open(company_.localDatabasePath, kPassword), DatabaseError);
    const std::string before = Files::read(company_.localDatabasePath);

    std::vector<std::chrono::milliseconds> waits;
    // setPause receives this function in place of the real wait, so the pauses are recorded rather
    // than slept through, and can be checked.
    const auto counting = [&waits](std::chrono::milliseconds wait) { waits.push_back(wait); };

    // Wrong ones, then the user gives up: each told once, the file as it was.
    prompter_.clear();
    // A wrong password, then an empty one, then a cancel: two wrong-password messages and two
    // one-second pauses, after which the result is Refused.
    prompter_.answerPassword("parola gresita");
    prompter_.answerPassword("");
    prompter_.cancelPassword();
    CompanyConnection refused(company_, kPassword, prompter_);
    refused.setPause(counting);
    EXPECT_EQ(refused.Conecteaza_BazaDate(), CompanyConnection::Result::Refused);
    EXPECT_FALSE(refused.isOpen());
    EXPECT_EQ(prompter_.messages(), (std::vector<std::string>{CompanyConnection::kWrongPassword,
                                                              CompanyConnection::kWrongPassword}));
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>(2, std::chrono::seconds(1))));
    EXPECT_EQ(Files::read(company_.localDatabasePath), before);

    // Many wrong ones do not keep the right one out.
    prompter_.clear();
    waits.clear();
    // Six wrong answers cost six pauses but do not stop the seventh, right one from opening the
    // file.
    for (int i = 0; i < 6; ++i) prompter_.answerPassword("gresita " + std::to_string(i));
    prompter_.answerPassword("Parolă firmă 7");
    CompanyConnection opened(company_, kPassword, prompter_);
    opened.setPause(counting);
    ASSERT_EQ(opened.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    EXPECT_EQ(openedCompany(opened), "Local");
    EXPECT_TRUE(opened.ownPassword());
    EXPECT_EQ(opened.key(), "Parolă firmă 7");
    EXPECT_EQ(waits.size(), 6u);
    EXPECT_TRUE(prompter_.allAnswersUsed());
    ASSERT_FALSE(prompter_.shown().empty());
    // The first item shown is the password prompt, titled for the company and naming its CUI.
    EXPECT_EQ(prompter_.shown().front().title, "Parola firmei");
    EXPECT_NE(prompter_.shown().front().text.find("RO123"), std::string::npos);
}

TEST_F(CompanyConnectionTest, AfterAChangeTheOldConnectionWritesNothingAndRemovalNeedsNoPassword) {
    makeLocal();
    CompanyConnection connection(company_, kPassword, prompter_);
    ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    connection.changePassword("noua-1");
    // The connection still reads what it had, and writes nothing more into a file nobody
    // opens again.
    EXPECT_EQ(openedCompany(connection), "Local");
    // After a change, the old connection can still read, but starting a Transaction on it throws
    // DatabaseError.
    EXPECT_THROW(Transaction(connection.db()), DatabaseError);

    prompter_.answerPassword("noua-1");
    CompanyConnection own(company_, kPassword, prompter_);
    ASSERT_EQ(own.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    // Passwords go from the first to a second value. An empty one then removes the own password,
    // and key() returns to the program's key.
    own.changePassword("noua-2");
    prompter_.answerPassword("noua-2");
    CompanyConnection changed(company_, kPassword, prompter_);
    ASSERT_EQ(changed.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    changed.changePassword("");
    EXPECT_FALSE(changed.ownPassword());
    EXPECT_EQ(changed.key(), kPassword);

    // After removal, connecting asks for nothing: every queued answer was used by the earlier
    // connects and no message was shown.
    CompanyConnection removed(company_, kPassword, prompter_);
    ASSERT_EQ(removed.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    EXPECT_FALSE(removed.ownPassword());
    EXPECT_TRUE(prompter_.allAnswersUsed());
    EXPECT_TRUE(prompter_.messages().empty());
    // Nothing is left beside the file.
    EXPECT_EQ(Files::tree(dir_.path() / "db"), (std::set<std::string>{"RO123.db", "RO123.ini"}));
}

TEST_F(CompanyConnectionTest, TheNetworkFileIsTheOneReKeyed) {
    makeLocal();
    makeNetwork();
    settings("1", "Retea", networkFolder().string());
    CompanyConnection connection(company_, kPassword, prompter_);
    ASSERT_EQ(connection.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    // In network mode, file() reports the shared file.
    EXPECT_EQ(connection.file(), networkFile());
    // Only the network file is rekeyed; the local file still opens with the program's key.
    connection.changePassword("retea-1");
    EXPECT_THROW(Database::open(networkFile(), kPassword), DatabaseError);
    EXPECT_NO_THROW(Database::open(networkFile(), "retea-1"));
    EXPECT_NO_THROW(Database::open(company_.localDatabasePath, kPassword));
}

}  // namespace
}  // namespace quorint::test
