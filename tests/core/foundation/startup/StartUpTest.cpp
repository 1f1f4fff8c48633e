/*
 * Drives StartUp through a program start, using a temporary home and share folder. prepareFolders
 * builds the home layout and copies the demo company. It also carries an older single-database
 * layout over into a company and removes temporaries left by killed writers. openCompany puts a
 * company's settings right, opens its database and recomputes rest to pay when another writer
 * touched the file. A ScriptedPrompter records the messages and a FixedClock fixes the time.
 * Company databases are made for real with CompanySchema, so results are read back from files and
 * rows.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <stdexcept>

#include "Files.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/registry/FiscalCode.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/startup/StartUp.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = ProgramSettings::kDefaultDatabasePassword;

class StartUpTest : public ::testing::Test {
  protected:
    // Each test needs Demo.db and Demo.ini in share, since prepareFolders copies them into the
    // home's db folder.
    StartUpTest() {
        fs::create_directories(share);
        makeDatabase(share / "Demo.db", "Firma demo SRL", "Demo");
        Files::write(share / "Demo.ini", "[Main]\r\nFurnizorNume=Firma demo SRL\r\n");
    }

    static void makeDatabase(const fs::path& file, const std::string& name,
                             const std::string& cui) {
        CompanySchema::Creaza_Baza_Date_Firma(file, kPassword, name, cui, RelayAccount{});
    }

    CurrentCompany company(const std::string& cui) const {
        return SelectCompanyModel::companyFor(home, cui);
    }

    // A company in db/ whose settings file holds the given [section] key=value lines.
    CurrentCompany makeCompany(const std::string& cui,
                               std::initializer_list<std::array<const char*, 3>> settings) {
        fs::create_directories(home.db());
        // The database is named by the fiscal code, and its supplier is called Alfa.
        makeDatabase(home.companyDatabase(cui), "Alfa", cui);
        for (const auto& [section, key, value] : settings) {
            IniFile::INIwrite(home.companySettings(cui), section, key, value);
        }
        return company(cui);
    }

    std::string setting(const std::string& cui, const char* section, const char* key) const {
        return IniFile::INIread(home.companySettings(cui), section, key);
    }

    TempDir dir;
    fs::path share = dir.path() / "share";
    HomeFolder home{dir.path() / "home"};
    ScriptedPrompter prompter;
    FixedClock clock{2024, 3, 5, 14, 7, 9};
    // Declared last so home, share, prompter and clock, which it receives, are built first;
    // members are initialised in declaration order.
    StartUp startUp{home, share, ProgramSettings(home.configIni()), prompter, clock};
};

TEST_F(StartUpTest, FreshHomeGetsItsFoldersAndTheDemoCompany) {
    startUp.prepareFolders();

    EXPECT_TRUE(fs::is_directory(home.tmpp()));
    EXPECT_TRUE(fs::is_directory(home.db()));
    EXPECT_TRUE(fs::is_directory(home.img()));
    // Only the two demo files land in db, and their bytes match share exactly.
    EXPECT_EQ(Files::tree(home.db()), (std::set<std::string>{"Demo.db", "Demo.ini"}));
    EXPECT_EQ(Files::read(home.db() / "Demo.db"), Files::read(share / "Demo.db"));
    EXPECT_EQ(Files::read(home.db() / "Demo.ini"), Files::read(share / "Demo.ini"));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(StartUpTest, EitherDemoFileMissingRecopiesBoth) {
    for (const char* missing : {"Demo.ini", "Demo.db"}) {
        SCOPED_TRACE(missing);
        startUp.prepareFolders();
        // Both files get marker text, then one is removed; the next prepareFolders must restore
        // both from share, not only the missing one.
        Files::write(home.db() / "Demo.db", "changed demo database");
        Files::write(home.db() / "Demo.ini", "changed demo settings");
        fs::remove(home.db() / missing);

        startUp.prepareFolders();

        EXPECT_EQ(Files::read(home.db() / "Demo.db"), Files::read(share / "Demo.db"));
        EXPECT_EQ(Files::read(home.db() / "Demo.ini"), Files::read(share / "Demo.ini"));
    }
}

TEST_F(StartUpTest, DemoFilesPresentAreLeftAlone) {
    startUp.prepareFolders();
    Files::write(home.db() / "Demo.db", "changed demo database");

    startUp.prepareFolders();

    // With both files present nothing is copied, so changes to the demo survive a start.
    EXPECT_EQ(Files::read(home.db() / "Demo.db"), "changed demo database");
}

// Sets up the older layout: a config.ini with an UPDATE counter, plus logo and stamp images in
// img. Each test adds an old database in the home root.
class CarryOverTest : public StartUpTest {
  protected:
    CarryOverTest() {
        fs::create_directories(home.img());
        Files::write(home.configIni(), "[UPDATE]\r\nCount=3\r\n");
        Files::write(home.img() / "logo_furnizor.bmp", "logo bits");
        Files::write(home.img() / "stampila_furnizor.bmp", "stamp bits");
    }

    fs::path oldDatabase() const { return home.root() / "quorintdata.db"; }
};

TEST_F(CarryOverTest, OlderLayoutBecomesACompany) {
    makeDatabase(oldDatabase(), "Firma Veche SRL", "RO777");

    startUp.prepareFolders();

    // The old database becomes a company named by its fiscal code, with an ini holding its
    // supplier name and the UPDATE count. The images are copied under the code's name, and the old
    // files stay where they were.
    EXPECT_EQ(Files::tree(home.db()),
              (std::set<std::string>{"Demo.db", "Demo.ini", "RO777.db", "RO777.ini"}));
    EXPECT_EQ(Files::read(home.companyDatabase("RO777")), Files::read(oldDatabase()));
    EXPECT_EQ(setting("RO777", "Main", "FurnizorNume"), "Firma Veche SRL");
    EXPECT_EQ(setting("RO777", "UPDATE", "Count"), "3");
    EXPECT_EQ(Files::read(home.img() / "logo_RO777.bmp"), "logo bits");
    EXPECT_EQ(Files::read(home.img() / "stampila_RO777.bmp"), "stamp bits");
    EXPECT_TRUE(fs::exists(oldDatabase()));
    EXPECT_TRUE(fs::exists(home.img() / "logo_furnizor.bmp"));
    EXPECT_TRUE(fs::exists(home.img() / "stampila_furnizor.bmp"));
    EXPECT_EQ(IniFile::INIread(home.configIni(), "UPDATE", "Count"), "3");
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(CarryOverTest, HappensOnlyWhenTheRegistryFolderIsNew) {
    makeDatabase(oldDatabase(), "Firma Veche SRL", "RO777");
    // db already exists, so the home counts as set up and the old database is left out.
    fs::create_directories(home.db());

    startUp.prepareFolders();

    EXPECT_EQ(Files::tree(home.db()), (std::set<std::string>{"Demo.db", "Demo.ini"}));
}

TEST_F(CarryOverTest, UnreadableOldDatabaseIsNotCopied) {
    // Built with a different password, so StartUp cannot read it; it shows one error and copies
    // nothing.
    CompanySchema::Creaza_Baza_Date_Firma(oldDatabase(), "another password", "Firma Veche SRL",
                                          "RO777", RelayAccount{});

    startUp.prepareFolders();

    EXPECT_EQ(Files::tree(home.db()), (std::set<std::string>{"Demo.db", "Demo.ini"}));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].icon, MessageIcon::Error);
}

TEST_F(CarryOverTest, UnsafeOldFiscalCodeIsNotCopied) {
    // A code holding a path step, or an empty one, cannot name a file inside db. Each gets the
    // warning that FiscalCode::problem returns for it, and nothing is copied.
    for (const char* cui : {"../evil", ""}) {
        SCOPED_TRACE(cui);
        // Home and prompter are reset so each case starts from a fresh layout.
        fs::remove_all(home.db());
        fs::remove(oldDatabase());
        prompter.clear();
        makeDatabase(oldDatabase(), "Firma Veche SRL", cui);

        startUp.prepareFolders();

        EXPECT_EQ(Files::tree(home.db()), (std::set<std::string>{"Demo.db", "Demo.ini"}));
        // The name ../evil joined to db would point one level up, so that level is checked too.
        EXPECT_FALSE(fs::exists(home.root() / "evil.db"));
        ASSERT_EQ(prompter.shown().size(), 1u);
        EXPECT_EQ(prompter.shown()[0].icon, MessageIcon::Warning);
        EXPECT_EQ(prompter.shown()[0].text, FiscalCode::problem(cui));
    }
}

TEST_F(StartUpTest, EditorCurrencyIsOneOfTheThree) {
    struct Case {
        const char* stored;
        const char* after;
    };
    // Only the three exact spellings are kept; empty, unknown or differently cased text becomes
    // "RON (Leu)".
    const Case cases[] = {{"USD", "USD"},    {"EURO", "EURO"},     {"RON (Leu)", "RON (Leu)"},
                          {"", "RON (Leu)"}, {"xyz", "RON (Leu)"}, {"usd", "RON (Leu)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh db folder for each case, so one case's company does not carry into the next.
        fs::remove_all(home.db());
        const auto chosen = makeCompany("RO1", {{"Main", "FacturaIn", c.stored}});

        EXPECT_EQ(startUp.openCompany(chosen), CompanyConnection::Result::Opened);

        EXPECT_EQ(setting("RO1", "Main", "FacturaIn"), c.after);
    }
}

TEST_F(StartUpTest, NetworkSwitchesAreClearedUnlessAdvancedModeIsOn) {
    struct Case {
        const char* avansat;
        bool cleared;
    };
    for (const Case c : {Case{"", true}, Case{"0", true}, Case{"2", true}, Case{"1", false}}) {
        SCOPED_TRACE(c.avansat);
        fs::remove_all(home.db());
        const auto chosen = makeCompany("RO1", {{"DbConnect", "Avansat", c.avansat},
                                                {"DbConnect", "Mod", ""},
                                                {"DbConnect", "NetworkPath", "/srv/share"}});
        // Mod=Retea is set only where advanced mode is off, so those cases show it gets cleared;
        // with Avansat=1 it would send the open to the network path instead.
        if (c.cleared) IniFile::INIwrite(chosen.settingsFile, "DbConnect", "Mod", "Retea");

        EXPECT_EQ(startUp.openCompany(chosen), CompanyConnection::Result::Opened);

        // Mod ends empty in every case, and NetworkPath survives only when Avansat is exactly 1.
        EXPECT_EQ(setting("RO1", "DbConnect", "Mod"), "");
        EXPECT_EQ(setting("RO1", "DbConnect", "NetworkPath"), c.cleared ? "" : "/srv/share");
        EXPECT_TRUE(startUp.connection().isOpen());
    }
}

TEST_F(StartUpTest, MissingNetworkDatabaseStopsTheStart) {
    const fs::path emptyShare = dir.path() / "retea";
    fs::create_directories(emptyShare);
    // Advanced mode points at an existing but empty folder, so the network database is not found.
    const auto chosen = makeCompany("RO1", {{"DbConnect", "Avansat", "1"},
                                            {"DbConnect", "Mod", "Retea"},
                                            {"DbConnect", "NetworkPath", emptyShare.c_str()}});

    EXPECT_EQ(startUp.openCompany(chosen), CompanyConnection::Result::NetworkMissing);

    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].title, "Retea intrerupta");
    // Mod is reset even though the start stopped, so the next start opens locally instead of
    // failing again.
    EXPECT_EQ(setting("RO1", "DbConnect", "Mod"), "");
    // The rest of the sequence did not run.
    EXPECT_EQ(Files::read(chosen.settingsFile).find("FacturaIn"), std::string::npos);
}

TEST_F(StartUpTest, NetworkResetOfAHandEditedFileLetsTheNextStartGoOn) {
    const fs::path emptyShare = dir.path() / "retea";
    fs::create_directories(emptyShare);
    const auto chosen = makeCompany("RO1", {});
    // Written by hand with LF line ends and a blank line between sections; the reset must still
    // find and clear both keys.
    Files::write(chosen.settingsFile,
                 "[Main]\nFurnizorNume=Alfa\n\n[DbConnect]\nAvansat=1\nMod=Retea\n"
                 "NetworkPath=" +
                     emptyShare.string() + "\n");

    ASSERT_EQ(startUp.openCompany(chosen), CompanyConnection::Result::NetworkMissing);
    prompter.clear();

    // The second start finds Mod cleared and opens the local database without a message.
    EXPECT_EQ(startUp.openCompany(chosen), CompanyConnection::Result::Opened);
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(setting("RO1", "DbConnect", "Mod"), "");
    EXPECT_EQ(setting("RO1", "DbConnect", "NetworkPath"), "");
}

TEST_F(StartUpTest, MissingDatabaseStillFixesTheSettings) {
    fs::create_directories(home.db());
    IniFile::INIwrite(home.companySettings("RO1"), "Main", "FacturaIn", "xyz");

    // No database file exists, so the open fails, but FacturaIn has already been put right by
    // then.
    EXPECT_EQ(startUp.openCompany(company("RO1")), CompanyConnection::Result::Failed);

    EXPECT_EQ(setting("RO1", "Main", "FacturaIn"), "RON (Leu)");
    EXPECT_FALSE(startUp.connection().isOpen());
}

// Every start used to clear the network keys by writing them: the file was rewritten twice per
// start, and a file in order is now left as it is.
TEST_F(StartUpTest, AStartFindingItsSettingsInOrderWritesNothing) {
    const auto chosen = makeCompany("RO1", {{"Main", "FurnizorNume", "Alfa"}});
    ASSERT_EQ(startUp.openCompany(chosen), CompanyConnection::Result::Opened);
    // The first start adds the editor's currency, and only that.
    EXPECT_EQ(Files::read(chosen.settingsFile),
              "[Main]\r\nFacturaIn=RON (Leu)\r\nFurnizorNume=Alfa\r\n");
    const fs::path probe = dir.path() / "probe";
    // A hard link shares the file's identity. If the next start replaced the settings file,
    // settingsFile and probe would no longer be the same file.
    fs::create_hard_link(chosen.settingsFile, probe);

    // A second StartUp on the same home acts as a new program start.
    StartUp next{home, share, ProgramSettings(home.configIni()), prompter, clock};
    next.prepareFolders();
    ASSERT_EQ(next.openCompany(chosen), CompanyConnection::Result::Opened);

    EXPECT_TRUE(fs::equivalent(chosen.settingsFile, probe));
    EXPECT_EQ(Files::tree(home.db()),
              (std::set<std::string>{"Demo.db", "Demo.ini", "RO1.db", "RO1.ini"}));
}

TEST_F(StartUpTest, TemporariesOfKilledWritersAreRemovedAtStart) {
    startUp.prepareFolders();
    // Dotted names with a random suffix, in the home root and in db, as writers killed mid-write
    // leave them.
    const fs::path leftovers[] = {home.root() / ".config.ini.q7Rt2a",
                                  home.root() / ".Stashwell.ini.00aBcD",
                                  home.db() / ".RO1.ini.Xy12Zw"};
    for (const fs::path& file : leftovers) Files::write(file, "[Main]\r\nFurnizorNume=Alfa\r\n");
    // A real RO1.ini with the same content must survive; only the dotted temporaries go.
    Files::write(home.db() / "RO1.ini", "[Main]\r\nFurnizorNume=Alfa\r\n");

    startUp.prepareFolders();

    for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_EQ(Files::tree(home.db()), (std::set<std::string>{"Demo.db", "Demo.ini", "RO1.ini"}));
}

// A company file that holds no company is not opened as an empty one: the start stops after
// the message, and neither the file nor the company's settings are written.
TEST_F(StartUpTest, AFileHoldingNoCompanyStopsTheStart) {
    const auto chosen = makeCompany("RO1", {{"Main", "FurnizorNume", "Alfa"}});
    // An empty file at the database path holds no company.
    Files::write(chosen.localDatabasePath, "");
    const std::string settings = Files::read(chosen.settingsFile);

    EXPECT_EQ(startUp.openCompany(chosen), CompanyConnection::Result::Refused);

    EXPECT_FALSE(startUp.connection().isOpen());
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(Files::read(chosen.localDatabasePath), "");
    EXPECT_EQ(Files::read(chosen.settingsFile), settings);
}

TEST_F(StartUpTest, Ascii85IsOffOnlyForZero) {
    struct Case {
        const char* value;
        bool encode;
    };
    // Only the exact text "0" turns ASCII85 off; empty, "1" and "00" all leave it on.
    for (const Case c : {Case{"0", false}, Case{"", true}, Case{"1", true}, Case{"00", true}}) {
        SCOPED_TRACE(c.value);
        fs::remove_all(home.db());
        const auto chosen = makeCompany("RO1", {{"Main", "ASCII85", c.value}});
        // The result is not checked; only encodeAscii85 after opening matters here.
        startUp.openCompany(chosen);
        EXPECT_EQ(startUp.encodeAscii85(), c.encode);
    }
}

TEST_F(StartUpTest, RestToPayIsRecomputedOnOpening) {
    const auto chosen = makeCompany("RO1", {});
    {
        Database db = Database::open(chosen.localDatabasePath, kPassword);
        // One invoice of 100 with a receipt of 40 allocated to it, yet RestDePlata still says 100;
        // opening must recompute it as 100 - 40 = 60.
        db.execute(
            "INSERT INTO tblDocumente (ID, TipDocument, SerieDocument, NumarDocument, "
            "TotalValoareValuta_Ron, RestDePlata) VALUES (1, 'Factura', 'FCT', '1', '100', '100')");
        db.execute(
            "INSERT INTO tblIncasari (ID, ValoareIncasare, Date_Factura, Anulat) "
            "VALUES (1, '40', 'FCT1 / 01.02.2024, ', 0)");
        db.execute(
            "INSERT INTO tblIncasaridefalcate (IDFactura, IDIncasare, ValoareIncasare, Anulat) "
            "VALUES ('1', '1', '40', 0)");
    }

    ASSERT_EQ(startUp.openCompany(chosen), CompanyConnection::Result::Opened);

    auto rest = startUp.connection().db().prepare("SELECT RestDePlata FROM tblDocumente");
    ASSERT_TRUE(rest.step());
    EXPECT_EQ(rest.text(0), "60");
}

// Opening recomputes only what another writer may have left wrong: a rest the program's own
// connection wrote stays as written (so the opening did no recomputation), one written by
// another program is repaired, and after that the file is trusted again.
TEST_F(StartUpTest, RestToPayIsRecomputedOnlyAfterAnotherWriter) {
    const auto chosen = makeCompany("RO1", {});
    {
        Database db = Database::open(chosen.localDatabasePath, kPassword);
        db.execute(
            "INSERT INTO tblDocumente (ID, TipDocument, SerieDocument, NumarDocument, "
            "TotalValoareValuta_Ron, RestDePlata) VALUES (1, 'Factura', 'FCT', '1', '100', '100')");
    }
    ASSERT_EQ(startUp.openCompany(chosen), CompanyConnection::Result::Opened);
    const auto rest = [this] {
        auto query = startUp.connection().db().prepare("SELECT RestDePlata FROM tblDocumente");
        return query.step() ? query.text(0) : "(none)";
    };
    // A write of 7 through StartUp's own connection is kept. The same write from a separate
    // connection is repaired back to 100, since no receipts exist. After that repair, a write of 7
    // is kept again.
    struct Step {
        const char* what;
        bool program;
        const char* after;
    } const steps[] = {
        {"the program's own write", true, "7"},
        {"another program's write", false, "100"},
        {"the program's own write after a repair", true, "7"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.program) {
            startUp.connection().db().execute("UPDATE tblDocumente SET RestDePlata = '7'");
        } else {
            // A second connection on the same file, which StartUp did not open.
            Database other = Database::open(chosen.localDatabasePath, kPassword);
            other.execute("UPDATE tblDocumente SET RestDePlata = '7'");
        }
        ASSERT_EQ(startUp.openCompany(chosen), CompanyConnection::Result::Opened);
        EXPECT_EQ(rest(), step.after);
    }
}

TEST_F(StartUpTest, ConnectionBeforeOpeningIsAProgrammingError) {
    // Before any openCompany there is no connection to return, so the call throws.
    EXPECT_THROW(startUp.connection(), std::logic_error);
}

TEST_F(StartUpTest, VersionAndFooter) {
    fs::create_directories(home.root());
    // Written after the fixture built StartUp and its ProgramSettings, yet the footer shows it, so
    // the value is read no earlier than footerText.
    IniFile::INIwrite(home.configIni(), ProgramSettings::kSection, "MakerWebSite",
                      "www.exemplu.ro");
    EXPECT_EQ(StartUp::versionCaption(), "[6.0.37]");
    EXPECT_EQ(startUp.footerText(),
              "Generat cu programul de facturare Quorint  v.6.0.37   -   www.exemplu.ro");
}

}  // namespace
}  // namespace quorint::test
