/*
 * Checks the configuration window model against a freshly created company database. The fixture
 * creates the database, opens it, describes the company, then builds and loads the model. One test
 * walks the tabs and their titles; the other checks what closing writes and what it asks first.
 * The prompter is scripted, so each answer must be queued before the call that asks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/pictures/BmpDecoder.h"
#include "core/configuration/window/ConfigurationModel.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

using Tab = ConfigurationModel::Tab;
using Field = SupplierModel::Field;

// Members are built in declaration order and destroyed in reverse, so the temporary directory
// outlives the database and the database outlives the model.
class ConfigurationModelTest : public ::testing::Test {
  protected:
    ConfigurationModelTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
        company_ = {.cui = "RO1",
                    .databaseFileName = "RO1.db",
                    .localDatabasePath = dir_.path() / "RO1.db",
                    .settingsFile = dir_.path() / "RO1.ini"};
        // Built only after db_ is open and company_ is filled, since the model is handed both.
        model_.emplace(*db_, prompter_, decoder_, company_, dir_.path() / "img");
        model_->load();
        // A company as the first activation leaves it: every stored option agrees with the tab.
        db_->execute("UPDATE tblDateFurnizor SET FurnizorTvaLaIncasare = -1");
    }

    TempDir dir_;
    std::optional<Database> db_;
    CurrentCompany company_;
    ScriptedPrompter prompter_;
    BmpDecoder decoder_;
    std::optional<ConfigurationModel> model_;
};

// Backup and Smtp share the title of the Setari tab. openSeriesOf jumps to the series tab with the
// given type selected, and a fresh database gives that type first number 1.
TEST_F(ConfigurationModelTest, TheFirstFiveTabsAndTheEfacturaTabSetTheTitle) {
    const std::vector<std::pair<Tab, std::string>> cases{
        {Tab::Furnizor, "Introduceti datele furnizorului"},
        {Tab::Conturi, "Conturi furnizor"},
        {Tab::Serii, "Serii documente"},
        {Tab::CoteTVA, "Cote TVA"},
        {Tab::Setari, "Setari program"},
        {Tab::Backup, "Setari program"},
        {Tab::Smtp, "Setari program"},
        {Tab::Spv, "e-Factura (SPV)"},
    };
    for (const auto& [tab, title] : cases) {
        model_->setTab(tab);
        EXPECT_EQ(model_->tab(), tab);
        EXPECT_EQ(model_->title(), title);
    }
    model_->openSeriesOf("Chitanta");
    EXPECT_EQ(model_->tab(), Tab::Serii);
    EXPECT_EQ(model_->series().tip(), "Chitanta");
    EXPECT_EQ(model_->series().primulNumar(), "1");
}

// An account and a VAT rate added on their tabs are written on close even when the supplier
// question is declined. The account gets ID 1 and is active, the rate has an empty default mark,
// and the supplier name keeps the Firma it was created with.
TEST_F(ConfigurationModelTest, ClosingWritesAccountsAndRatesThenOffersTheSupplierData) {
    model_->supplier().setIban("RO49AAAA1B31007593840000");
    model_->supplier().setBanca("Banca Transilvania");
    ASSERT_TRUE(model_->supplier().AdaugaCont().done);
    model_->vatRates().setDenumire("Carti");
    model_->vatRates().setValoare("5");
    ASSERT_TRUE(model_->vatRates().Adauga().done);
    model_->supplier().setText(Field::FurnizorNume, "Firma Noua");

    // The No is queued before Inchide, which asks whether to save the supplier data.
    prompter_.answerNo();
    EXPECT_TRUE(model_->Inchide());
    EXPECT_EQ(prompter_.shown().back().title, "Salvare date furnizor");
    EXPECT_EQ(Rows::select(*db_, "SELECT ID, FurnizorContIbanActiv FROM tblConturiFurnizor"),
              (std::vector<Rows::Row>{{"1", "Activ"}}));
    EXPECT_EQ(Rows::select(*db_, "SELECT count(*) FROM tblCoteTVA WHERE CotaTVADefault = ''"),
              std::vector<Rows::Row>{{"1"}});
    EXPECT_EQ(Rows::select(*db_, "SELECT FurnizorNume FROM tblDateFurnizor"),
              std::vector<Rows::Row>{{"Firma"}});

    // A forced restart closes without the question.
    prompter_.clear();
    EXPECT_TRUE(model_->Inchide(true));
    EXPECT_TRUE(prompter_.shown().empty());
}

}  // namespace
}  // namespace quorint::test
