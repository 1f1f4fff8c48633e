/*
 * Tests the supplier tab model, which shows the supplier row of tblDateFurnizor and the accounts
 * of tblConturiFurnizor and writes them back. Salvare saves the fields, copies the name into the
 * company's settings ini and asks about accounts. Added accounts stay in the model's list until
 * writeAccounts rewrites the table. The fixture creates a company with code kCui, and open() fills
 * the fields and then loads the accounts, so each call starts from the stored state. The
 * ScriptedPrompter gives scripted answers and records every message.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/supplier/SupplierModel.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

using Field = SupplierModel::Field;

// The company's fiscal code, also used in its database and settings file names.
constexpr const char* kCui = "RO31845218";

class SupplierModelTest : public ::testing::Test {
  protected:
    SupplierModelTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO31845218.db", "pw", "Dacoprint SRL",
                                              kCui, {});
        db_.emplace(Database::open(dir_.path() / "RO31845218.db", "pw"));
    }

    SupplierModel& open() {
        model_.emplace(*db_, prompter_, dir_.path() / "RO31845218.ini");
        model_->Populeaza_Campuri_Furnizor();
        model_->loadAccounts();
        return *model_;
    }

    std::vector<Rows::Row> accountRows() {
        return Rows::select(*db_,
                            "SELECT ID, FurnizorContIbanActiv, FurnizorIban, FurnizorBanca "
                            "FROM tblConturiFurnizor ORDER BY ID");
    }

    // Adds an account through the model's own boxes and fails the test if it is not taken.
    void addAccount(const std::string& iban, const std::string& bank) {
        model_->setIban(iban);
        model_->setBanca(bank);
        ASSERT_TRUE(model_->AdaugaCont().done);
    }

    TempDir dir_;
    std::optional<Database> db_;
    ScriptedPrompter prompter_;
    std::optional<SupplierModel> model_;
};

TEST_F(SupplierModelTest, FiscalCodeMayGainOrLoseItsPrefixAndBlanksButNotChange) {
    // Blanks and the RO prefix, in either case, may be added or dropped; a different digit, a
    // missing digit or an empty code is refused.
    struct Case {
        const char* typed;
        bool saved;
    } const cases[] = {
        {" RO 31845218", true}, {"31845218", true},   {"ro31845218 ", true},
        {"RO31845219", false},  {"RO3184521", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter_.clear();
        SupplierModel& model = open();
        model.setText(Field::FurnizorCodFiscal, c.typed);
        // No accounts yet: a saved supplier is followed by the question about them.
        if (c.saved) prompter_.answerNo();
        const auto outcome = model.Salvare();
        EXPECT_EQ(outcome.saved, c.saved);
        const auto stored =
            Rows::select(*db_, "SELECT FurnizorCodFiscal FROM tblDateFurnizor WHERE ID = 1");
        if (c.saved) {
            // A code that is taken is stored as typed, blanks and all.
            EXPECT_EQ(stored[0][0], std::string(c.typed));
            EXPECT_EQ(prompter_.messages(),
                      std::vector<std::string>{"Datele furnizorului au fost salvate !"});
            // Puts the original code back, so the next case compares against it.
            db_->execute("UPDATE tblDateFurnizor SET FurnizorCodFiscal = ? WHERE ID = 1", kCui);
        } else {
            // A refused code leaves the stored one in place and shows a single error.
            EXPECT_EQ(stored[0][0], std::string(kCui));
            ASSERT_EQ(prompter_.shown().size(), 1u);
            EXPECT_EQ(prompter_.shown()[0].title, "Eroare salvare CUI furnizor");
            EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Error);
        }
    }
}

TEST_F(SupplierModelTest, SavingWritesTheNameIntoTheSettingsFileAndOffersTheAccounts) {
    SupplierModel& model = open();
    model.setText(Field::FurnizorNume, "Dacoprint & Fiii SRL");
    // The VAT payer flag is stored inverted: false becomes -1.
    model.setPlatitorTVA(false);
    // Answering yes to the accounts question makes the outcome ask for the accounts to be
    // configured.
    prompter_.answerYes();
    const auto outcome = model.Salvare();
    EXPECT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.configureAccounts);
    EXPECT_EQ(IniFile::INIread(dir_.path() / "RO31845218.ini", "Main", "FurnizorNume"),
              "Dacoprint & Fiii SRL");
    EXPECT_EQ(Rows::select(*db_, "SELECT FurnizorPlatitorTVA FROM tblDateFurnizor"),
              std::vector<Rows::Row>{{"-1"}});
}

// The company list reads the name from the settings file: a name the file does not take is
// told, and the save is not reported done.
TEST_F(SupplierModelTest, ANameTheSettingsFileRefusesIsTold) {
    // The settings file is placed in a folder that does not exist, so writing the name fails.
    model_.emplace(*db_, prompter_, dir_.path() / "absent" / "RO31845218.ini");
    model_->Populeaza_Campuri_Furnizor();
    model_->loadAccounts();
    model_->setText(Field::FurnizorNume, "Dacoprint & Fiii SRL");

    const auto outcome = model_->Salvare();

    EXPECT_FALSE(outcome.saved);
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].title, "Eroare la salvare");
    // The message names the file that could not be written.
    EXPECT_NE(prompter_.shown()[0].text.find("RO31845218.ini"), std::string::npos);
}

TEST_F(SupplierModelTest, ClosingAfterFillingANullFieldDoesNotAskButSalvareSavesIt) {
    // Both options stored as the tab shows them, so that only the text field differs.
    db_->execute("UPDATE tblDateFurnizor SET FurnizorTvaLaIncasare = -1");
    SupplierModel& model = open();
    // FurnizorSediu is NULL in the new row, so filling it is not counted as a change on close, yet
    // Salvare writes it.
    model.setText(Field::FurnizorSediu, "Str. Traian 17");
    // Nothing is scripted: a question would fail the test.
    EXPECT_TRUE(model.offerSaveOnClose());
    EXPECT_EQ(Rows::select(*db_, "SELECT FurnizorSediu FROM tblDateFurnizor"),
              std::vector<Rows::Row>{{std::nullopt}});

    prompter_.answerNo();
    EXPECT_TRUE(model.Salvare().saved);
    EXPECT_EQ(Rows::select(*db_, "SELECT FurnizorSediu FROM tblDateFurnizor"),
              std::vector<Rows::Row>{{"Str. Traian 17"}});
}

TEST_F(SupplierModelTest, ClosingAfterAChangeAsksAndKeepsTheWindowOpenOnAChangedFiscalCode) {
    SupplierModel& model = open();
    model.setText(Field::FurnizorNume, "Alt nume SRL");
    prompter_.answerYes();
    // Yes saves at once, and true lets the window close.
    EXPECT_TRUE(model.offerSaveOnClose());
    EXPECT_EQ(Rows::select(*db_, "SELECT FurnizorNume FROM tblDateFurnizor"),
              std::vector<Rows::Row>{{"Alt nume SRL"}});

    model.setText(Field::FurnizorCodFiscal, "RO999");
    prompter_.answerYes();
    // Even with yes, a changed fiscal code is not saved and the window stays open.
    EXPECT_FALSE(model.offerSaveOnClose());
    EXPECT_EQ(prompter_.messages().back(),
              "CUI-ul furnizor nu poate fi modificat. Pentru a utiliza alt CUI, trebuie sa "
              "adaugati o firma noua in program.");
}

TEST_F(SupplierModelTest, VatOptionsCountAsChangedOnlyAgainstTheirStoredValue) {
    // The creation stores 0: "Da". TVA la incasare is NULL: shown "Nu", and "Nu" matches only -1.
    SupplierModel& model = open();
    EXPECT_TRUE(model.platitorTVA());
    EXPECT_FALSE(model.tvaLaIncasare());
    // The model counts as changed only because of the NULL column; once it holds -1, the same
    // model reports no change.
    EXPECT_TRUE(model.changedSinceStored());
    db_->execute("UPDATE tblDateFurnizor SET FurnizorTvaLaIncasare = -1");
    EXPECT_FALSE(model.changedSinceStored());
    model.setPlatitorTVA(false);
    EXPECT_TRUE(model.changedSinceStored());
}

TEST_F(SupplierModelTest, TheFirstAccountIsActiveAndDeletingTheActiveOneAsks) {
    SupplierModel& model = open();
    // Adding checks the IBAN before the bank, tells the user and moves the focus to the first
    // empty box.
    const auto missingIban = model.AdaugaCont();
    EXPECT_EQ(missingIban.focus, SupplierModel::Focus::Iban);
    model.setIban("RO49AAAA1B31007593840000");
    EXPECT_EQ(model.AdaugaCont().focus, SupplierModel::Focus::Banca);
    EXPECT_EQ(prompter_.messages(),
              (std::vector<std::string>{"Completati contul IBAN !", "Completati banca !"}));
    model.setBanca("Banca Transilvania");
    ASSERT_TRUE(model.AdaugaCont().done);
    addAccount("RO09BCYP0000001234567890", "BCR");
    ASSERT_EQ(model.accounts().size(), 2u);
    // The first account added becomes active; later ones do not.
    EXPECT_EQ(model.accounts()[0].FurnizorContIbanActiv, "Activ");
    EXPECT_EQ(model.accounts()[1].FurnizorContIbanActiv, "");
    // The IBAN box is emptied after a successful add.
    EXPECT_TRUE(model.iban().empty());

    prompter_.answerNo();
    // Deleting the active account asks first, and No keeps it.
    EXPECT_FALSE(model.StergeCont(0));
    EXPECT_TRUE(model.StergeCont(1));  // not active: no question
    prompter_.answerYes();
    EXPECT_TRUE(model.StergeCont(0));
    EXPECT_TRUE(model.accounts().empty());
    EXPECT_TRUE(prompter_.allAnswersUsed());
}

TEST_F(SupplierModelTest, ClosingRewritesTheAccountsWithIdentifiersInListOrder) {
    // Row 9 has an empty IBAN, so it is not loaded and is dropped when the table is rewritten.
    db_->execute(
        "INSERT INTO tblConturiFurnizor (ID, FurnizorContIbanActiv, FurnizorIban, FurnizorBanca) "
        "VALUES (7, '', 'RO01OLD', 'Veche'), (9, 'Activ', '', 'Fara IBAN')");
    SupplierModel& model = open();
    ASSERT_EQ(model.accounts().size(), 1u);  // the row without IBAN is not shown
    addAccount("RO02NEW", "Noua");
    // Selecting the new account makes it the active one, as the expected rows show.
    model.selectAccount(1);
    model.writeAccounts();
    // IDs 7 and 9 become 1 and 2, following the list order.
    const std::vector<Rows::Row> expected{{"1", "", "RO01OLD", "Veche"},
                                          {"2", "Activ", "RO02NEW", "Noua"}};
    EXPECT_EQ(accountRows(), expected);
}

TEST_F(SupplierModelTest, AFailedRewriteLeavesTheOldAccounts) {
    db_->execute(
        "INSERT INTO tblConturiFurnizor (FurnizorContIbanActiv, FurnizorIban, FurnizorBanca) "
        "VALUES ('Activ', 'RO01OLD', 'Veche')");
    // The trigger refuses only the BAD IBAN, so the rewrite fails part way through.
    db_->executeScript(
        "CREATE TRIGGER refuse BEFORE INSERT ON tblConturiFurnizor "
        "WHEN NEW.FurnizorIban = 'BAD' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const auto before = accountRows();
    SupplierModel& model = open();
    addAccount("RO02NEW", "Noua");
    addAccount("BAD", "Refuzata");
    model.writeAccounts();
    // The table keeps the old single account, so the rewrite takes effect whole or not at all, and
    // the model's list goes back to that account too.
    EXPECT_EQ(accountRows(), before);
    EXPECT_EQ(model.accounts().size(), 1u);
}

TEST_F(SupplierModelTest, ExtraAccountBlocksAreWrittenAsTheyChange) {
    SupplierModel& model = open();
    model.setExtraAccount(3, "Trezorerie: RO12TREZ0000000000000000");
    // A 130-character text is stored as 126 characters.
    model.setExtraAccount(5, std::string(130, 'x'));
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT ContFurnizorExtra3, length(ContFurnizorExtra5) "
                           "FROM tblConturiFurnizorExtra WHERE ID = 1"),
              (std::vector<Rows::Row>{{"Trezorerie: RO12TREZ0000000000000000", "126"}}));
    // Block 6 is out of range and throws.
    EXPECT_THROW(model.setExtraAccount(6, "x"), std::out_of_range);
}

TEST_F(SupplierModelTest, LoadingShowsDoubledAmpersandsOnceAndKeepsFieldsOfEmptyColumns) {
    // A doubled ampersand in the stored name and an empty county.
    db_->execute("UPDATE tblDateFurnizor SET FurnizorNume = 'A && B SRL', FurnizorJudet = ''");
    SupplierModel& model = open();
    EXPECT_EQ(model.text(Field::FurnizorNume), "A & B SRL");
    model.setText(Field::FurnizorJudet, "Cluj");
    // Reloading keeps the typed "Cluj" over the empty stored county.
    model.Populeaza_Campuri_Furnizor();
    EXPECT_EQ(model.text(Field::FurnizorJudet), "Cluj");
    model.setText(Field::FurnizorEmail, "office@dacoprint");
    // office@dacoprint, with no dot after the @, fails the check, while adding .ro passes it.
    EXPECT_FALSE(model.emailLooksValid());
    model.setText(Field::FurnizorEmail, "office@dacoprint.ro");
    EXPECT_TRUE(model.emailLooksValid());
}

}  // namespace
}  // namespace quorint::test
