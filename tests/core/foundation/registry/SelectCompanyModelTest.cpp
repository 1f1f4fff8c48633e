/*
 * Tests SelectCompanyModel over a temporary home folder, where a company exists as a settings file
 * and a database file named by its CUI under home.db(). Load or RefreshList fills model.rows(),
 * and Deschide, popupMenu and Sterge then act on an index into those rows. Row 0 is always the
 * demo company and the last row the add row. ScriptedPrompter records every message the model
 * shows and hands out the yes/no answers queued on it beforehand. FixedClock fixes the moment, so
 * the stamp in the names of deleted files is known in advance.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Files.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/IniFile.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using MenuEntry = SelectCompanyModel::MenuEntry;

// The two questions Sterge must ask, in this order, compared character for character, including
// the CRLF pairs in the second.
constexpr const char* kQuestionDelete = "STERGETI ACEASTA FIRMA ?";
constexpr const char* kQuestionContinue =
    "SE VOR STERGE TOATE DOCUMENTELE EMISE, NOMENCLATOARELE DE PRODUSE SI CLIENTI CE TIN DE "
    "ACEASTA FIRMA. \r\n\r\nCONTINUATI ?";

class SelectCompanyModelTest : public ::testing::Test {
  protected:
    // The db folder exists before every test so addCompany can write into it; the test for a
    // missing registry deletes it on purpose.
    SelectCompanyModelTest() { fs::create_directories(home.db()); }

    // The company name goes under Main/FurnizorNume in the settings file; the database content
    // only records which CUI it was written for, so a moved file can be recognized afterwards.
    void addCompany(const std::string& cui, const std::string& name) {
        IniFile::INIwrite(home.companySettings(cui), "Main", "FurnizorNume", name);
        Files::write(home.companyDatabase(cui), "database of " + cui);
    }

    // The three shown columns of a row, compared as a whole through the defaulted ==.
    struct Listed {
        std::string number, name, cui;
        bool operator==(const Listed&) const = default;
    };
    std::vector<Listed> listed() const {
        std::vector<Listed> out;
        for (const auto& row : model.rows()) out.push_back({row.number, row.name, row.cui});
        return out;
    }

    // Returns -1 when no row has that CUI, which the deletion tests use to check that a row is
    // gone.
    int rowOf(const std::string& cui) const {
        for (std::size_t i = 0; i < model.rows().size(); ++i) {
            if (model.rows()[i].cui == cui) return static_cast<int>(i);
        }
        return -1;
    }

    TempDir dir;
    HomeFolder home{dir.path()};
    ScriptedPrompter prompter;
    // 2024-03-05 14:07:09, which deletion stamps as 050324140709: day 05, month 03, year 24, then
    // 14, 07 and 09.
    FixedClock clock{2024, 3, 5, 14, 7, 9};
    // Declared last, because members are built in declaration order and the model takes home,
    // prompter and clock when it is constructed.
    SelectCompanyModel model{home, prompter, clock};
};

TEST_F(SelectCompanyModelTest, ListsCompaniesSortedByNameBetweenTheFixedRows) {
    addCompany("333", "beta SRL");
    addCompany("111", "Gama SA");
    addCompany("222", "Alfa SRL");
    Files::write(home.db() / "444.ini", "[Altceva]\r\nX=1\r\n");
    Files::write(home.db() / "Demo.ini", "[Main]\r\nFurnizorNume=Nu se citeste\r\n");
    Files::write(home.db() / "555.old.ini", "[Main]\r\nFurnizorNume=Copie\r\n");
    Files::write(home.db() / "notes.txt", "not a company");

    // Load returns false because the registry holds companies; true would mean the create dialog
    // is wanted.
    EXPECT_FALSE(model.Load());

    // 444.ini has no Main section but is still listed, with an empty name that sorts first. The
    // demo row shows a fixed name and never the one in Demo.ini. 555.old.ini is listed under CUI
    // 555. notes.txt is not listed. "beta SRL" falls between Alfa and Copie, so letter case does
    // not decide the order. Only company rows get numbers, 1 to 5.
    const std::vector<Listed> expected = {
        {"", "Firma demo", "Demo"},       {"1", "", "444"},      {"2", "Alfa SRL", "222"},
        {"3", "beta SRL", "333"},         {"4", "Copie", "555"}, {"5", "Gama SA", "111"},
        {"", " ... adauga firma ...", ""}};
    EXPECT_EQ(listed(), expected);
    EXPECT_TRUE(model.rows().front().isDemo);
    EXPECT_TRUE(model.rows().back().isAddRow);
    for (std::size_t i = 1; i + 1 < model.rows().size(); ++i) {
        EXPECT_FALSE(model.rows()[i].isDemo || model.rows()[i].isAddRow);
    }
}

TEST_F(SelectCompanyModelTest, NamesFollowTheRomanianAlphabet) {
    addCompany("1", "Zeta Prod");
    addCompany("2",
               "\xC8\x98"
               "antier Nord");  // Ș, comma below
    addCompany("3", "Sigma");
    addCompany("4",
               "\xC5\xA2"
               "ara");  // Ţ, cedilla
    addCompany("5", "tudor");
    addCompany("6", "Ana");
    addCompany("7",
               "\xC3\x8E"
               "mbr\xC4\x83"
               "c\xC4\x83minte");  // Îmbrăcăminte
    addCompany("8", "Ion");

    model.RefreshList();

    std::vector<std::string> cuis;
    for (const auto& row : model.rows()) cuis.push_back(row.cui);
    // Expected order: Î comes after I, Ș after S, and Ţ with a cedilla after T. Lowercase "tudor"
    // still sorts among the T names.
    EXPECT_EQ(cuis, (std::vector<std::string>{"Demo", "6", "8", "7", "3", "2", "5", "4", "1", ""}));
}

TEST_F(SelectCompanyModelTest, LoadDeletesDbIniFilesAndNothingElse) {
    addCompany("111", "Alfa");
    Files::write(home.db() / "111.db.ini", "[Main]\r\nFurnizorNume=Fantoma\r\n");
    Files::write(home.db() / "X.db.ini", "");

    // Every *.db.ini file is removed, even an empty one and even one whose CUI has real files; the
    // company's own .ini and .db stay.
    model.Load();

    EXPECT_FALSE(fs::exists(home.db() / "111.db.ini"));
    EXPECT_FALSE(fs::exists(home.db() / "X.db.ini"));
    EXPECT_TRUE(fs::exists(home.companySettings("111")));
    EXPECT_TRUE(fs::exists(home.companyDatabase("111")));
    const std::vector<Listed> expected = {
        {"", "Firma demo", "Demo"}, {"1", "Alfa", "111"}, {"", " ... adauga firma ...", ""}};
    EXPECT_EQ(listed(), expected);
}

// Listing alone (what a script asks for) removes nothing, and shows no row for the stray files
// that opening the window would remove.
TEST_F(SelectCompanyModelTest, RefreshingTheListRemovesNothing) {
    addCompany("111", "Alfa");
    Files::write(home.db() / "111.db.ini", "[Main]\r\nFurnizorNume=Fantoma\r\n");
    const auto before = Files::tree(home.db());

    model.RefreshList();

    EXPECT_EQ(Files::tree(home.db()), before);
    const std::vector<Listed> expected = {
        {"", "Firma demo", "Demo"}, {"1", "Alfa", "111"}, {"", " ... adauga firma ...", ""}};
    EXPECT_EQ(listed(), expected);
}

// Demo files alone count as an empty registry: Load returns true and lists only the demo row and
// the add row. A missing folder also returns true, and a single real company makes it false.
TEST_F(SelectCompanyModelTest, EmptyOrMissingRegistryAsksForTheCreateDialog) {
    Files::write(home.db() / "Demo.ini", "");
    Files::write(home.db() / "Demo.db", "");
    EXPECT_TRUE(model.Load());
    EXPECT_EQ(model.rows().size(), 2u);

    fs::remove_all(home.db());
    EXPECT_TRUE(model.Load());

    fs::create_directories(home.db());
    addCompany("111", "Alfa");
    EXPECT_FALSE(model.Load());
}

TEST_F(SelectCompanyModelTest, OpeningTheAddRowIsRefused) {
    model.Load();
    const int addRow = static_cast<int>(model.rows().size()) - 1;

    // The add row opens nothing: it shows one error message and leaves no company selected.
    EXPECT_FALSE(model.Deschide(addRow));

    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(prompter.shown()[0].text, "Selectati o firma din lista !");
    EXPECT_EQ(prompter.shown()[0].title, "Selectie firma");
    EXPECT_FALSE(model.boolCompanySelected());
}

TEST_F(SelectCompanyModelTest, OpeningACompanyChoosesItsFiles) {
    addCompany("RO123", "Alfa SRL");
    model.Load();

    // On success no message is shown, and every path of the chosen company is taken from home.db()
    // and the CUI.
    ASSERT_TRUE(model.Deschide(rowOf("RO123")));

    EXPECT_TRUE(model.boolCompanySelected());
    EXPECT_EQ(model.loadingCaption(), "Se incarca: Alfa SRL");
    const CurrentCompany company = model.currentCompany();
    EXPECT_EQ(company.cui, "RO123");
    EXPECT_EQ(company.databaseFileName, "RO123.db");
    EXPECT_EQ(company.localDatabasePath, home.db() / "RO123.db");
    EXPECT_EQ(company.settingsFile, home.db() / "RO123.ini");
    EXPECT_TRUE(prompter.shown().empty());

    ASSERT_TRUE(model.Deschide(0));
    EXPECT_EQ(model.currentCompany().databaseFileName, "Demo.db");
    EXPECT_EQ(model.loadingCaption(), "Se incarca: Firma demo");
}

TEST_F(SelectCompanyModelTest, PopupMenuDependsOnTheRow) {
    addCompany("111", "Alfa");
    model.Load();

    const std::vector<MenuEntry> company = {MenuEntry::Deschide, MenuEntry::Separator,
                                            MenuEntry::Sterge, MenuEntry::Separator,
                                            MenuEntry::AdaugaFirma};
    // The demo row is rows()[0] and the company is row 1. Row 2 is the add row, so 3 is past the
    // end, like -1, and gets no menu at all.
    EXPECT_EQ(model.popupMenu(1), company);
    const auto demo = model.popupMenu(0);
    EXPECT_EQ(demo.front(), MenuEntry::Deschide);
    EXPECT_EQ(demo.back(), MenuEntry::AdaugaFirma);
    // The demo row's menu has no Sterge entry, because the demo company cannot be deleted.
    EXPECT_EQ(std::count(demo.begin(), demo.end(), MenuEntry::Sterge), 0);
    EXPECT_EQ(model.popupMenu(2), std::vector<MenuEntry>{MenuEntry::AdaugaFirma});
    EXPECT_TRUE(model.popupMenu(3).empty());
    EXPECT_TRUE(model.popupMenu(-1).empty());
}

TEST_F(SelectCompanyModelTest, DeletingStopsUnlessBothAnswersAreYes) {
    struct Case {
        bool first, second;
    };
    // Each case queues two answers, and at least one of them is No. The test expects both
    // questions to be shown every time and both files to stay under their own names. addCompany
    // rewrites the same files on each pass.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
        prompter.clear();
        addCompany("111", "Alfa");
        model.Load();
        c.first ? prompter.answerYes() : prompter.answerNo();
        c.second ? prompter.answerYes() : prompter.answerNo();

        EXPECT_FALSE(model.Sterge(rowOf("111")));

        ASSERT_EQ(prompter.shown().size(), 2u);
        EXPECT_EQ(prompter.shown()[0].text, kQuestionDelete);
        EXPECT_EQ(prompter.shown()[1].text, kQuestionContinue);
        for (const auto& shown : prompter.shown()) {
            EXPECT_TRUE(shown.question);
            EXPECT_EQ(shown.icon, MessageIcon::Warning);
            EXPECT_EQ(shown.title, "Quorint");
        }
        EXPECT_EQ(Files::tree(home.db()), (std::set<std::string>{"111.db", "111.ini"}));
    }
}

TEST_F(SelectCompanyModelTest, DeletingMovesBothFilesAsideWithTheStamp) {
    addCompany("111", "Alfa");
    addCompany("222", "Beta");
    model.Load();
    // Queues two Yes answers, one for each question.
    prompter.answerYes(2);

    EXPECT_TRUE(model.Sterge(rowOf("111")));

    // Both files are renamed to CUI, kind and stamp, with no extension; the other company is
    // untouched.
    EXPECT_EQ(Files::tree(home.db()),
              (std::set<std::string>{"111_ini_050324140709", "111_db_050324140709", "222.db",
                                     "222.ini"}));
    EXPECT_EQ(Files::read(home.db() / "111_db_050324140709"), "database of 111");
    EXPECT_EQ(IniFile::INIread(home.db() / "111_ini_050324140709", "Main", "FurnizorNume"), "Alfa");
    EXPECT_EQ(rowOf("111"), -1);
    // Three rows remain: demo, 222 and the add row.
    EXPECT_EQ(model.rows().size(), 3u);
}

TEST_F(SelectCompanyModelTest, DeletingNeverOverwritesAnEarlierDeletion) {
    Files::write(home.db() / "111_ini_050324140709", "earlier settings");
    Files::write(home.db() / "111_db_050324140709", "earlier database");
    addCompany("111", "Alfa");
    model.Load();
    prompter.answerYes(2);

    // Both stamped names are already taken, so Sterge returns false; the earlier files keep their
    // content and the company keeps its files.
    EXPECT_FALSE(model.Sterge(rowOf("111")));

    EXPECT_EQ(Files::read(home.db() / "111_ini_050324140709"), "earlier settings");
    EXPECT_EQ(Files::read(home.db() / "111_db_050324140709"), "earlier database");
    EXPECT_TRUE(fs::exists(home.companySettings("111")));
    EXPECT_TRUE(fs::exists(home.companyDatabase("111")));
}

TEST_F(SelectCompanyModelTest, TheDemoCompanyCannotBeDeleted) {
    Files::write(home.db() / "Demo.ini", "demo settings");
    Files::write(home.db() / "Demo.db", "demo database");
    model.Load();

    EXPECT_FALSE(model.Sterge(0));

    // Any message shown here is not a question, so no confirmation is asked before the refusal.
    for (const auto& shown : prompter.shown()) EXPECT_FALSE(shown.question);
    EXPECT_EQ(Files::tree(home.db()), (std::set<std::string>{"Demo.db", "Demo.ini"}));
}

}  // namespace
}  // namespace quorint::test
