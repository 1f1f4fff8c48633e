/*
 * Tests VatRatesModel, an editor over tblCoteTVA that merges a built-in list of rates with the
 * stored ones, keeps changes in memory and writes them back only through write. The listed helper
 * flattens each row to "name value mark" so that whole lists can be compared as strings. Each test
 * builds a new company database, whose table starts with the built-in rates, and open() creates
 * the model and loads it with Populeaza.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/series/VatRatesModel.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

// Name, value and mark of each listed rate, in list order.
std::vector<std::string> listed(const VatRatesModel& model) {
    std::vector<std::string> rows;
    // A null or empty mark leaves a trailing space, so the stored ('Zero', 0, NULL) lists as "Zero
    // 0 ".
    for (const VatRateRow& row : model.rows()) {
        rows.push_back(row.DenumireCotaTVA + " " + std::to_string(row.ValoareCotaTVA) + " " +
                       row.CotaTVADefault);
    }
    return rows;
}

// The built-in rates in the order the model lists them, each marked "x". A new company's table
// holds exactly these, which is why stored().size() equals this list's size.
const std::vector<std::string> kBuiltInList{
    "Normala 21 x", "Normala 24 x", "Normala 20 x", "Normala 19 x",  "Redusa 11 x",
    "Redusa 9 x",   "SDD 0 x",      "SFDD 0 x",     "T.Inversa 0 x", "TVA inclus 0 x"};

class VatRatesModelTest : public ::testing::Test {
  protected:
    VatRatesModelTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
    }

    VatRatesModel& open() {
        model_.emplace(*db_, prompter_);
        model_->Populeaza();
        return *model_;
    }

    std::vector<Rows::Row> stored() {
        return Rows::select(*db_,
                            "SELECT DenumireCotaTVA, ValoareCotaTVA, CotaTVADefault "
                            "FROM tblCoteTVA ORDER BY ID");
    }

    TempDir dir_;
    std::optional<Database> db_;
    ScriptedPrompter prompter_;
    std::optional<VatRatesModel> model_;
};

TEST_F(VatRatesModelTest, TheBuiltInRatesComeFirstInNameOrderAndStoredOnesShowOnce) {
    // The stored rows include a built-in name with a built-in value, a lower-case copy of a
    // built-in name, a name of their own and a null mark.
    db_->executeScript(
        "DELETE FROM tblCoteTVA; INSERT INTO tblCoteTVA (DenumireCotaTVA, ValoareCotaTVA, "
        "CotaTVADefault) VALUES ('Normala', 19, 'x'), ('Alimente', 5, ''), ('normala', 21, ''), "
        "('Zero', 0, NULL)");
    // "Normala 19" and "normala 21" match built-in rates, case ignored, and are not listed again.
    // The other two are placed by name around the built-in block: "Alimente" before it and "Zero"
    // after it.
    std::vector<std::string> expected{"Alimente 5 "};
    expected.insert(expected.end(), kBuiltInList.begin(), kBuiltInList.end());
    expected.emplace_back("Zero 0 ");
    EXPECT_EQ(listed(open()), expected);
}

TEST_F(VatRatesModelTest, AddingChecksBothFieldsAndPlacesTheRateByName) {
    VatRatesModel& model = open();
    // Adauga with no name focuses the name field; with a name but no value it focuses the value
    // field. Each case shows its own message.
    EXPECT_EQ(model.Adauga().focus, VatRatesModel::Focus::Denumire);
    model.setDenumire("Carti");
    EXPECT_EQ(model.Adauga().focus, VatRatesModel::Focus::Valoare);
    EXPECT_EQ(prompter_.messages(), (std::vector<std::string>{"Completati denumirea cotei TVA !",
                                                              "Completati valoarea cotei TVA !"}));
    // The value field keeps only digits, so "5%a7" becomes "57".
    model.setValoare("5%a7");
    EXPECT_EQ(model.valoare(), "57");
    model.setValoare("5");
    ASSERT_TRUE(model.Adauga().done);
    // "Carti" sorts before every built-in name, so it lands first, and the name field is cleared
    // after adding.
    EXPECT_EQ(listed(model).front(), "Carti 5 ");
    EXPECT_TRUE(model.denumire().empty());
    // Nothing reaches the file before the window closes.
    EXPECT_EQ(stored().size(), kBuiltInList.size());
}

TEST_F(VatRatesModelTest, BuiltInRatesAreNeverDeleted) {
    VatRatesModel& model = open();
    model.setDenumire("Carti");
    model.setValoare("5");
    ASSERT_TRUE(model.Adauga().done);
    // Index 1 is the first built-in rate, just after "Carti" at index 0.
    EXPECT_FALSE(model.deletable(1));
    EXPECT_TRUE(model.deletable(0));

    prompter_.answerYes();
    // Deleting a built-in rate fails with its own message.
    EXPECT_FALSE(model.Sterge(1));
    EXPECT_EQ(prompter_.messages(),
              std::vector<std::string>{"Nu puteti sterge cotele TVA default !"});
    prompter_.answerNo();
    // For an added rate the user is asked: no keeps it, yes removes it, and the list is back to
    // just the built-in rates.
    EXPECT_FALSE(model.Sterge(0));
    prompter_.answerYes();
    EXPECT_TRUE(model.Sterge(0));
    EXPECT_EQ(listed(model), kBuiltInList);
}

TEST_F(VatRatesModelTest, ClosingRewritesTheTableAndTheNextLoadingShowsEachRateOnce) {
    // The table is emptied first to show that write stores the built-in rates as well, not only
    // the added one.
    db_->executeScript("DELETE FROM tblCoteTVA");
    VatRatesModel& model = open();
    model.setDenumire("Carti");
    model.setValoare("5");
    ASSERT_TRUE(model.Adauga().done);
    ASSERT_TRUE(model.write());
    // Expected rows are "Carti" followed by each built-in entry split at its last two spaces.
    // "T.Inversa 0 x" becomes "T.Inversa", "0", "x", and "TVA inclus 0 x" keeps the space in its
    // name.
    std::vector<Rows::Row> expected{{"Carti", "5", ""}};
    for (const std::string& row : kBuiltInList) {
        const auto second = row.rfind(' ');
        const auto first = row.rfind(' ', second - 1);
        expected.push_back({row.substr(0, first), row.substr(first + 1, second - first - 1),
                            row.substr(second + 1)});
    }
    EXPECT_EQ(stored(), expected);
    // After reloading, the stored built-in rows merge with the built-in list, so no rate appears
    // twice.
    model.Populeaza();
    EXPECT_EQ(listed(model).size(), expected.size());
}

TEST_F(VatRatesModelTest, AFailedRewriteLeavesTheRatesTheEditorHad) {
    const auto before = stored();
    // The trigger makes the insert of the built-in "TVA inclus" fail partway through the rewrite.
    db_->executeScript(
        "CREATE TRIGGER refuse BEFORE INSERT ON tblCoteTVA WHEN NEW.DenumireCotaTVA = 'TVA "
        "inclus' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    VatRatesModel& model = open();
    model.setDenumire("Carti");
    model.setValoare("5");
    ASSERT_TRUE(model.Adauga().done);
    // write reports the failure, and the table still holds the rows it had before the editor
    // opened.
    EXPECT_FALSE(model.write());
    EXPECT_EQ(stored(), before);
}

}  // namespace
}  // namespace quorint::test
