/*
 * Tests SeriesAdminModel, the editor for the document series stored in tblSeriiDocumenteFurnizor.
 * Each test starts from a new company database and a model already loaded by Populeaza. The add
 * helper types a type, a series and a first number into the model's fields and calls Adauga, whose
 * Outcome says whether the row was stored and which field needs attention. The model reports
 * through a ScriptedPrompter, and the tests compare both the model's rows and the table read back
 * as text. Whether a delete is allowed depends on documents and receipts that the tests insert
 * with raw SQL.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/series/SeriesAdminModel.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

class SeriesAdminModelTest : public ::testing::Test {
  protected:
    SeriesAdminModelTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
        model_.emplace(*db_, prompter_);
        // Populeaza loads the stored series into rows(), so the model reflects the table from the
        // start.
        model_->Populeaza();
    }

    // The type is set first because choosing a type resets the first number to "1". Setting the
    // number afterwards keeps the caller's value.
    SeriesAdminModel::Outcome add(const std::string& type, const std::string& series,
                                  const std::string& first = "1") {
        model_->setTip(type);
        model_->setSerie(series);
        model_->setPrimulNumar(first);
        return model_->Adauga();
    }

    // Reads the series table as text in insertion order, including the current number and the
    // active mark.
    std::vector<Rows::Row> stored() {
        return Rows::select(*db_,
                            "SELECT FurnizorTipDocument, FurnizorSerieDocument, "
                            "FurnizorPrimulNrDocument, FurnizorNrCurentDocument, "
                            "FurnizorSerieActiva FROM tblSeriiDocumenteFurnizor ORDER BY ID");
    }

    // Searches the model's list, whose order is by type rather than table order. If the series is
    // missing, it records a failure and returns rows().size(), one past the end.
    std::size_t rowOf(const std::string& type, const std::string& series) {
        const auto& rows = model_->rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].FurnizorTipDocument == type && rows[i].FurnizorSerieDocument == series) {
                return i;
            }
        }
        ADD_FAILURE() << type << " " << series << " not listed";
        return rows.size();
    }

    TempDir dir_;
    std::optional<Database> db_;
    ScriptedPrompter prompter_;
    std::optional<SeriesAdminModel> model_;
};

TEST_F(SeriesAdminModelTest, FieldsKeepOnlyWhatTheyAccept) {
    struct Case {
        const char* typed;
        const char* serie;
        const char* number;
    } const cases[] = {
        {"AB-12/c d", "AB12cd", "12"},
        {"Ș.R.L.", "RL", ""},
        {"1234567", "1234567", "123456"},
    };
    // The same text goes into both fields. The series keeps only ASCII letters and digits, so
    // "AB-12/c d" becomes "AB12cd" and "Ș.R.L." becomes "RL". The first number keeps at most six
    // digits, so "1234567" becomes "123456".
    for (const Case& c : cases) {
        model_->setSerie(c.typed);
        model_->setPrimulNumar(c.typed);
        EXPECT_EQ(model_->serie(), c.serie) << c.typed;
        EXPECT_EQ(model_->primulNumar(), c.number) << c.typed;
    }
    // A 50-letter series is cut to 45 characters.
    model_->setSerie(std::string(50, 'A'));
    EXPECT_EQ(model_->serie().size(), 45u);
}

TEST_F(SeriesAdminModelTest, MissingFieldsAreNamedInOrder) {
    using Focus = SeriesAdminModel::Focus;
    struct Case {
        const char* type;
        const char* series;
        const char* first;
        Focus focus;
        const char* message;
    } const cases[] = {
        {"", "AB", "1", Focus::Tip, "Selectati tipul documentului !"},
        {"Factura", "", "1", Focus::Serie, "Introduceti seria !"},
        {"Factura", "AB", "", Focus::PrimulNumar, "Introduceti primul numar !"},
    };
    // Fields are checked in the order type, series, first number. The first empty one gets the
    // message and the focus, and nothing is stored.
    for (const Case& c : cases) {
        prompter_.clear();
        model_->setTip(c.type);
        model_->setSerie(c.series);
        model_->setPrimulNumar(c.first);
        const auto outcome = model_->Adauga();
        EXPECT_FALSE(outcome.done);
        EXPECT_EQ(outcome.focus, c.focus);
        EXPECT_EQ(prompter_.messages(), std::vector<std::string>{c.message});
    }
    EXPECT_TRUE(stored().empty());
}

TEST_F(SeriesAdminModelTest, ChoosingATypeProposesOneAsFirstNumber) {
    // Choosing a type replaces any first number already typed with "1".
    model_->setPrimulNumar("55");
    model_->setTip("Aviz");
    EXPECT_EQ(model_->primulNumar(), "1");
}

TEST_F(SeriesAdminModelTest, DuplicatesAreRefusedPerTypeIgnoringCase) {
    // Starting at 100 sets the current number to 100 as well, as the expected rows show.
    ASSERT_TRUE(add("Factura", "AB", "100").done);
    // The check ignores case within a type, so "ab" clashes with "AB" under Factura, while "AB"
    // under Proforma is new.
    EXPECT_FALSE(add("Factura", "ab").done);
    EXPECT_EQ(prompter_.shown().back().title, "Inregistrare dubla");
    EXPECT_TRUE(add("Proforma", "AB").done);
    EXPECT_TRUE(add("Factura", "CD").done);
    // Only the first series stored for a type is marked "activ"; the second Factura series gets an
    // empty mark.
    const std::vector<Rows::Row> expected{
        {"Factura", "AB", "100", "100", "activ"},
        {"Proforma", "AB", "1", "1", "activ"},
        {"Factura", "CD", "1", "1", ""},
    };
    EXPECT_EQ(stored(), expected);
    // Listed by type; the fields are cleared for the next series.
    ASSERT_EQ(model_->rows().size(), 3u);
    EXPECT_EQ(model_->rows()[0].FurnizorTipDocument, "Factura");
    EXPECT_EQ(model_->rows()[1].FurnizorTipDocument, "Factura");
    EXPECT_EQ(model_->rows()[2].FurnizorTipDocument, "Proforma");
    EXPECT_TRUE(model_->tip().empty());
    EXPECT_TRUE(model_->serie().empty());
    EXPECT_TRUE(model_->primulNumar().empty());
}

TEST_F(SeriesAdminModelTest, ASeriesIsDeletedOnlyWhileNoDocumentUsesIt) {
    const std::string refused = "Aceasta serie nu poate fi stearsa, au fost emise deja documente !";
    struct Case {
        const char* name;
        const char* type;
        const char* setup;
        bool deleted;
    } const cases[] = {
        {"unused", "Factura", "", true},
        {"counter raised", "Factura",
         "UPDATE tblSeriiDocumenteFurnizor SET FurnizorNrCurentDocument = 2", false},
        {"invoice stored, counter never raised", "Factura",
         "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument) "
         "VALUES ('Factura storno', 'ab', '7')",
         false},
        {"a document of another series only", "Factura",
         "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument) "
         "VALUES ('Factura', 'ABC', '1')",
         true},
        {"receipt stored", "Chitanta",
         "INSERT INTO tblIncasari (TipIncasare, SerieChitanta, NumarDocument) "
         "VALUES ('Chitanta', 'AB', '1')",
         false},
        {"collection of another kind", "Chitanta",
         "INSERT INTO tblIncasari (TipIncasare, SerieChitanta, NumarDocument) "
         "VALUES ('Ordin de Plata', 'AB', 'OP 1')",
         true},
    };
    // Each case starts from empty tables and one series "AB". A counter past the first number, a
    // "Factura storno" document with series "ab", or a Chitanta receipt with "AB" block the
    // delete. A document in series "ABC" or a collection of another kind does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db_->executeScript(
            "DELETE FROM tblSeriiDocumenteFurnizor; DELETE FROM tblDocumente; "
            "DELETE FROM tblIncasari");
        prompter_.clear();
        ASSERT_TRUE(add(c.type, "AB").done);
        // A case with an empty setup leaves the series unused.
        if (*c.setup != '\0') db_->executeScript(c.setup);
        // Reloads so the listed rows match the table after the setup SQL.
        model_->Populeaza();
        // Sterge takes an index into the model's list, which rowOf finds.
        EXPECT_EQ(model_->Sterge(rowOf(c.type, "AB")), c.deleted);
        EXPECT_EQ(stored().size(), c.deleted ? 0u : 1u);
        EXPECT_EQ(model_->rows().size(), c.deleted ? 0u : 1u);
        // A refused delete shows exactly the refusal sentence; an allowed one shows no message.
        EXPECT_EQ(prompter_.messages(),
                  c.deleted ? std::vector<std::string>{} : std::vector<std::string>{refused});
    }
}

TEST_F(SeriesAdminModelTest, AChangeTheFullDiskRefusesIsToldWithItsReason) {
    ASSERT_TRUE(add("Factura", "FA").done);
    model_->Populeaza();
    const auto before = stored();
    struct Case {
        const char* name;
        std::function<bool()> change;
        const char* message;
    };
    // Both an add and a delete are attempted while the file size limit is zero.
    const Case cases[] = {
        {"add", [this] { return add("Aviz", "AV").done; }, "Seria nu a fost adaugata."},
        {"delete", [this] { return model_->Sterge(rowOf("Factura", "FA")); },
         "Seria nu a fost stearsa."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter_.clear();
        bool done = true;
        {
            // The limit lasts only for this block, so stored() can read the file normally
            // afterwards.
            const FileSizeLimit fullDisk(0);
            done = c.change();
        }
        EXPECT_FALSE(done);
        ASSERT_EQ(prompter_.shown().size(), 1u);
        EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Error);
        EXPECT_EQ(prompter_.shown()[0].title, "Eroare la salvare");
        // The reason follows the sentence.
        EXPECT_EQ(prompter_.shown()[0].text.rfind(std::string(c.message) + "\n\n", 0), 0u)
            << prompter_.shown()[0].text;
        EXPECT_GT(prompter_.shown()[0].text.size(), std::string(c.message).size() + 2);
        // The table is unchanged, so the failed write left nothing half done.
        EXPECT_EQ(stored(), before);
    }
}

}  // namespace
}  // namespace quorint::test
