/*
 * Exercises SeriesModel, the state behind the document editor's series and number fields, against
 * a freshly created company file. Each test seeds tblSeriiDocumenteFurnizor and tblDocumente
 * through the stores. It then opens the model through one of its menu entry points or
 * loadForModification, and checks the model's fields, the prompts recorded by ScriptedPrompter and
 * the rows left in the database. Opening decides which series is selected and which single series
 * of a type stays marked "activ". The number shown follows the greatest stored number of the
 * series or, with none stored, the series counter, and registration takes a free number inside a
 * write transaction before raising the counter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/series/SeriesModel.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint::test {
namespace {

// Exact text the model must put to the user when the type being opened has no series; it is
// compared character for character, CR LF included.
constexpr const char* kNoSeriesQuestion =
    "Nu ati definit inca o serie pentru acest tip de document.\r\nVreti sa definiti una acum ?";

class SeriesModelTest : public ::testing::Test {
  protected:
    // The company file is created first and opened only afterwards, which is why db_ is an
    // optional emplaced in the constructor body.
    SeriesModelTest() {
        CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(file(), "pw"));
    }

    std::filesystem::path file() const { return dir_.path() / "RO1.db"; }

    // Seeds a series whose first and current numbers are both current; an empty active leaves it
    // unmarked. Returns the row ID given by the store, which tests compare with seriesId().
    std::int64_t addSeries(const std::string& type, const std::string& series, std::int64_t current,
                           const std::string& active = "") {
        return DocumentSeriesStore(*db_).add({.FurnizorTipDocument = type,
                                              .FurnizorSerieDocument = series,
                                              .FurnizorPrimulNrDocument = current,
                                              .FurnizorNrCurentDocument = current,
                                              .FurnizorSerieActiva = active});
    }

    std::int64_t addDocument(const std::string& type, const std::string& series,
                             const std::string& number) {
        return DocumentStore(*db_).addDocument(
            {.TipDocument = type, .SerieDocument = series, .NumarDocument = number});
    }

    // The series of a type marked "activ", in table order.
    std::vector<Rows::Row> activeSeries(const std::string& type) {
        return Rows::select(*db_,
                            "SELECT FurnizorSerieDocument FROM tblSeriiDocumenteFurnizor "
                            "WHERE FurnizorSerieActiva = 'activ' AND FurnizorTipDocument = '" +
                                type + "' ORDER BY ID");
    }

    // Declared before db_, so it is built before the constructor body calls file() and destroyed
    // only after db_.
    TempDir dir_;
    std::optional<Database> db_;
    // Collects the prompts checked through shown() and messages(); a test queues its answer before
    // the call that asks.
    ScriptedPrompter prompter_;
};

// One menu entry point: the member to call, the document type and title it must open, and the type
// offered as the source of the new document, if any.
struct EntryCase {
    const char* name;
    // Pointer to member function, so one test body can invoke each entry through model.*entry.
    SeriesModel::Opening (SeriesModel::*entry)();
    std::string type;
    std::string title;
    std::optional<std::string> sourceSelection;
};

// Lets gtest name a failing parameter by its case name instead of printing the struct's bytes.
void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

class EntryPointTest : public SeriesModelTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryPointTest, OpensTheEditorForItsTypeInItsSeries) {
    // Each type gets one marked series and one stored document, so each entry should open with
    // that series and the stored number plus one: Proforma 7 to 8, Aviz 300 to 301, Factura 41 to
    // 42.
    addSeries("Proforma", "PF", 1, "activ");
    addSeries("Aviz", "AV", 1, "activ");
    addSeries("Factura", "F", 1, "activ");
    addDocument("Factura", "F", "41");
    addDocument("Proforma", "PF", "7");
    addDocument("Aviz", "AV", "300");
    SeriesModel model(*db_, prompter_);

    const SeriesModel::Opening opening = (model.*GetParam().entry)();

    EXPECT_TRUE(opening.showEditor);
    EXPECT_EQ(opening.sourceSelection, GetParam().sourceSelection);
    EXPECT_FALSE(opening.defineSeriesOfType);
    EXPECT_EQ(model.documentType(), GetParam().type);
    EXPECT_EQ(model.title(), GetParam().title);
    EXPECT_TRUE(model.boolAddNewDocument());
    EXPECT_TRUE(model.seriesEnabled());
    // The Factura storno case also expects 42, so a reversal is numbered in the invoice series F
    // and its sequence.
    const std::string expectedNumber = GetParam().type == "Proforma" ? "8"
                                       : GetParam().type == "Aviz"   ? "301"
                                                                     : "42";
    EXPECT_EQ(model.number(), expectedNumber);
    // With a series already defined, no question may be asked.
    EXPECT_TRUE(prompter_.shown().empty());
}

// Derived invoices open as Factura with their source type to pick from; the reversal names Factura
// as its source.
INSTANTIATE_TEST_SUITE_P(
    Menu, EntryPointTest,
    ::testing::Values(
        EntryCase{"Proforma", &SeriesModel::Mnu_factura_proforma_Click, "Proforma", "Proforma",
                  std::nullopt},
        EntryCase{"Aviz", &SeriesModel::Mnu_aviz_Click, "Aviz", "Aviz de Insotire a Marfii",
                  std::nullopt},
        EntryCase{"Factura", &SeriesModel::Mnu_factura_Click, "Factura", "Factura", std::nullopt},
        EntryCase{"FacturaDupaProforma", &SeriesModel::Mnu_factura_dupa_proforma_Click, "Factura",
                  "Factura", "Proforma"},
        EntryCase{"FacturaDupaAviz", &SeriesModel::Mnu_factura_dupa_aviz_Click, "Factura",
                  "Factura", "Aviz"},
        EntryCase{"FacturaStorno", &SeriesModel::Mnu_factura_storno_Click, "Factura storno",
                  "Factura storno", "Factura"}),
    [](const auto& test) { return std::string(test.param.name); });

// Three series: A, marked and holding document 9; B, unmarked with counter 50; and P of another
// type, which changing the selection must leave alone.
TEST_F(SeriesModelTest, ChosenSeriesIsTheOnlyActiveOneAndIsOfferedAfterARestart) {
    addSeries("Factura", "A", 1, "activ");
    addSeries("Proforma", "P", 1, "activ");
    addSeries("Factura", "B", 50);
    addDocument("Factura", "A", "9");
    {
        SeriesModel model(*db_, prompter_);
        model.Mnu_factura_Click();
        // Only Factura series are listed, in the order they were added.
        ASSERT_EQ(model.seriesItems(), (std::vector<std::string>{"A", "B"}));
        ASSERT_EQ(model.selectedSeries(), "A");
        ASSERT_EQ(model.number(), "10");

        // Index 1 of seriesItems is B. It becomes the only marked Factura series, its number is
        // its counter 50 because it has no documents, and its ID is 3 as the third row added.
        model.cboSerieDocument_Click(1);

        EXPECT_EQ(model.selectedSeries(), "B");
        EXPECT_EQ(model.number(), "50");
        EXPECT_EQ(model.seriesId(), 3);
    }
    EXPECT_EQ(activeSeries("Factura"), (std::vector<Rows::Row>{{"B"}}));
    EXPECT_EQ(activeSeries("Proforma"), (std::vector<Rows::Row>{{"P"}}));

    // A second connection on the same file shows that the choice was stored, not just kept in the
    // model.
    Database reopened = Database::open(file(), "pw");
    SeriesModel model(reopened, prompter_);
    // The change count taken before opening proves that opening with exactly one marked series
    // writes nothing.
    const long long written = reopened.totalChanges();
    model.Mnu_factura_storno_Click();
    EXPECT_EQ(reopened.totalChanges(), written);
    EXPECT_EQ(model.selectedSeries(), "B");
    EXPECT_EQ(model.number(), "50");
}

// A, B and C are marked. The last of them by ID wins and the others are unmarked, while D, never
// marked, stays so.
TEST_F(SeriesModelTest, OfSeveralMarkedSeriesTheLastIsSelectedAndAloneMarked) {
    addSeries("Factura", "A", 1, "activ");
    addSeries("Factura", "B", 1, "activ");
    addSeries("Factura", "C", 1, "activ");
    addSeries("Factura", "D", 1);
    SeriesModel model(*db_, prompter_);

    model.Mnu_factura_Click();

    EXPECT_EQ(model.selectedSeries(), "C");
    EXPECT_EQ(activeSeries("Factura"), (std::vector<Rows::Row>{{"C"}}));
}

// Neither series is marked, so B, the first added, is chosen even though A sorts before it. With
// no documents its number is its counter 20, and it becomes marked.
TEST_F(SeriesModelTest, WithoutAnActiveSeriesTheFirstIsSelectedAndMarked) {
    addSeries("Factura", "B", 20);
    addSeries("Factura", "A", 10);
    SeriesModel model(*db_, prompter_);

    model.Mnu_factura_Click();

    EXPECT_EQ(model.selectedSeries(), "B");
    EXPECT_EQ(model.number(), "20");
    EXPECT_EQ(activeSeries("Factura"), (std::vector<Rows::Row>{{"B"}}));
}

struct NoSeriesCase {
    const char* name;
    bool agree;
};

void PrintTo(const NoSeriesCase& c, std::ostream* out) { *out << c.name; }

class NoSeriesTest : public SeriesModelTest, public ::testing::WithParamInterface<NoSeriesCase> {};

// Only Proforma and Chitanta series exist, so the storno entry finds no invoice series and must
// ask. Whatever the answer, the editor stays closed with no series and no number. Only a yes asks
// the caller to define a Factura series, with Factura kept as the source.
TEST_P(NoSeriesTest, StornoAsksToDefineOneAndSelectsOnlyWhenAgreed) {
    addSeries("Proforma", "P", 1, "activ");
    addSeries("Chitanta", "C", 1, "activ");
    SeriesModel model(*db_, prompter_);
    if (GetParam().agree) {
        prompter_.answerYes();
    } else {
        prompter_.answerNo();
    }

    const SeriesModel::Opening opening = model.Mnu_factura_storno_Click();

    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_TRUE(prompter_.shown()[0].question);
    EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(prompter_.shown()[0].text, kNoSeriesQuestion);
    EXPECT_EQ(prompter_.shown()[0].title, "Serie document nedefinita");
    EXPECT_FALSE(opening.showEditor);
    EXPECT_FALSE(model.boolOpenfrmMainFrames());
    EXPECT_TRUE(model.seriesItems().empty());
    EXPECT_EQ(model.number(), "");
    if (GetParam().agree) {
        EXPECT_EQ(opening.defineSeriesOfType, "Factura");
        EXPECT_EQ(opening.sourceSelection, "Factura");
    } else {
        EXPECT_FALSE(opening.defineSeriesOfType);
        EXPECT_FALSE(opening.sourceSelection);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, NoSeriesTest,
                         ::testing::Values(NoSeriesCase{"No", false}, NoSeriesCase{"Yes", true}),
                         [](const auto& test) { return std::string(test.param.name); });

// The model proposes 100, the counter of the empty series A. A second connection then stores 100
// before registration, so takeNumber must move past it.
TEST_F(SeriesModelTest, RegistrationTakesAFreeNumberAndRaisesTheCounter) {
    const std::int64_t series = addSeries("Factura", "A", 100, "activ");
    SeriesModel model(*db_, prompter_);
    model.Mnu_factura_Click();
    ASSERT_EQ(model.number(), "100");
    // Another installation sharing the file registers 100 first.
    {
        Database other = Database::open(file(), "pw");
        DocumentStore(other).addDocument(
            {.TipDocument = "Factura", .SerieDocument = "A", .NumarDocument = "100"});
    }

    // Taking a number must run inside a transaction, since freeNumber throws outside one. The
    // immediate mode is where the write lock is taken, so the check, the number and the counter
    // raise commit together.
    Transaction transaction(*db_, Transaction::Mode::Immediate);
    EXPECT_EQ(model.takeNumber(), "101");
    EXPECT_EQ(model.number(), "101");
    // Raises the counter one past the number actually taken, 101, so the stored counter becomes
    // 102.
    model.raiseSeriesCounter();
    transaction.commit();

    EXPECT_EQ(Rows::select(*db_,
                           "SELECT FurnizorNrCurentDocument FROM tblSeriiDocumenteFurnizor "
                           "WHERE ID = " +
                               std::to_string(series)),
              (std::vector<Rows::Row>{{"102"}}));
}

// Both rows are inserted with explicit IDs. 5000000000 lies beyond the 32-bit range, so a series
// ID cut to 32 bits would not be found.
TEST_F(SeriesModelTest, SeriesAndDocumentsBeyondSmallIdsAreFound) {
    db_->execute(
        "INSERT INTO tblSeriiDocumenteFurnizor (ID, FurnizorTipDocument, FurnizorSerieDocument, "
        "FurnizorPrimulNrDocument, FurnizorNrCurentDocument, FurnizorSerieActiva) "
        "VALUES (?, 'Aviz', 'AV', 1, 7, '')",
        std::int64_t{5000000000});
    db_->execute(
        "INSERT INTO tblDocumente (ID, TipDocument, SerieDocument, NumarDocument) "
        "VALUES (?, 'Aviz', 'AV', '7')",
        std::int64_t{70000});
    SeriesModel model(*db_, prompter_);

    // The only Aviz series, though unmarked, is chosen and marked. The stored document 7 makes the
    // next number 8, and raising the counter past 8 stores 9 over the old 7.
    model.Mnu_aviz_Click();
    EXPECT_EQ(model.seriesId(), 5000000000);
    EXPECT_EQ(model.number(), "8");
    EXPECT_EQ(activeSeries("Aviz"), (std::vector<Rows::Row>{{"AV"}}));
    model.raiseSeriesCounter();
    EXPECT_EQ(Rows::select(*db_, "SELECT FurnizorNrCurentDocument FROM tblSeriiDocumenteFurnizor"),
              (std::vector<Rows::Row>{{"9"}}));

    // A loaded document does not count as holding its own number against itself.
    model.loadForModification(70000, "Aviz", "AV", "7");
    EXPECT_EQ(model.idDocumentDeModificat(), 70000);
    EXPECT_FALSE(model.numberHeldByAnother());
}

// Seeds a reversal in series B with the zero-padded number 0005, an invoice 6 in B and an invoice
// 12 in A. Loading the reversal keeps its text 0005 as stored and marks B as the Factura series,
// since reversals share the invoice series.
TEST_F(SeriesModelTest, ModificationKeepsTheStoredNumberAndSeesOtherHolders) {
    addSeries("Factura", "A", 1, "activ");
    addSeries("Factura", "B", 1);
    addDocument("Factura", "A", "12");
    const std::int64_t reversal = addDocument("Factura storno", "B", "0005");
    addDocument("Factura", "B", "6");
    SeriesModel model(*db_, prompter_);

    model.loadForModification(reversal, "Factura storno", "B", "0005");

    EXPECT_FALSE(model.boolAddNewDocument());
    EXPECT_EQ(model.idDocumentDeModificat(), reversal);
    EXPECT_EQ(model.title(), "Factura storno");
    EXPECT_EQ(model.selectedSeries(), "B");
    EXPECT_EQ(model.number(), "0005");
    EXPECT_FALSE(model.numberHeldByAnother());
    EXPECT_EQ(activeSeries("Factura"), (std::vector<Rows::Row>{{"B"}}));

    // Editing needs a double click first. 6 is held by the invoice in B; 12 is free in B, because
    // its only holder is in series A.
    model.txtNrDocument_DblClick();
    ASSERT_TRUE(model.txtNrDocument_LostFocus("6"));
    EXPECT_TRUE(model.numberHeldByAnother());
    model.txtNrDocument_DblClick();
    ASSERT_TRUE(model.txtNrDocument_LostFocus("12"));
    EXPECT_FALSE(model.numberHeldByAnother());
}

// The document's series OLD no longer has a row. The model appends OLD to the list after A,
// selects it with series ID 0, and leaves A as the marked series.
TEST_F(SeriesModelTest, ModifiedDocumentKeepsASeriesDeletedSince) {
    addSeries("Factura", "A", 1, "activ");
    const std::int64_t id = addDocument("Factura", "OLD", "4");
    SeriesModel model(*db_, prompter_);

    model.loadForModification(id, "Factura", "OLD", "4");

    EXPECT_EQ(model.seriesItems(), (std::vector<std::string>{"A", "OLD"}));
    EXPECT_EQ(model.selectedSeries(), "OLD");
    EXPECT_EQ(model.number(), "4");
    EXPECT_EQ(model.seriesId(), 0);
    EXPECT_EQ(activeSeries("Factura"), (std::vector<Rows::Row>{{"A"}}));
}

// For a new document the number cannot be edited by hand: hovering shows no balloon and a double
// click changes nothing. Once a stored document is loaded, both work.
TEST_F(SeriesModelTest, NumberIsEditedByHandOnlyInModification) {
    addSeries("Factura", "A", 1, "activ");
    const std::int64_t id = addDocument("Factura", "A", "3");
    SeriesModel model(*db_, prompter_);
    model.Mnu_factura_Click();

    EXPECT_FALSE(model.txtNrDocument_MouseMove());
    model.txtNrDocument_DblClick();
    EXPECT_FALSE(model.numberEditable());

    model.loadForModification(id, "Factura", "A", "3");
    const auto balloon = model.txtNrDocument_MouseMove();
    ASSERT_TRUE(balloon);
    EXPECT_EQ(balloon->title, "Dublu click pentru editare !");
    EXPECT_EQ(balloon->text, "Nu este recomandat sa modificati seriile facturilor !");
    model.txtNrDocument_DblClick();
    EXPECT_TRUE(model.numberEditable());

    // An empty number is refused with an error-icon message, and editing ends.
    EXPECT_FALSE(model.txtNrDocument_LostFocus(""));
    EXPECT_FALSE(model.numberEditable());
    EXPECT_EQ(prompter_.messages(),
              (std::vector<std::string>{"Introduceti numarul documentului !"}));
    EXPECT_EQ(prompter_.shown().back().icon, MessageIcon::Error);
}

}  // namespace
}  // namespace quorint::test
