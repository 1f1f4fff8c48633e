/*
 * Checks company management from a fresh installation in each test: listing, creating and
 * deleting, and how usage errors, help and version are reported. Companies are made and listed
 * through the command line, and results are checked in the printed tab-separated lines and in the
 * files under the home folder's db directory. Exit codes follow one split: 0 for success, 1 for a
 * refused action with its reason on stderr, and 2 for bad usage with the command's own usage line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "CliInstallation.h"
#include "Files.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "core/update/ProgramVersion.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// Each test starts from a fresh installation.
using CliTest = CliInstallation;

// The demonstration company is listed with an empty number column, and the first run lays down
// tmpp, the demo database and its ini file.
TEST_F(CliTest, FreshHomeListsTheDemoCompanyOnly) {
    const auto result = cli({"companies"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "\tFirma demo\tDemo\n");
    EXPECT_TRUE(fs::exists(home / "tmpp"));
    EXPECT_TRUE(fs::exists(home / "db" / "Demo.db"));
    EXPECT_TRUE(fs::exists(home / "db" / "Demo.ini"));
}

TEST_F(CliTest, CreatedCompaniesAreListedSortedAndNumbered) {
    ASSERT_EQ(cli({"company", "create", "--name", "Zeta SRL", "--cui", "RO200"}).exitCode, 0);
    // The --name=VALUE spelling is accepted as well as --name VALUE.
    const auto created = cli({"company", "create", "--name=Alfa SRL", "--cui=RO100"});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    fs::create_directories(home / "db");
    // A stray ini carrying another supplier name must not change what the listing shows.
    IniFile::INIwrite(home / "db" / "RO100.db.ini", "Main", "FurnizorNume", "Fantoma");

    const auto result = cli({"companies"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Companies are numbered from 1 in name order, not creation order, so the one created second
    // lists first.
    EXPECT_EQ(result.out, "\tFirma demo\tDemo\n1\tAlfa SRL\tRO100\n2\tZeta SRL\tRO200\n");
    // The stray file is left in place.
    EXPECT_TRUE(fs::exists(home / "db" / "RO100.db.ini"));
    // Opened with the default password, the database holds the supplier name given at creation.
    Database db =
        Database::open(home / "db" / "RO100.db", ProgramSettings::kDefaultDatabasePassword);
    auto supplier = db.prepare("SELECT FurnizorNume FROM tblDateFurnizor");
    ASSERT_TRUE(supplier.step());
    EXPECT_EQ(supplier.text(0), "Alfa SRL");
}

// A script that lists companies must find db/ as it was, whatever stray files it holds.
TEST_F(CliTest, ListingChangesNoFile) {
    ASSERT_EQ(cli({"company", "create", "--name", "Alfa", "--cui", "RO100"}).exitCode, 0);
    for (const char* stray : {"RO100.db.ini", "X.db.ini", "RO100_ini_050324140709", "notes.txt"}) {
        // Each stray holds an ini section naming itself as supplier, with CRLF line endings.
        Files::write(home / "db" / stray, std::string("[Main]\r\nFurnizorNume=") + stray + "\r\n");
    }
    // Snapshots every regular file under home with its contents, so any write, new file or removal
    // shows as a difference.
    const auto contents = [this] {
        std::map<std::string, std::string> files;
        for (const std::string& name : Files::tree(home)) {
            if (fs::is_regular_file(home / name)) files[name] = Files::read(home / name);
        }
        return files;
    };
    const auto before = contents();

    const auto result = cli({"companies"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "\tFirma demo\tDemo\n1\tAlfa\tRO100\n");
    EXPECT_EQ(contents(), before);
}

TEST_F(CliTest, RefusedCreationsExitWithOneAndTheMessage) {
    ASSERT_EQ(cli({"company", "create", "--name", "Alfa", "--cui", "RO100"}).exitCode, 0);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // A duplicate CUI, an empty name and a CUI that would climb out of the folder are each
    // refused.
    const Case cases[] = {
        {{"company", "create", "--name", "Beta", "--cui", "RO100"}, "Acest CUI exista deja !"},
        {{"company", "create", "--name", "", "--cui", "RO300"}, "Introduceti denumirea firmei !"},
        {{"company", "create", "--name", "Beta", "--cui", "../RO300"}, "Codul fiscal (CUI)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto result = cli(c.args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Refusals print nothing on stdout.
        EXPECT_EQ(result.out, "");
    }
    // ../RO300 taken from db would land in the home folder; nothing must appear there.
    EXPECT_FALSE(fs::exists(home / "RO300.ini"));
    EXPECT_EQ(cli({"companies"}).out, "\tFirma demo\tDemo\n1\tAlfa\tRO100\n");
}

TEST_F(CliTest, DeletingNeedsConfirmation) {
    ASSERT_EQ(cli({"company", "create", "--name", "Alfa", "--cui", "RO100"}).exitCode, 0);

    // Without --yes deletion exits 1, names the missing option and keeps the company listed.
    const auto refused = cli({"company", "delete", "--cui", "RO100"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
    EXPECT_EQ(cli({"companies"}).out, "\tFirma demo\tDemo\n1\tAlfa\tRO100\n");

    const auto deleted = cli({"company", "delete", "--cui", "RO100", "--yes"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
    EXPECT_EQ(cli({"companies"}).out, "\tFirma demo\tDemo\n");
    EXPECT_FALSE(fs::exists(home / "db" / "RO100.db"));
    EXPECT_FALSE(fs::exists(home / "db" / "RO100.ini"));
    // Deletion moves the database and ini aside under RO100_db_ and RO100_ini_ prefixes; exactly
    // two such files must appear.
    int movedAside = 0;
    for (const auto& entry : fs::directory_iterator(home / "db")) {
        const std::string name = entry.path().filename().string();
        movedAside += name.starts_with("RO100_ini_") || name.starts_with("RO100_db_");
    }
    EXPECT_EQ(movedAside, 2);
}

TEST_F(CliTest, DeletingWhatCannotBeDeletedIsRefused) {
    // Neither the demonstration company nor an unknown CUI can be deleted, even with --yes.
    for (const char* cui : {"Demo", "RO999"}) {
        SCOPED_TRACE(cui);
        const auto result = cli({"company", "delete", "--cui", cui, "--yes"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_FALSE(result.err.empty());
    }
    EXPECT_TRUE(fs::exists(home / "db" / "Demo.db"));
    EXPECT_TRUE(fs::exists(home / "db" / "Demo.ini"));
}

TEST_F(CliTest, BadUsageExitsWithTwoAndTheCommandsOwnUsage) {
    struct Case {
        std::vector<std::string> args;
        // The usage line printed: the command's own, or none when no command was named.
        std::string usage;
    };
    // An empty command line and a misspelt command get no usage line; a named command gets only
    // its own.
    const std::vector<Case> cases = {
        {{}, ""},
        {{"compan"}, ""},
        {{"company"}, "company create --name NUME --cui CUI"},
        {{"company", "create", "--name", "Alfa"}, "company create --name NUME --cui CUI"},
        {{"company", "create", "--cui", "RO1"}, "company create --name NUME --cui CUI"},
        {{"company", "delete"}, "company delete --cui CUI [--yes]"},
        {{"companies", "--bogus"}, "] companies"},
        {{"companies", "--cui", "RO1"}, "] companies"},
        {{"company", "create", "--name"}, "company create --name NUME --cui CUI"},
        {{"--company", "Demo", "document", "cancel", "--type", "Factura"},
         "document cancel|restore --type TIP"},
        {{"--company", "Demo", "list", "documents", "--sort"}, "list documents [--type TIP]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto result = cli(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Vezi quorint-cli --help"), std::string::npos) << result.err;
        if (c.usage.empty()) {
            EXPECT_EQ(result.err.find("Utilizare:"), std::string::npos) << result.err;
        } else {
            EXPECT_NE(result.err.find("Utilizare: quorint-cli"), std::string::npos) << result.err;
            EXPECT_NE(result.err.find(c.usage), std::string::npos) << result.err;
        }
        // Only the command's own lines, never the whole reference.
        EXPECT_EQ(result.err.find("anaf CUI"), std::string::npos) << result.err;
        // The exit-code section of the full reference must never appear either.
        EXPECT_EQ(result.err.find("Cod de iesire"), std::string::npos) << result.err;
    }
    // Usage is checked before the home folder is touched, so a bad command leaves no trace.
    EXPECT_FALSE(fs::exists(home)) << "a usage error must not touch the home folder";
}

TEST_F(CliTest, HelpPrintsTheUsageAndVersionTheVersion) {
    // Help and version run through the runner directly and print to stdout only.
    const auto help = runner.run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("company create --name NUME --cui CUI"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const auto version = runner.run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version line is the program name and the running version text.
    EXPECT_EQ(version.out, "quorint-cli " + ProgramVersion::running().text() + "\n");
    EXPECT_EQ(version.err, "");
}

}  // namespace
}  // namespace quorint::test
