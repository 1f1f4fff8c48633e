#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Files.h"
#include "PasswordOnlyServer.h"
#include "ScriptedPrompter.h"
#include "ServerDatabase.h"
#include "TempDir.h"
#include "core/configuration/password/CompanyPasswordModel.h"
#include "core/documents/DocumentRow.h"
#include "core/documents/DocumentStore.h"
#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/registry/ServerAddress.h"
#include "core/foundation/registry/ServerLogin.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/SchemaUpgrade.h"

namespace quorint::test {
namespace {

constexpr const char* kKey = "86341725";

// libpq's password file for the test's runs: none, or the one a test writes.
class PasswordFile {
  public:
    explicit PasswordFile(const std::filesystem::path& path) {
        const char* before = std::getenv("PGPASSFILE");
        if (before != nullptr) before_ = before;
        ::setenv("PGPASSFILE", path.c_str(), 1);
    }
    ~PasswordFile() {
        if (before_) {
            ::setenv("PGPASSFILE", before_->c_str(), 1);
        } else {
            ::unsetenv("PGPASSFILE");
        }
    }

  private:
    std::optional<std::string> before_;
};

class ServerConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.path() / "db");
        company_.cui = "RO123";
        company_.databaseFileName = "RO123.db";
        company_.localDatabasePath = dir_.path() / "db" / "RO123.db";
        company_.settingsFile = dir_.path() / "db" / "RO123.ini";
        // The file a move to the server leaves behind, never to be opened in its place.
        CompanySchema::Creaza_Baza_Date_Firma(company_.localDatabasePath, kKey, "Local", "RO123",
                                              {});
    }

    void onServer(const std::string& uri) {
        IniFile::INIwrite(company_.settingsFile, "DbConnect", "Mod", "Server");
        IniFile::INIwrite(company_.settingsFile, "DbConnect", "Server", uri);
    }

    CompanyConnection connection() {
        CompanyConnection made(company_, kKey, prompter_);
        made.setPause([this](std::chrono::milliseconds wait) { paused_.push_back(wait); });
        return made;
    }

    TempDir dir_;
    PasswordFile passwordFile_{dir_.path() / "pgpass"};
    CurrentCompany company_;
    ScriptedPrompter prompter_;
    std::vector<std::chrono::milliseconds> paused_;
};

TEST_F(ServerConnectionTest, OpensTheCompanyOnTheServerWhateverAvansatSays) {
    if (!ServerDatabase::available()) GTEST_SKIP() << "no test server";
    ServerDatabase server;
    {
        Database db = server.connect();
        CompanySchema::layOutOnServer(db, "Pe server", "RO123", {});
    }
    onServer(server.uri());
    for (const char* avansat : {"1", "0"}) {
        IniFile::INIwrite(company_.settingsFile, "DbConnect", "Avansat", avansat);
        CompanyConnection opened = connection();
        ASSERT_EQ(opened.Conecteaza_BazaDate(), CompanyConnection::Result::Opened) << avansat;
        EXPECT_EQ(opened.db().engine(), Database::Engine::Server);
        EXPECT_TRUE(opened.file().empty());
        auto supplier = opened.db().prepare("SELECT FurnizorNume FROM tblDateFurnizor");
        ASSERT_TRUE(supplier.step());
        EXPECT_EQ(supplier.text(0), "Pe server");
    }
    EXPECT_TRUE(prompter_.shown().empty());
}

// A company on a server is guarded by the server's login; the file's own password does not
// apply there, and setting one must touch neither the server nor the file left behind.
TEST_F(ServerConnectionTest, TheFilesOwnPasswordCannotBeSetForACompanyOnAServer) {
    if (!ServerDatabase::available()) GTEST_SKIP() << "no test server";
    ServerDatabase server;
    {
        Database db = server.connect();
        CompanySchema::layOutOnServer(db, "Pe server", "RO123", {});
    }
    onServer(server.uri());
    const std::string leftBehind = Files::read(company_.localDatabasePath);
    CompanyConnection opened = connection();
    ASSERT_EQ(opened.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    CompanyPasswordModel password(opened, kKey, prompter_);
    EXPECT_FALSE(password.onFile());
    password.setNewPassword("Parola noua 1");
    password.setConfirmation("Parola noua 1");

    EXPECT_FALSE(password.Schimba());
    ASSERT_EQ(prompter_.messages().size(), 1u);
    EXPECT_EQ(prompter_.messages()[0], CompanyPasswordModel::kOnServer);
    EXPECT_EQ(Files::read(company_.localDatabasePath), leftBehind);
    CompanyConnection again = connection();
    EXPECT_EQ(again.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    EXPECT_EQ(prompter_.messages().size(), 1u);
}

// A company laid out on a server while the numbering index stood on the server's own cast,
// which refuses a number that is not a whole one: after its opening such numbers are stored.
TEST_F(ServerConnectionTest, AServerCompanyOfAnEarlierVersionStoresAnyNumberOnceOpened) {
    if (!ServerDatabase::available()) GTEST_SKIP() << "no test server";
    ServerDatabase server;
    {
        Database db = server.connect();
        CompanySchema::layOutOnServer(db, "Pe server", "RO123", {});
        db.executeScript(
            "DROP INDEX idx_tblDocumente_TipDocument_SerieDocument_NumarDocument_value;"
            "CREATE INDEX idx_tblDocumente_TipDocument_SerieDocument_NumarDocument_value ON "
            "tblDocumente (TipDocument COLLATE nocase, SerieDocument COLLATE nocase, (CASE WHEN "
            "substr(NumarDocument, 1, 1) BETWEEN '0' AND '9' THEN NumarDocument::bigint ELSE 0 "
            "END))");
        db.setSchemaVersion(16);
    }
    onServer(server.uri());
    CompanyConnection opened = connection();
    ASSERT_EQ(opened.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    DocumentRow row;
    row.TipDocument = "Factura";
    row.SerieDocument = "A";
    row.NumarDocument = "12/A";
    EXPECT_NO_THROW(DocumentStore(opened.db()).addDocument(row));
    EXPECT_EQ(SchemaUpgrade::version(opened.db()), SchemaUpgrade::kCurrentVersion);
}

bool hasIndex(Database& db, const std::string& name) {
    auto query = db.prepare("SELECT 1 FROM pg_indexes WHERE indexname = lower(?)");
    query.bind(1, name);
    return query.step();
}

struct SchemaCase {
    const char* name;
    int stamped;
    int opened;
    bool indexBack;
};

class ServerSchemaOnOpening : public ServerConnectionTest,
                              public ::testing::WithParamInterface<SchemaCase> {};

TEST_P(ServerSchemaOnOpening, IsBroughtUpToDateUnlessNewer) {
    if (!ServerDatabase::available()) GTEST_SKIP() << "no test server";
    const SchemaCase& c = GetParam();
    ServerDatabase server;
    {
        Database db = server.connect();
        CompanySchema::layOutOnServer(db, "Pe server", "RO123", {});
        db.executeScript("DROP INDEX idx_tblIncasaridefalcate_IDFactura");
        db.setSchemaVersion(c.stamped);
    }
    onServer(server.uri());
    CompanyConnection opened = connection();
    ASSERT_EQ(opened.Conecteaza_BazaDate(), CompanyConnection::Result::Opened);
    EXPECT_EQ(SchemaUpgrade::version(opened.db()), c.opened);
    EXPECT_EQ(hasIndex(opened.db(), "idx_tblIncasaridefalcate_IDFactura"), c.indexBack);
}

INSTANTIATE_TEST_SUITE_P(Versions, ServerSchemaOnOpening,
                         ::testing::Values(SchemaCase{"Older", 0, SchemaUpgrade::kCurrentVersion,
                                                      true},
                                           SchemaCase{"Newer", SchemaUpgrade::kCurrentVersion + 1,
                                                      SchemaUpgrade::kCurrentVersion + 1, false}),
                         [](const ::testing::TestParamInfo<SchemaCase>& shown) {
                             return std::string(shown.param.name);
                         });

TEST_F(ServerConnectionTest, AServerDatabaseWithoutACompanyIsRefused) {
    if (!ServerDatabase::available()) GTEST_SKIP() << "no test server";
    ServerDatabase server;
    onServer(server.uri());
    CompanyConnection opened = connection();
    EXPECT_EQ(opened.Conecteaza_BazaDate(), CompanyConnection::Result::Refused);
    EXPECT_FALSE(opened.isOpen());
    ASSERT_EQ(prompter_.messages().size(), 1u);
    EXPECT_NE(prompter_.messages()[0].find("nu contine datele unei firme"), std::string::npos);
}

struct Unopened {
    const char* name;
    const char* uri;
    // Pieces of the one message shown.
    std::vector<std::string> said;
};

class ServerNotOpened : public ServerConnectionTest,
                        public ::testing::WithParamInterface<Unopened> {};

TEST_P(ServerNotOpened, FailsNamingTheServer) {
    const Unopened& c = GetParam();
    onServer(c.uri);
    CompanyConnection opened = connection();
    EXPECT_EQ(opened.Conecteaza_BazaDate(), CompanyConnection::Result::Failed);
    EXPECT_FALSE(opened.isOpen());
    ASSERT_EQ(prompter_.messages().size(), 1u);
    for (const std::string& piece : c.said) {
        EXPECT_NE(prompter_.messages()[0].find(piece), std::string::npos)
            << prompter_.messages()[0];
    }
    EXPECT_EQ(prompter_.messages()[0].find("secret"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ServerNotOpened,
    ::testing::Values(
        // Nothing listens on port 1.
        Unopened{"Unreachable",
                 "postgresql://ana@127.0.0.1:1/firme",
                 {"ana@127.0.0.1:1/firme", "nu poate fi contactat"}},
        Unopened{"PasswordInTheSettings", "postgresql://ana:secret@127.0.0.1:1/firme", {"in clar"}},
        Unopened{"NotAServerUri", "//127.0.0.1/firme", {"postgresql://"}},
        Unopened{"NoUriAtAll", "", {"postgresql://"}}),
    [](const ::testing::TestParamInfo<Unopened>& shown) { return std::string(shown.param.name); });

TEST_F(ServerConnectionTest, APasswordTheServerRefusesIsAskedAgainUntilTheUserGivesUp) {
    PasswordOnlyServer server;
    onServer("postgresql://ana@127.0.0.1:" + std::to_string(server.port()) + "/firme");
    prompter_.answerPassword("prima");
    prompter_.answerPassword("");
    prompter_.answerPassword("a doua");
    prompter_.cancelPassword();
    CompanyConnection opened = connection();
    EXPECT_EQ(opened.Conecteaza_BazaDate(), CompanyConnection::Result::Failed);
    EXPECT_FALSE(opened.isOpen());
    EXPECT_TRUE(prompter_.allAnswersUsed());
    // Tried first without one; an empty answer never reaches the server.
    EXPECT_EQ(server.withoutPassword(), 1);
    EXPECT_EQ(server.passwords(), (std::vector<std::string>{"prima", "a doua"}));
    EXPECT_EQ(paused_.size(), 3u);
    ASSERT_EQ(prompter_.messages().size(), 3u);
    for (const std::string& message : prompter_.messages()) {
        EXPECT_NE(message.find("nu primeste parola"), std::string::npos) << message;
    }
    // Nothing written: the password stays out of the settings.
    EXPECT_EQ(Files::read(company_.settingsFile).find("prima"), std::string::npos);
}

TEST_F(ServerConnectionTest, LibpqsPasswordFileIsTriedBeforeAsking) {
    PasswordOnlyServer server;
    const std::filesystem::path passfile = dir_.path() / "pgpass";
    Files::write(passfile, "127.0.0.1:" + std::to_string(server.port()) + ":*:ana:dinfisier\n");
    ::chmod(passfile.c_str(), 0600);
    prompter_.cancelPassword();
    const ServerAddress address = ServerAddress::read(
        "postgresql://ana@127.0.0.1:" + std::to_string(server.port()) + "/firme");
    EXPECT_FALSE(ServerLogin(prompter_, [](std::chrono::milliseconds) {}).connect(address));
    EXPECT_EQ(server.passwords(), std::vector<std::string>{"dinfisier"});
    EXPECT_TRUE(prompter_.allAnswersUsed());
}

}  // namespace
}  // namespace quorint::test
