/*
 * Tests the settings tab model of a company, which loads its choices from the tblSetari row of the
 * company database and from the company's settings ini file, and writes each choice as soon as its
 * setter is called. The fixture creates the company database in a temporary folder. open() builds
 * a new model and runs Populeaza_setari, so calling it again shows what was stored. A
 * ScriptedPrompter supplies scripted paths and answers and records every message shown. Tests
 * cover decimal formats, the rate and colour options, backups, file-name parts, colour schemes,
 * network and server modes, and writes the disk refuses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "Files.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/pictures/BmpDecoder.h"
#include "core/configuration/pictures/BmpFile.h"
#include "core/configuration/settings/ProgramSettingsModel.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using Network = ProgramSettingsModel::Network;

class ProgramSettingsModelTest : public ::testing::Test {
  protected:
    // The schema is created with password "pw" before Database::open opens the file with the same
    // password.
    ProgramSettingsModelTest() {
        fs::create_directories(dir_.path() / "db");
        CompanySchema::Creaza_Baza_Date_Firma(database(), "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(database(), "pw"));
        // The settings file sits beside the database in db, while the pictures folder given to the
        // model is img, directly under the temporary folder.
        company_ = {.cui = "RO1",
                    .databaseFileName = "RO1.db",
                    .localDatabasePath = database(),
                    .settingsFile = dir_.path() / "db" / "RO1.ini"};
    }

    fs::path database() const { return dir_.path() / "db" / "RO1.db"; }

    // Emplacing replaces any earlier model, so a second open() reloads everything from the
    // database and the ini; tests then reach the new model through model_.
    ProgramSettingsModel& open() {
        model_.emplace(*db_, prompter_, decoder_, company_, dir_.path() / "img");
        model_->Populeaza_setari();
        return *model_;
    }

    std::string ini(const char* section, const char* key) {
        return IniFile::INIread(company_.settingsFile, section, key);
    }

    // The columns are listed in the order the expected rows use; flags read back as "-1" for on
    // and "0" for off, as the setter calls in EveryChoiceIsWrittenAtOnce show.
    std::vector<Rows::Row> settingsRow() {
        return Rows::select(*db_,
                            "SELECT FormatareZecimale_Valori, FormatareZecimale_Cantitate, "
                            "CheckLocalBackup, CheckEmailBackup, OptionCursValutarIeriAzi, "
                            "ProcentAdaugatLaCurs, OptionDoc2Color, OptionChit3Color "
                            "FROM tblSetari WHERE ID = 1");
    }

    TempDir dir_;
    // Optional because the database can only be opened once the constructor body has created it.
    std::optional<Database> db_;
    CurrentCompany company_;
    ScriptedPrompter prompter_;
    BmpDecoder decoder_;
    // Optional so that each open() can build the model anew.
    std::optional<ProgramSettingsModel> model_;
};

TEST_F(ProgramSettingsModelTest, ANewCompanyLoadsThePreselectionsAndSavesTodaysRate) {
    ProgramSettingsModel& model = open();
    // A new company has no rate choice stored yet, hence nullopt rather than false.
    EXPECT_EQ(model.values().OptionCursValutarIeriAzi, std::nullopt);
    EXPECT_EQ(model.values().OptionDoc2Color, false);
    EXPECT_EQ(model.values().CheckEmailBackup, false);
    EXPECT_EQ(ini("Backup", "AutoBackup"), "0");

    // Setting one decimal format saves the whole row: the other columns get what was loaded, and
    // the empty rate choice is written as -1, today's rate per the test name.
    ASSERT_TRUE(model.setZecimaleValori("0.000"));
    const std::vector<Rows::Row> expected{{"0.000", "0.00", "0", "0", "-1", "", "0", "0"}};
    EXPECT_EQ(settingsRow(), expected);
    // A quantity format with seven decimals is refused.
    EXPECT_FALSE(model.setZecimaleCantitati("0.0000000"));
}

TEST_F(ProgramSettingsModelTest, EveryChoiceIsWrittenAtOnce) {
    ProgramSettingsModel& model = open();
    ASSERT_TRUE(model.setZecimaleCantitati("0.0"));
    ASSERT_TRUE(model.setCursAzi(false));
    ASSERT_TRUE(model.setDoc2Negru(true));
    ASSERT_TRUE(model.setChit3Negru(true));
    ASSERT_TRUE(model.setLocalBackup(true));
    ASSERT_TRUE(model.setEmailBackup(true));
    // The letter is dropped from the typed percentage, so "-1.5x7" is stored as "-1.57".
    ASSERT_TRUE(model.setProcent("-1.5x7"));
    const std::vector<Rows::Row> expected{{"0.00", "0.0", "-1", "-1", "0", "-1.57", "-1", "-1"}};
    EXPECT_EQ(settingsRow(), expected);
    // Only two decimals are kept: "12.345" leaves "12.34" in the values.
    ASSERT_TRUE(model.setProcent("12.345"));
    EXPECT_EQ(model.values().ProcentAdaugatLaCurs, "12.34");

    // Reopening shows what the writes left: turning a backup on also made the ini's AutoBackup
    // "1", and the stored "0" reads back as false, not nullopt.
    open();
    EXPECT_EQ(ini("Backup", "AutoBackup"), "1");
    EXPECT_EQ(model_->values().OptionCursValutarIeriAzi, false);
}

TEST_F(ProgramSettingsModelTest, SaveFirstIsNormalisedAndFileNamePartsAreWrittenTogether) {
    // A non-standard "da" is taken as on and rewritten as "1" while loading.
    IniFile::INIwrite(company_.settingsFile, "Save", "SaveFirst", "da");
    ProgramSettingsModel& model = open();
    EXPECT_EQ(ini("Save", "SaveFirst"), "1");
    // The file-name frame is shown only while SaveFirst is on, as the toggle below shows.
    EXPECT_TRUE(model.fileNameFrameShown());
    model.setSaveFirst(false);
    EXPECT_EQ(ini("Save", "SaveFirst"), "0");
    EXPECT_FALSE(model.fileNameFrameShown());

    // Setting part 0 writes all three columns of the row together; part 1 refuses "Data" and keeps
    // "Tip document".
    ASSERT_TRUE(model.setFileNamePart(0, "Serie / nr. document"));
    EXPECT_FALSE(model.setFileNamePart(1, "Data"));
    EXPECT_EQ(
        Rows::select(*db_,
                     "SELECT CheckStringCombo1, CheckStringCombo2, CheckStringCombo3 "
                     "FROM tblStringNumeFisier"),
        (std::vector<Rows::Row>{{"Serie / nr. document", "Tip document", "Serie / nr. document"}}));
}

TEST_F(ProgramSettingsModelTest, SchemesStoreTheirNamesAndDropACustomPicture) {
    ProgramSettingsModel& model = open();
    const fs::path chosen = dir_.path() / "fundal.bmp";
    // A real 2-by-1 24-bit bitmap, so that the decoder can read the chosen picture.
    BmpFile::write24(chosen, Picture{.width = 2, .height = 1, .rgb = {1, 2, 3, 4, 5, 6}});
    prompter_.answerPath(chosen.string());
    ASSERT_TRUE(model.chooseCustomScheme());
    EXPECT_EQ(ini("MyQuorint", "Color"), "Custom");
    EXPECT_TRUE(fs::exists(model.customImage()));

    // Cancelling the path prompt changes nothing and keeps "Custom".
    prompter_.answerCancel();
    EXPECT_FALSE(model.chooseCustomScheme());
    EXPECT_EQ(ini("MyQuorint", "Color"), "Custom");

    // "Rosu" is accepted but stored as "Mocha", and the custom picture is deleted with the scheme
    // change.
    ASSERT_TRUE(model.chooseScheme("Rosu"));
    EXPECT_EQ(ini("MyQuorint", "Color"), "Mocha");
    EXPECT_FALSE(fs::exists(model.customImage()));
}

TEST_F(ProgramSettingsModelTest, TheNetworkModeChangesOnlyToAFolderHoldingTheCompany) {
    // The Avansat switch is what shows the network frame; WithoutTheAdvancedSwitchTheModeIsLocal
    // covers the other case.
    IniFile::INIwrite(company_.settingsFile, "DbConnect", "Avansat", "1");
    ProgramSettingsModel& model = open();
    EXPECT_TRUE(model.networkFrameShown());
    // Choosing local while already local changes nothing.
    EXPECT_EQ(model.selectLocal(), Network::Unchanged);

    // A folder without RO1.db is refused silently: no message is shown and no Mod key is written.
    const fs::path empty = dir_.path() / "share-empty";
    fs::create_directories(empty);
    prompter_.answerPath(empty.string());
    EXPECT_EQ(model.selectNetwork(), Network::Unchanged);
    EXPECT_FALSE(model.networkSelected());
    EXPECT_TRUE(prompter_.messages().empty());
    EXPECT_EQ(ini("DbConnect", "Mod"), "");

    const fs::path shared = dir_.path() / "share";
    fs::create_directories(shared);
    // With a copy of the company database in the folder, the choice is taken, both keys are
    // written and a restart is asked for under "Inchide Quorint".
    fs::copy_file(database(), shared / "RO1.db");
    prompter_.answerPath(shared.string());
    EXPECT_EQ(model.selectNetwork(), Network::Restart);
    EXPECT_EQ(ini("DbConnect", "Mod"), "Retea");
    EXPECT_EQ(ini("DbConnect", "NetworkPath"), shared.string());
    EXPECT_EQ(prompter_.shown().back().title, "Inchide Quorint");

    open();
    EXPECT_TRUE(model_->networkSelected());
    EXPECT_EQ(model_->networkPath(), shared.string());
    // Going back to local empties both DbConnect keys and asks for a restart again.
    EXPECT_EQ(model_->selectLocal(), Network::Restart);
    EXPECT_EQ(ini("DbConnect", "Mod"), "");
    EXPECT_EQ(ini("DbConnect", "NetworkPath"), "");
}

// A choice the disk refuses (here a full one) is told to the user and not taken: the tab goes
// on showing what the files hold, and a script learns that nothing was saved.
TEST_F(ProgramSettingsModelTest, AChoiceTheFilesRefuseIsToldAndNotTaken) {
    struct Case {
        const char* name;
        std::function<bool(ProgramSettingsModel&)> choose;
    };
    const Case cases[] = {
        {"save first", [](auto& model) { return model.setSaveFirst(false); }},
        {"scheme", [](auto& model) { return model.chooseScheme("Gri"); }},
        {"decimals", [](auto& model) { return model.setZecimaleValori("0.000"); }},
        {"file name part", [](auto& model) { return model.setFileNamePart(0, "Tip document"); }},
    };
    // Each case reopens the model and snapshots the ini text, the settings row and the scheme, so
    // that everything can be compared with them after the refused choice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSettingsModel& model = open();
        const std::string settings = Files::read(company_.settingsFile);
        const auto row = settingsRow();
        const std::string scheme = model.colorScheme();
        prompter_.clear();
        bool done = true;
        {
            // The zero size limit lasts only for the choice; the block ends it before the files
            // are read back.
            const FileSizeLimit fullDisk(0);
            done = c.choose(model);
        }
        EXPECT_FALSE(done);
        ASSERT_EQ(prompter_.shown().size(), 1u);
        EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Error);
        EXPECT_EQ(prompter_.shown()[0].title, "Eroare la salvare");
        // The model still shows the loaded values: SaveFirst on, "0.00" and "Nume firma".
        EXPECT_TRUE(model.saveFirst());
        EXPECT_EQ(model.colorScheme(), scheme);
        EXPECT_EQ(model.values().FormatareZecimale_Valori, "0.00");
        EXPECT_EQ(model.fileNameParts()[0], "Nume firma");
        EXPECT_EQ(Files::read(company_.settingsFile), settings);
        EXPECT_EQ(settingsRow(), row);
    }
}

// A company moved to a server leaves its file behind, and a folder may hold a copy of it: no
// local or network choice of the tab, nor saving its other settings, sends the company back to a
// file, with or without the advanced switch.
TEST_F(ProgramSettingsModelTest, ACompanyOnAServerStaysThereWhateverTheTabChooses) {
    // A server address with a user, a port and an sslmode, stored as the company's Server key.
    const std::string uri = "postgresql://ana@db.firma.ro:5432/firme?sslmode=verify-full";
    const fs::path shared = dir_.path() / "share";
    fs::create_directories(shared);
    fs::copy_file(database(), shared / "RO1.db");
    // Both switch values are tried, and the keys are rewritten in each round so that each round
    // starts as a server company.
    for (const char* avansat : {"1", "0"}) {
        SCOPED_TRACE(avansat);
        IniFile::INIwrite(company_.settingsFile, "DbConnect", "Avansat", avansat);
        IniFile::INIwrite(company_.settingsFile, "DbConnect", "Mod", "Server");
        IniFile::INIwrite(company_.settingsFile, "DbConnect", "Server", uri);
        ProgramSettingsModel& model = open();
        EXPECT_TRUE(model.networkFrameShown());
        EXPECT_TRUE(model.serverSelected());
        EXPECT_FALSE(model.networkSelected());
        // Other settings still save while the company is on a server.
        ASSERT_TRUE(model.setLocalBackup(true));
        ASSERT_TRUE(model.setZecimaleValori("0.000"));
        ASSERT_TRUE(model.setSaveFirst(false));
        prompter_.answerPath(shared.string());
        EXPECT_EQ(model.selectNetwork(), Network::Unchanged);
        // Browse, given the same folder, is refused as selectNetwork was.
        EXPECT_EQ(model.Browse(), Network::Unchanged);
        EXPECT_EQ(model.selectLocal(), Network::Unchanged);
        EXPECT_EQ(ini("DbConnect", "Mod"), "Server");
        EXPECT_EQ(ini("DbConnect", "Server"), uri);
        // Each choice told how to move the company back instead.
        ASSERT_EQ(prompter_.messages().size(), 3u);
        for (const std::string& message : prompter_.messages()) {
            EXPECT_NE(message.find("quorint-cli company move-to-file --cui RO1"),
                      std::string::npos);
        }
        // Reopening does not rewrite the server keys either.
        open();
        EXPECT_EQ(ini("DbConnect", "Mod"), "Server");
        EXPECT_EQ(ini("DbConnect", "Server"), uri);
        // Cleared so that the next round again counts exactly three messages.
        prompter_.clear();
    }
}

TEST_F(ProgramSettingsModelTest, ServerForACompanyInAFileTellsHowToMoveIt) {
    IniFile::INIwrite(company_.settingsFile, "DbConnect", "Avansat", "1");
    ProgramSettingsModel& model = open();
    EXPECT_FALSE(model.serverSelected());
    // The mode is left unchanged: one message points to the move-to-server command, and neither
    // DbConnect key is written.
    EXPECT_EQ(model.selectServer(), Network::Unchanged);
    ASSERT_EQ(prompter_.messages().size(), 1u);
    EXPECT_NE(prompter_.messages()[0].find("quorint-cli company move-to-server --cui RO1"),
              std::string::npos);
    EXPECT_EQ(ini("DbConnect", "Mod"), "");
    EXPECT_EQ(ini("DbConnect", "Server"), "");
}

TEST_F(ProgramSettingsModelTest, WithoutTheAdvancedSwitchTheModeIsLocal) {
    // Without the Avansat switch, a stored network mode is dropped on load and NetworkPath is
    // emptied in the file.
    IniFile::INIwrite(company_.settingsFile, "DbConnect", "Mod", "Retea");
    IniFile::INIwrite(company_.settingsFile, "DbConnect", "NetworkPath", "/mnt/x");
    ProgramSettingsModel& model = open();
    EXPECT_FALSE(model.networkFrameShown());
    EXPECT_FALSE(model.networkSelected());
    EXPECT_EQ(ini("DbConnect", "NetworkPath"), "");
}

}  // namespace
}  // namespace quorint::test
