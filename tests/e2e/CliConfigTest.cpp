/*
 * End-to-end checks of the configuration commands: document series, VAT rates, supplier data and
 * settings. They run against a company the fixture creates through the program. Each test drives
 * the command line with --company prepended and checks stdout, stderr and the exit code. Many then
 * read the company's database directly with the program's default key to confirm what was or was
 * not stored. Exit 1 marks a refusal by the program's own rules, and exit 2 a usage error such as
 * a missing --yes or an unknown name. Two tests reach past the database to the disk: one caps the
 * file size, the other takes write permission from the company folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "FileSizeLimit.h"
#include "Files.h"
#include "Rows.h"
#include "Unprivileged.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// A fresh installation with a company RO31845218 made by the program itself.
class CliConfigTest : public CliInstallation {
  protected:
    CliConfigTest() {
        EXPECT_EQ(
            cli({"company", "create", "--name", "Dacoprint SRL", "--cui", "RO31845218"}).exitCode,
            0);
    }

    CliRunner::Result company(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--company", "RO31845218"});
        return cli(args);
    }

    // Opens the database with the default key, which fits because no test here sets a company
    // password; each call opens it afresh, so it reads what the last command stored.
    std::vector<Rows::Row> select(const std::string& sql) const {
        Database db = Database::open(home / "db" / "RO31845218.db",
                                     ProgramSettings::kDefaultDatabasePassword);
        return Rows::select(db, sql);
    }
};

TEST_F(CliConfigTest, SeriesAreAddedListedAndDeletedThroughTheWindowsRules) {
    const auto added =
        company({"series", "add", "--type", "Factura", "--series", "ab-1", "--first", "100"});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    // The series name is normalised, so "ab-1" is stored and printed as "ab1". "AB1" below then
    // collides with it, and the delete below removes it, so series names compare without regard to
    // case.
    EXPECT_EQ(added.out, "ab1\n");

    const auto twice =
        company({"series", "add", "--type", "Factura", "--series", "AB1", "--first", "1"});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_NE(twice.err.find("Aceasta serie exista deja in baza de date"), std::string::npos);

    EXPECT_EQ(
        company({"series", "add", "--type", "Proforma", "--series", "P", "--first", "1"}).exitCode,
        0);
    // On a fresh series both numeric columns equal the --first value, here 100 for ab1 and 1 for
    // P.
    EXPECT_EQ(company({"series", "list"}).out,
              "Factura\tab1\t100\t100\tactiv\nProforma\tP\t1\t1\tactiv\n");

    // Deletion without --yes is a usage error (exit 2); only the confirmed call removes the row,
    // leaving P alone in the table.
    EXPECT_EQ(company({"series", "delete", "--type", "Factura", "--series", "AB1"}).exitCode, 2);
    EXPECT_EQ(
        company({"series", "delete", "--type", "Factura", "--series", "AB1", "--yes"}).exitCode, 0);
    EXPECT_EQ(select("SELECT FurnizorSerieDocument FROM tblSeriiDocumenteFurnizor"),
              std::vector<Rows::Row>{{"P"}});
    // Bon is refused as a document type by the program's rules (exit 1), not as a usage error.
    EXPECT_EQ(company({"series", "add", "--type", "Bon", "--series", "X", "--first", "1"}).exitCode,
              1);
}

TEST_F(CliConfigTest, ASeriesTheFullDiskRefusesIsToldWithItsReason) {
    // The result is declared outside the block, so the size limit is lifted before the checks and
    // before select() opens the database.
    CliRunner::Result added;
    {
        // Room for the message, none for the database's journal.
        const FileSizeLimit fullDisk(400);
        added = company({"series", "add", "--type", "Factura", "--series", "F", "--first", "1"});
    }
    EXPECT_EQ(added.exitCode, 1);
    EXPECT_NE(added.err.find("Seria nu a fost adaugata."), std::string::npos) << added.err;
    // The refused insert left no row behind.
    EXPECT_TRUE(select("SELECT ID FROM tblSeriiDocumenteFurnizor").empty());
}

TEST_F(CliConfigTest, VatListShowsTheCurrentRates) {
    const auto listed = company({"vat", "list", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // The JSON form is pretty-printed, so the search spans the line break and indent between the
    // rate's name and its value.
    EXPECT_NE(listed.out.find("\"DenumireCotaTVA\": \"Normala\",\n    \"ValoareCotaTVA\": 21"),
              std::string::npos)
        << listed.out;
    const auto plain = company({"vat", "list"});
    // The plain form's first line holds the name, the value and the default marker, separated by
    // tabs.
    EXPECT_EQ(plain.out.substr(0, plain.out.find('\n')), "Normala\t21\tx");
}

TEST_F(CliConfigTest, SupplierDataChangesOnlyWithTheSameFiscalCode) {
    const auto changed = company({"supplier", "set", "FurnizorSediu=Str. Traian 17",
                                  "FurnizorCodFiscal=31845218", "FurnizorPlatitorTVA=Nu"});
    EXPECT_EQ(changed.exitCode, 0) << changed.err;
    // The value given as Nu is stored as "-1" in the table and shown again as Nu by supplier show.
    EXPECT_EQ(select("SELECT FurnizorSediu, FurnizorCodFiscal, FurnizorPlatitorTVA "
                     "FROM tblDateFurnizor"),
              (std::vector<Rows::Row>{{"Str. Traian 17", "31845218", "-1"}}));
    const auto shown = company({"supplier", "show"});
    EXPECT_NE(shown.out.find("FurnizorSediu\tStr. Traian 17\n"), std::string::npos);
    EXPECT_NE(shown.out.find("FurnizorPlatitorTVA\tNu\n"), std::string::npos);

    // The fiscal code is accepted when it equals the stored one (31845218 above) and refused with
    // exit 1 when it differs; a name outside the supplier's fields, such as ClientNume, is a usage
    // error.
    const auto refused = company({"supplier", "set", "FurnizorCodFiscal=RO99"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("CUI-ul furnizor nu poate fi modificat"), std::string::npos);
    EXPECT_EQ(company({"supplier", "set", "ClientNume=x"}).exitCode, 2);
}

TEST_F(CliConfigTest, SettingsAreShownAndSetByTheirNames) {
    const auto set =
        company({"settings", "set", "FormatareZecimale_Valori=0.000", "ProcentAdaugatLaCurs=1.5",
                 "OptionCursValutarIeriAzi=0", "SaveFirst=0", "Color=Black"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    const auto shown = company({"settings", "show"});
    for (const char* line : {"FormatareZecimale_Valori\t0.000\n", "ProcentAdaugatLaCurs\t1.5\n",
                             "OptionCursValutarIeriAzi\t0\n", "SaveFirst\t0\n", "Color\tBlack\n"}) {
        EXPECT_NE(shown.out.find(line), std::string::npos) << line << shown.out;
    }
    // Decimal patterns take a point: "0,00" is refused, while "0.000" above was kept.
    EXPECT_EQ(company({"settings", "set", "FormatareZecimale_Valori=0,00"}).exitCode, 1);
    // The percentage added to the rate is a number, or nothing; a text read as part of itself
    // would change every rate fetched.
    for (const char* percent : {"1,5", "1e1", "-", ".", "-.", "2x"}) {
        const auto refused =
            company({"settings", "set", std::string("ProcentAdaugatLaCurs=") + percent});
        EXPECT_EQ(refused.exitCode, 1) << percent;
        EXPECT_NE(refused.err.find(std::string("ProcentAdaugatLaCurs: \"") + percent + "\""),
                  std::string::npos)
            << refused.err;
    }
    // A leading minus and an empty value are both accepted; the empty one shows as nothing after
    // the tab.
    EXPECT_EQ(company({"settings", "set", "ProcentAdaugatLaCurs=-0.5"}).exitCode, 0);
    EXPECT_EQ(company({"settings", "set", "ProcentAdaugatLaCurs="}).exitCode, 0);
    EXPECT_NE(company({"settings", "show"}).out.find("ProcentAdaugatLaCurs\t\n"),
              std::string::npos);
    EXPECT_EQ(company({"settings", "set", "Unknown=1"}).exitCode, 2);
}

// A company made by `company create` writes amounts and quantities with two decimals from its
// first document, as one made in the window does.
TEST_F(CliConfigTest, ANewCompanyHasTwoDecimalPatterns) {
    const auto shown = company({"settings", "show"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.out.find("FormatareZecimale_Valori\t0.00\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("FormatareZecimale_Cantitate\t0.00\n"), std::string::npos)
        << shown.out;
}

// A setting the company's folder does not take (a folder without write permission) ends in exit
// 1 and the message, never in a success that saved nothing.
TEST_F(CliConfigTest, ASettingTheFolderRefusesExitsWithOne) {
    ASSERT_EQ(company({"settings", "show"}).exitCode, 0);
    // The company folder is left readable and searchable by everyone but writable by no one while
    // the unprivileged run takes place.
    Unprivileged::handOver(home);
    const auto readable = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(home / "db", readable, fs::perm_options::replace);

    const auto refused = runner.runUnprivileged(
        {"--home", home.string(), "--company", "RO31845218", "settings", "set", "SaveFirst=0"});

    // Write permission returns to the owner before the checks, so the company() call below runs
    // against a writable folder again.
    fs::permissions(home / "db", readable | fs::perms::owner_write, fs::perm_options::replace);
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_NE(refused.err.find("Setarea nu a fost salvata !"), std::string::npos) << refused.err;
    // SaveFirst still reads 1, so nothing of the refused setting reached the file.
    EXPECT_NE(company({"settings", "show"}).out.find("SaveFirst\t1\n"), std::string::npos);
}

// Commands that change no setting leave the company's settings file as they found it: the
// start of every command used to rewrite it twice.
TEST_F(CliConfigTest, CommandsLeaveTheSettingsFileAsTheyFoundIt) {
    // The snapshot is taken only after one command has already run against the company.
    ASSERT_EQ(company({"settings", "show"}).exitCode, 0);
    const fs::path settings = home / "db" / "RO31845218.ini";
    const std::string before = Files::read(settings);
    // The hard link pins the file's identity: a rewrite that puts a new file in its place breaks
    // equivalence with the probe, and an in-place rewrite with other content fails the byte
    // comparison.
    fs::create_hard_link(settings, scratch / "probe");

    const std::vector<std::vector<std::string>> commands{
        {"settings", "show"}, {"series", "list"}, {"vat", "list"}, {"supplier", "show"}};
    for (const auto& command : commands) EXPECT_EQ(company(command).exitCode, 0) << command[0];

    EXPECT_TRUE(fs::equivalent(settings, scratch / "probe"));
    EXPECT_EQ(Files::read(settings), before);
}

}  // namespace
}  // namespace quorint::test
