/*
 * Tests CompanyCreateModel::Adauga, which takes a company name and fiscal code and either refuses
 * them with one prompt and a field to focus, or writes a settings file and a password-protected
 * database under home.db(). The fixture writes a config.ini holding DatabasePassword and creates
 * the db folder, and the model is built from that home and config path. The checks run in this
 * order: name before code, then unsafe codes, then a settings file already on disk under any
 * letter case, then a leftover database. Each refusal must leave the whole temporary tree exactly
 * as it found it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Files.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/foundation/registry/CompanyCreateModel.h"
#include "core/foundation/registry/FiscalCode.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using Focus = CompanyCreateModel::Focus;

// The database must open with this password and must not open with the program default, so the
// model takes the password from config.ini rather than from a constant.
constexpr const char* kPassword = "parola-de-test";

class CompanyCreateModelTest : public ::testing::Test {
  protected:
    // The body runs after every member, model included, has been constructed, so config.ini and
    // the db folder appear on disk only after ProgramSettings was built from that path.
    CompanyCreateModelTest() {
        Files::write(home.configIni(),
                     std::string("[Quorint]\r\nDatabasePassword=") + kPassword + "\r\n");
        fs::create_directories(home.db());
    }

    // The ASSERT ends only this helper, not the calling test, when the prompt count is not one;
    // the remaining fields are checked only when exactly one prompt was shown.
    void expectOneMessage(MessageIcon icon, const std::string& text) {
        ASSERT_EQ(prompter.shown().size(), 1u);
        EXPECT_EQ(prompter.shown()[0].icon, icon);
        EXPECT_EQ(prompter.shown()[0].text, text);
        EXPECT_EQ(prompter.shown()[0].title, "Quorint");
        EXPECT_FALSE(prompter.shown()[0].question);
    }

    // Members initialize in declaration order, and model takes home and prompter, so these three
    // must stay declared above it.
    TempDir dir;
    HomeFolder home{dir.path() / "home"};
    ScriptedPrompter prompter;
    CompanyCreateModel model{home, ProgramSettings(home.configIni()), prompter};
};

// The name is checked first, so an empty code goes unreported while the name is blank or
// whitespace only, and no case may leave a file in the db folder.
TEST_F(CompanyCreateModelTest, EmptyFieldsAreCheckedNameFirst) {
    struct Case {
        const char* name;
        const char* cui;
        const char* message;
        Focus focus;
    };
    const Case cases[] = {
        {"", "", "Introduceti denumirea firmei !", Focus::Name},
        {"", "123", "Introduceti denumirea firmei !", Focus::Name},
        {"Alfa", "", "Cod fiscal (CUI) al firmei !", Focus::FiscalCode},
        {"   ", "123", "Introduceti denumirea firmei !", Focus::Name},
        {" \t ", "123", "Introduceti denumirea firmei !", Focus::Name},
        {"\xC2\xA0", "123", "Introduceti denumirea firmei !", Focus::Name},
        {"Alfa", "  ", "Cod fiscal (CUI) al firmei !", Focus::FiscalCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Without clearing, the prompt from the previous case would make the count two.
        prompter.clear();
        const auto outcome = model.Adauga(c.name, c.cui);
        EXPECT_FALSE(outcome.created);
        EXPECT_EQ(outcome.focus, c.focus);
        expectOneMessage(MessageIcon::Information, c.message);
        EXPECT_TRUE(fs::is_empty(home.db()));
    }
}

TEST_F(CompanyCreateModelTest, ExistingSettingsFileRefusesTheCodeEvenWithoutDatabase) {
    // Only the settings file exists, with no database beside it, and that alone blocks the code.
    Files::write(home.companySettings("123"), "[Main]\r\nFurnizorNume=Vechi\r\n");

    const auto outcome = model.Adauga("Alfa", "123");

    EXPECT_FALSE(outcome.created);
    expectOneMessage(MessageIcon::Information, "Acest CUI exista deja !");
    EXPECT_FALSE(fs::exists(home.companyDatabase("123")));
    // The existing settings file keeps its old supplier name byte for byte.
    EXPECT_EQ(Files::read(home.companySettings("123")), "[Main]\r\nFurnizorNume=Vechi\r\n");
}

// On the file systems the company files travel to, "ro123.ini" and "RO123.ini" are one file.
TEST_F(CompanyCreateModelTest, ASettingsFileUnderAnotherCaseRefusesTheCode) {
    const struct {
        const char* onDisk;
        const char* typed;
    } cases[] = {{"RO12345678", "ro12345678"}, {"ro123", "RO123"}, {"Ro123", "rO123"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The folder is emptied each round, so the previous case's file cannot be what blocks this
        // one.
        fs::remove_all(home.db());
        prompter.clear();
        Files::write(home.companySettings(c.onDisk), "[Main]\r\nFurnizorNume=Vechi\r\n");
        const auto before = Files::tree(dir.path());

        const auto outcome = model.Adauga("Beta", c.typed);

        EXPECT_FALSE(outcome.created);
        expectOneMessage(MessageIcon::Information, "Acest CUI exista deja !");
        // The whole tree is compared, so even an extra empty file or folder fails the case.
        EXPECT_EQ(Files::tree(dir.path()), before);
    }
}

TEST_F(CompanyCreateModelTest, UnsafeFiscalCodesCreateNothing) {
    // "../config" names <home>/config.ini, which the fixture wrote: it is refused as unsafe,
    // not as taken.
    const auto before = Files::tree(dir.path());
    // The expected text is whatever FiscalCode::problem returns for the code, which ties the
    // model's warning to that function rather than to fixed wording.
    for (const char* cui : {"../x", "a/b", "a\\b", "x\ny", "con", "CON.txt", " 12", "12.", ":",
                            "Demo", "../config"}) {
        SCOPED_TRACE(cui);
        prompter.clear();
        const auto outcome = model.Adauga("Alfa", cui);
        EXPECT_FALSE(outcome.created);
        EXPECT_EQ(outcome.focus, Focus::FiscalCode);
        expectOneMessage(MessageIcon::Warning, FiscalCode::problem(cui));
        // A refused code must not even create the db folder contents or anything elsewhere in the
        // temporary directory.
        EXPECT_EQ(Files::tree(dir.path()), before);
    }
}

TEST_F(CompanyCreateModelTest, CreatesTheSettingsFileAndTheDatabase) {
    // With "RO123", the paths come out as home.db()/RO123.db and home.db()/RO123.ini, with the
    // code kept exactly as typed.
    const auto outcome = model.Adauga("Alfa & Beta SRL", "RO123");

    ASSERT_TRUE(outcome.created);
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(outcome.company.cui, "RO123");
    EXPECT_EQ(outcome.company.databaseFileName, "RO123.db");
    EXPECT_EQ(outcome.company.localDatabasePath, home.db() / "RO123.db");
    EXPECT_EQ(outcome.company.settingsFile, home.db() / "RO123.ini");
    EXPECT_EQ(Files::read(home.companySettings("RO123")),
              "[Main]\r\nFurnizorNume=Alfa & Beta SRL\r\n");

    // The database opens only with the password from config.ini, and it must already hold the
    // supplier row and the settings row.
    Database db = Database::open(home.companyDatabase("RO123"), kPassword);
    auto supplier = db.prepare("SELECT FurnizorNume, FurnizorCodFiscal FROM tblDateFurnizor");
    ASSERT_TRUE(supplier.step());
    EXPECT_EQ(supplier.text(0), "Alfa & Beta SRL");
    EXPECT_EQ(supplier.text(1), "RO123");
    // Amounts print with two decimals from the first document on.
    auto patterns =
        db.prepare("SELECT FormatareZecimale_Valori, FormatareZecimale_Cantitate FROM tblSetari");
    ASSERT_TRUE(patterns.step());
    EXPECT_EQ(patterns.text(0), "0.00");
    EXPECT_EQ(patterns.text(1), "0.00");

    // Opening with the default password must throw, so the database was not left under that key.
    EXPECT_THROW(
        Database::open(home.companyDatabase("RO123"), ProgramSettings::kDefaultDatabasePassword),
        DatabaseError);
}

// A database without its settings file may be a company the user is restoring by hand: it is
// neither overwritten nor moved, and the refusal says what to do with it.
TEST_F(CompanyCreateModelTest, LeftoverDatabaseIsNamedInTheRefusalAndKeptAsItIs) {
    // The second round stores the file in lower case while the code is typed as "RO123", and the
    // message must name the file as it is on disk.
    for (const char* onDisk : {"RO123", "ro123"}) {
        SCOPED_TRACE(onDisk);
        fs::remove_all(home.db());
        prompter.clear();
        Files::write(home.companyDatabase(onDisk), "someone's data");
        const auto before = Files::tree(dir.path());

        const auto outcome = model.Adauga("Alfa", "RO123");

        EXPECT_FALSE(outcome.created);
        expectOneMessage(
            MessageIcon::Error,
            "Firma nu a putut fi creata !\r\n\r\nExista deja baza de date \"" +
                std::string(onDisk) + ".db\" fara fisierul ei de setari, in dosarul \"" +
                home.db().string() +
                "\".\r\nDaca este baza de date a acestei firme, puneti langa ea fisierul de setari "
                "\"" +
                onDisk +
                ".ini\" (de exemplu dintr-o copie de siguranta) si firma va aparea in lista. "
                "Altfel mutati baza de date in alt dosar si adaugati din nou firma.");
        EXPECT_EQ(Files::tree(dir.path()), before);
        // The stranger file keeps its contents, so the model neither overwrote nor moved it.
        EXPECT_EQ(Files::read(home.companyDatabase(onDisk)), "someone's data");
    }
}

TEST_F(CompanyCreateModelTest, CreatesTheRegistryFolderWhenMissing) {
    // The whole db folder is removed first, so Adauga must create the folder before writing into
    // it.
    fs::remove_all(home.db());

    EXPECT_TRUE(model.Adauga("Alfa", "RO9").created);
    EXPECT_TRUE(fs::exists(home.companyDatabase("RO9")));
}

}  // namespace
}  // namespace quorint::test
