/*
 * Tests the model behind the server connection boxes. load reads the company's DbConnect keys and,
 * for a server company, splits the stored address into the Fields boxes. check tries a connection
 * with the typed fields and reports through the prompter. save writes a new address only once the
 * company answers there, then asks for a restart. The fixture points PGPASSFILE at a file in the
 * temporary folder and restores the variable afterwards, and open() rebuilds the model with a
 * pause that only records each wait in paused_. Tests that need a running PostgreSQL server skip
 * when ServerDatabase is unavailable.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Files.h"
#include "PasswordOnlyServer.h"
#include "ScriptedPrompter.h"
#include "ServerDatabase.h"
#include "TempDir.h"
#include "core/configuration/settings/ServerSettingsModel.h"
#include "core/foundation/registry/ServerAddress.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using Fields = ServerSettingsModel::Fields;

class ServerSettingsModelTest : public ::testing::Test {
  protected:
    ServerSettingsModelTest() {
        fs::create_directories(dir_.path() / "db");
        company_ = {.cui = "RO1",
                    .databaseFileName = "RO1.db",
                    .localDatabasePath = dir_.path() / "db" / "RO1.db",
                    .settingsFile = dir_.path() / "db" / "RO1.ini"};
        // No password file of the account running the tests is read.
        const char* before = std::getenv("PGPASSFILE");
        // The old value is kept because the environment is shared by the whole process; the
        // destructor puts it back, or unsets the variable if there was none.
        if (before != nullptr) passFileBefore_ = before;
        ::setenv("PGPASSFILE", (dir_.path() / "pgpass").c_str(), 1);
    }
    ~ServerSettingsModelTest() override {
        if (passFileBefore_) {
            ::setenv("PGPASSFILE", passFileBefore_->c_str(), 1);
        } else {
            ::unsetenv("PGPASSFILE");
        }
    }

    // Marks the company as being on a server at uri, as a stored ini would.
    void onServer(const std::string& uri) {
        IniFile::INIwrite(company_.settingsFile, "DbConnect", "Mod", "Server");
        IniFile::INIwrite(company_.settingsFile, "DbConnect", "Server", uri);
    }

    // open() replaces any earlier model, so each call loads again from the ini.
    ServerSettingsModel& open() {
        model_.emplace(prompter_, company_);
        model_->setPause([this](std::chrono::milliseconds wait) { paused_.push_back(wait); });
        model_->load();
        return *model_;
    }

    std::string ini(const char* key) {
        return IniFile::INIread(company_.settingsFile, "DbConnect", key);
    }

    // The boxes naming the test server's database `database`.
    static Fields fieldsOf(const ServerDatabase& database) {
        // Builds typed boxes from the test server's own URI, with SSL off.
        const ServerAddress address = ServerAddress::read(database.uri());
        return {.host = address.host(),
                .port = std::to_string(address.port()),
                .database = address.database(),
                .user = address.user(),
                .sslMode = "disable"};
    }

    // Lays out company RO1 in the server database, so that a check there finds the company.
    static void layOutCompany(const ServerDatabase& database) {
        Database db = database.connect();
        CompanySchema::layOutOnServer(db, "Pe server", "RO1", {});
    }

    TempDir dir_;
    std::optional<std::string> passFileBefore_;
    CurrentCompany company_;
    ScriptedPrompter prompter_;
    std::vector<std::chrono::milliseconds> paused_;
    std::optional<ServerSettingsModel> model_;
};

TEST_F(ServerSettingsModelTest, TheBoxesShowTheStoredAddress) {
    // Percent escapes in the user, the database and the certificate are decoded in the boxes (%40
    // to @, %20 to a space, %2F to /); connect_timeout has no box and does not appear in Fields.
    onServer(
        "postgresql://ana%40birou@db.firma.ro:6543/firma%20noua?sslmode=verify-ca&sslrootcert="
        "%2Fetc%2Fca.crt&connect_timeout=5");
    ServerSettingsModel& model = open();
    EXPECT_TRUE(model.onServer());
    EXPECT_EQ(model.fields(), (Fields{.host = "db.firma.ro",
                                      .port = "6543",
                                      .database = "firma noua",
                                      .user = "ana@birou",
                                      .sslMode = "verify-ca",
                                      .sslRootCert = "/etc/ca.crt"}));

    // A company in a file, or an address the opening refuses, shows empty boxes.
    IniFile::INIwrite(company_.settingsFile, "DbConnect", "Mod", "");
    EXPECT_FALSE(open().onServer());
    // Only the port box is filled, with the default 5432.
    EXPECT_EQ(model_->fields(), Fields{.port = "5432"});
    // Here the address carries a password.
    onServer("postgresql://ana:secret@h/d");
    EXPECT_EQ(open().fields(), Fields{.port = "5432"});
}

TEST_F(ServerSettingsModelTest, ABoxRefusedIsToldByNameAndNothingIsWritten) {
    const std::string uri = "postgresql://ana@h:5432/firme";
    onServer(uri);
    struct Case {
        const char* name;
        Fields typed;
        const char* said;
    };
    const Fields good{.host = "h", .port = "5432", .database = "firme", .user = "ana"};
    // Copies the good boxes and applies one change, so each case differs in a single field.
    const auto with = [&good](auto change) {
        Fields typed = good;
        change(typed);
        return typed;
    };
    // Each case names the words its message must hold; 65536 is one above the highest TCP port.
    const Case cases[] = {
        {"port too large", with([](Fields& f) { f.port = "65536"; }), "Portul serverului"},
        {"port empty", with([](Fields& f) { f.port = ""; }), "Portul serverului"},
        {"port with a letter", with([](Fields& f) { f.port = "54o2"; }), "Portul serverului"},
        {"host with a blank", with([](Fields& f) { f.host = "db firma"; }), "Numele serverului"},
        {"host with a user", with([](Fields& f) { f.host = "ana@h"; }), "Numele serverului"},
        {"no database", with([](Fields& f) { f.database = ""; }), "baza de date"},
        {"database with a slash", with([](Fields& f) { f.database = "a/b"; }),
         "Numele bazei de date"},
        {"user with a tab", with([](Fields& f) { f.user = "a\tb"; }), "Numele utilizatorului"},
        {"certificate with a newline", with([](Fields& f) {
             f.sslMode = "verify-full";
             f.sslRootCert = "/etc/a\nb";
         }),
         "Certificatul radacina"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerSettingsModel& model = open();
        prompter_.clear();
        // save and check each refuse the same boxes, so two messages come: the first names the
        // field, and the titles tell the save apart from the check.
        EXPECT_FALSE(model.save(c.typed));
        EXPECT_FALSE(model.check(c.typed));
        ASSERT_EQ(prompter_.messages().size(), 2u);
        EXPECT_NE(prompter_.messages()[0].find(c.said), std::string::npos)
            << prompter_.messages()[0];
        EXPECT_EQ(prompter_.shown()[0].title, ServerSettingsModel::kAddressTitle);
        EXPECT_EQ(prompter_.shown()[1].title, ServerSettingsModel::kCheckTitle);
        // The refused boxes leave the stored address untouched.
        EXPECT_EQ(ini("Server"), uri);
    }
}

TEST_F(ServerSettingsModelTest, TheCheckReachesTheServerTheBoxesName) {
    if (!ServerDatabase::available()) GTEST_SKIP() << PostgresServer::missing();
    ServerDatabase database;
    layOutCompany(database);
    onServer(database.uri());
    ServerSettingsModel& model = open();
    const std::string settings = Files::read(company_.settingsFile);

    // A good check shows a single information message.
    EXPECT_TRUE(model.check(fieldsOf(database)));
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Information);
    EXPECT_NE(prompter_.shown()[0].text.find("este buna"), std::string::npos);

    // Nothing listens on port 1.
    prompter_.clear();
    Fields wrongPort = fieldsOf(database);
    wrongPort.port = "1";
    // The error message names the address tried, with port 1 and the database, and says the server
    // could not be contacted.
    EXPECT_FALSE(model.check(wrongPort));
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Error);
    const std::string name = ServerAddress::read(database.uri()).database();
    for (const std::string& piece : {":1/" + name + " nu a reusit", std::string("contactat")}) {
        EXPECT_NE(prompter_.shown()[0].text.find(piece), std::string::npos)
            << prompter_.shown()[0].text;
    }

    // A database of the server that holds no company.
    prompter_.clear();
    // A second server database that has no company schema.
    ServerDatabase empty;
    EXPECT_FALSE(model.check(fieldsOf(empty)));
    ASSERT_EQ(prompter_.messages().size(), 1u);
    EXPECT_NE(prompter_.messages()[0].find("nu contine datele unei firme"), std::string::npos);

    // Checks never write the settings file, not even the one that succeeded.
    EXPECT_EQ(Files::read(company_.settingsFile), settings);
}

// The server moved: the new address is written once the company answers there, keeping the
// parameters the boxes do not show; an address where nothing answers is never written.
TEST_F(ServerSettingsModelTest, ANewAddressIsWrittenOnlyWhereTheCompanyAnswers) {
    if (!ServerDatabase::available()) GTEST_SKIP() << PostgresServer::missing();
    ServerDatabase database;
    layOutCompany(database);
    const ServerAddress now = ServerAddress::read(database.uri());
    // The stored address names old.firma.ro, where nothing answers, and carries application_name,
    // which has no box.
    onServer("postgresql://" + now.user() + "@old.firma.ro:5432/" + now.database() +
             "?application_name=casa");
    ServerSettingsModel& model = open();

    // Starts from the loaded boxes, so the user and the database stay those of the stored address.
    Fields moved = model.fields();
    moved.host = now.host();
    moved.port = "1";
    moved.sslMode = "disable";
    const std::string before = ini("Server");
    // Nothing answers on port 1, so the save fails and the old address stays.
    EXPECT_FALSE(model.save(moved));
    EXPECT_EQ(ini("Server"), before);

    prompter_.clear();
    moved.port = std::to_string(now.port());
    ASSERT_TRUE(model.save(moved));
    EXPECT_EQ(ini("Mod"), "Server");
    const ServerAddress written = ServerAddress::read(ini("Server"));
    EXPECT_EQ(written.host(), now.host());
    EXPECT_EQ(written.port(), now.port());
    EXPECT_EQ(written.sslMode(), "disable");
    // Parameters without a box survive the rewrite under others.
    EXPECT_EQ(written.parts().others,
              (std::vector<std::pair<std::string, std::string>>{{"application_name", "casa"}}));
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].title, "Inchide Quorint");

    // Saved again unchanged, nothing is done.
    prompter_.clear();
    // Reopening loads the written address, and saving the same boxes again returns false with no
    // dialog.
    EXPECT_FALSE(open().save(model_->fields()));
    EXPECT_TRUE(prompter_.shown().empty());
}

// The password is asked as at opening, and goes nowhere but to the server.
TEST_F(ServerSettingsModelTest, TheCheckAsksThePasswordAndKeepsItNowhere) {
    PasswordOnlyServer server;
    onServer("postgresql://ana@127.0.0.1:" + std::to_string(server.port()) + "/firme");
    ServerSettingsModel& model = open();
    // One typed password and two cancels are scripted for the password prompts of the check and
    // the save.
    prompter_.answerPassword("tastata");
    prompter_.cancelPassword();
    prompter_.cancelPassword();
    EXPECT_FALSE(model.check(model.fields()));
    EXPECT_FALSE(model.save([&] {
        Fields typed = model.fields();
        typed.sslMode = "disable";
        return typed;
    }()));
    // All three prompts were used, and only the typed password reached the server.
    EXPECT_TRUE(prompter_.allAnswersUsed());
    EXPECT_EQ(server.passwords(), std::vector<std::string>{"tastata"});
    // The typed password is not written to the settings file.
    EXPECT_EQ(Files::read(company_.settingsFile).find("tastata"), std::string::npos);
}

}  // namespace
}  // namespace quorint::test
