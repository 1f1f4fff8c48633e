/*
 * Checks the guard against two users saving changes to the same invoice. Each desk loads the
 * document through its own editor and prompter, and the desks use separate connections to one
 * company database. A save counts only if the document's row in qxVersiuneDocument still holds the
 * version that was loaded. When it counts, the version goes up by one and ModificatDe and
 * ModificatLa are stamped. Otherwise the stored rows stay untouched and a refusal names who did
 * what. The fixture registers a fresh three-line invoice in series A for each case and reads rows
 * back to compare them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CompanyDatabase.h"
#include "FixedClock.h"
#include "FixedSessionUser.h"
#include "InvoiceEditor.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "core/collections/CancelRestoreModel.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/documents/derived/DerivedDocuments.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/documents/registration/LoadedDocument.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/SchemaUpgrade.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;
using RowList = std::vector<Rows::Row>;

// The desk of one user: the editor on that user's own connection, with its own answers.
struct Desk {
    // The editor is given prompter and user, which are declared above it and so are built first;
    // members are built in declaration order, not in the order of this list.
    Desk(Database& connection, const FixedClock& clock, const std::string& name)
        : user(name), editor(connection, clock, prompter, user), db(connection) {}

    // The document comes into the editor for modification, as the selection window brings it.
    bool load(std::int64_t id) {
        editor.Populeaza_Furnizor();
        // A new DerivedDocuments is built from this desk's own parts on each load; Modifica
        // reports whether the document came into the editor.
        return DerivedDocuments(db, editor, prompter).Modifica(id);
    }

    // One more line, then "Modifica" answered Yes.
    RegistrationModel::Outcome addLineAndSave(const std::string& product) {
        editor.setProdus(product);
        LinesModel& lines = editor.lines();
        lines.setUM("buc");
        lines.setCantitate("4");
        lines.setPretUM("10");
        lines.selectCotaTVA(InvoiceEditor::kNormala);
        EXPECT_TRUE(lines.Adauga().done);
        // Queues Yes for the confirmation that the save asks first. In a refused save, that
        // confirmation is the first message shown and the refusal is the second.
        prompter.answerYes();
        return editor.cmdInregistrare_Click();
    }

    FixedSessionUser user;
    ScriptedPrompter prompter;
    DocumentEditor editor;
    Database& db;
};

// CompanyDatabase supplies db_, rows and connectAgain; every test here writes through db_ and
// reads back with rows.
class ConcurrentModificationTest : public CompanyDatabase {
  protected:
    void SetUp() override {
        CompanyDatabase::SetUp();
        // The base may skip the engine; db_ is not touched then.
        if (IsSkipped()) return;
        InvoiceEditor::defineRates(*db_);
        // A single active series starting at 1, so the first invoice registered in a test is
        // number 1, which the refusal texts quote.
        DocumentSeriesStore(*db_).add({.FurnizorTipDocument = "Factura",
                                       .FurnizorSerieDocument = "A",
                                       .FurnizorPrimulNrDocument = 1,
                                       .FurnizorNrCurentDocument = 1,
                                       .FurnizorSerieActiva = "activ"});
        // A second connection to the same database, so one desk or the meddling change works apart
        // from db_.
        other_.emplace(connectAgain());
    }

    // A new invoice of three lines, registered by "ana@birou-1"; its ID.
    std::int64_t registerInvoice() {
        const FixedSessionUser ana("ana@birou-1");
        ScriptedPrompter prompter;
        InvoiceEditor editor(*db_, registered_, prompter, ana);
        editor.openInvoice("Agro Nord SRL");
        editor.addThreeLines();
        prompter.answerYes();
        const RegistrationModel::Outcome outcome = editor.registration.cmdInregistrare_Click();
        EXPECT_TRUE(outcome.done);
        return outcome.id;
    }

    // The document row and its lines, every column, as any connection reads them.
    RowList stored(std::int64_t id) {
        // The document row and its lines, joined on type, series and number. Comparing this before
        // and after a refused save shows that nothing was written.
        RowList all = rows("SELECT * FROM tblDocumente WHERE ID = " + std::to_string(id));
        for (Rows::Row& line :
             rows("SELECT p.* FROM tblProduse p JOIN tblDocumente d ON "
                  "p.TipDocument = d.TipDocument AND p.SerieDocument = d.SerieDocument AND "
                  "p.NumarDocument = d.NumarDocument WHERE d.ID = " +
                  std::to_string(id) + " ORDER BY p.ID")) {
            all.push_back(std::move(line));
        }
        return all;
    }

    // Empty when the document has no version row.
    RowList version(std::int64_t id) {
        return rows(
            "SELECT Versiune, ModificatDe, ModificatLa FROM qxVersiuneDocument WHERE "
            "DocumentID = " +
            std::to_string(id));
    }

    RowList productNames(std::int64_t id) {
        return rows(
            "SELECT p.ProdusDenumire FROM tblProduse p JOIN tblDocumente d ON "
            "p.TipDocument = d.TipDocument AND p.SerieDocument = d.SerieDocument AND "
            "p.NumarDocument = d.NumarDocument WHERE d.ID = " +
            std::to_string(id) + " ORDER BY p.ID");
    }

    // The number and the "what" part vary; the rest is the fixed text of a refusal.
    static std::string refusal(const std::string& number, const std::string& what) {
        return "Documentul \"Factura\" seria A nr. " + number + " a fost " + what +
               " dupa ce l-ati deschis.\n\nModificarile dvs. nu au fost salvate; deschideti "
               "documentul din nou.";
    }

    // The two clocks give different times, so ModificatLa shows whether the registration or a desk
    // wrote the version.
    FixedClock registered_{2024, 12, 30, 9, 0, 0};
    FixedClock clock_{2024, 12, 30, 10, 15, 0};
    std::optional<Database> other_;
};

TEST_P(ConcurrentModificationTest, TheSecondSaveIsRefusedNamingTheFirstUser) {
    const std::int64_t id = registerInvoice();
    EXPECT_EQ(version(id), (RowList{{"1", "ana@birou-1", "2024-12-30 09:00:00"}}));
    Desk ion(*db_, clock_, "ion@birou-2");
    Desk maria(*other_, clock_, "maria@birou-3");
    ASSERT_TRUE(ion.load(id));
    ASSERT_TRUE(maria.load(id));

    ASSERT_TRUE(ion.addLineAndSave("Ambalaj mare").done);
    // The state ion's save left, which maria's refused save must not change.
    const RowList first = stored(id);
    const RegistrationModel::Outcome second = maria.addLineAndSave("Paleti");

    EXPECT_FALSE(second.done);
    ASSERT_EQ(maria.prompter.shown().size(), 2U);
    EXPECT_EQ(maria.prompter.shown()[1].title, LoadedDocument::kRefusalTitle);
    EXPECT_EQ(maria.prompter.shown()[1].text,
              refusal("1", "modificat de ion@birou-2 la 30.12.2024 10:15"));
    EXPECT_EQ(stored(id), first);
    EXPECT_EQ(productNames(id),
              (RowList{{"Ambalaj"}, {"Consultanta"}, {"Transport"}, {"Ambalaj mare"}}));
    EXPECT_EQ(version(id), (RowList{{"2", "ion@birou-2", "2024-12-30 10:15:00"}}));
    // The refused editor keeps its work; opened again, the document saves over ion's.
    EXPECT_EQ(maria.editor.lines().lines().size(), 4U);
    maria.prompter.clear();
    // Loading again reads ion's version 2 and ion's four lines, so the earlier Paleti is dropped
    // and the next save passes.
    ASSERT_TRUE(maria.load(id));
    ASSERT_TRUE(maria.addLineAndSave("Paleti").done);
    EXPECT_EQ(productNames(id),
              (RowList{{"Ambalaj"}, {"Consultanta"}, {"Transport"}, {"Ambalaj mare"}, {"Paleti"}}));
    EXPECT_EQ(version(id), (RowList{{"3", "maria@birou-3", "2024-12-30 10:15:00"}}));
}

TEST_P(ConcurrentModificationTest, OneUserModifyingTwiceInARowIsNeverRefused) {
    const std::int64_t id = registerInvoice();
    Desk ion(*db_, clock_, "ion@birou-2");

    ASSERT_TRUE(ion.load(id));
    ASSERT_TRUE(ion.addLineAndSave("Ambalaj mare").done);
    // Moves the clock two minutes, so 10:17 proves the second save wrote version 3.
    clock_.advance(2min);
    ASSERT_TRUE(ion.load(id));
    ASSERT_TRUE(ion.addLineAndSave("Paleti").done);

    for (const ScriptedPrompter::Shown& shown : ion.prompter.shown()) {
        EXPECT_NE(shown.title, LoadedDocument::kRefusalTitle) << shown.text;
    }
    EXPECT_EQ(version(id), (RowList{{"3", "ion@birou-2", "2024-12-30 10:17:00"}}));
    EXPECT_EQ(productNames(id).size(), 5U);
}

// What another user does to the document between the load and the save, and what the refusal
// then says happened.
struct Meanwhile {
    const char* name;
    // The document is cancelled before it is loaded.
    bool cancelledAtLoad;
    // Runs on the other connection between ion's load and ion's save.
    std::function<void(Database& other, std::int64_t id)> change;
    const char* what;
};

TEST_P(ConcurrentModificationTest, ADocumentCancelledRestoredOrRemovedMeanwhileIsNotWritten) {
    // cmdAnulare_Click cancels an active document and restores a cancelled one, so one lambda
    // serves both cases.
    const auto cancelOrRestore = [](Database& other, std::int64_t id) {
        ScriptedPrompter yes;
        yes.answerYes();
        ASSERT_TRUE(CancelRestoreModel(other, yes).cmdAnulare_Click(id));
    };
    const std::vector<Meanwhile> cases{
        {"cancelled", false, cancelOrRestore, "anulat"},
        {"restored", true, cancelOrRestore, "restaurat"},
        {"removed", false,
         [](Database& other, std::int64_t id) {
             other.execute("DELETE FROM tblDocumente WHERE ID = ?", id);
         },
         "sters"},
    };
    for (const Meanwhile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t id = registerInvoice();
        if (c.cancelledAtLoad) cancelOrRestore(*db_, id);
        // Each case registers another invoice, so its number is read back rather than assumed.
        const std::string number =
            *rows("SELECT NumarDocument FROM tblDocumente WHERE ID = " + std::to_string(id))
                 .at(0)
                 .at(0);
        Desk ion(*db_, clock_, "ion@birou-2");
        ASSERT_TRUE(ion.load(id));
        c.change(*other_, id);
        const RowList before = stored(id);

        EXPECT_FALSE(ion.addLineAndSave("Ambalaj mare").done);

        ASSERT_EQ(ion.prompter.shown().size(), 2U);
        EXPECT_EQ(ion.prompter.shown()[1].text, refusal(number, c.what));
        EXPECT_EQ(stored(id), before);
        // Neither the other user's change nor the refused save moves the version from ana's
        // registration.
        EXPECT_EQ(version(id), (RowList{{"1", "ana@birou-1", "2024-12-30 09:00:00"}}));
    }
}

// A company from before the version table: its documents have no version, and count as 0.
TEST_P(ConcurrentModificationTest, ACompanyFromBeforeTheVersionsModifiesAndIsGuarded) {
    const std::int64_t id = registerInvoice();
    // Puts the database back to schema 15 without the version table. The upgrade then creates the
    // table again, with no row for the existing invoice.
    db_->executeScript(
        "DROP INDEX idx_qxVersiuneDocument_DocumentID; DROP TABLE qxVersiuneDocument");
    db_->setSchemaVersion(15);
    ASSERT_EQ(SchemaUpgrade::bringUpToDate(*db_), SchemaUpgrade::Outcome::Upgraded);
    EXPECT_EQ(version(id), RowList{});
    Desk ion(*db_, clock_, "ion@birou-2");
    Desk maria(*other_, clock_, "maria@birou-3");
    ASSERT_TRUE(ion.load(id));
    ASSERT_TRUE(maria.load(id));

    // Both desks loaded version 0; ion's save writes version 1, so maria's save no longer matches
    // and is refused.
    ASSERT_TRUE(ion.addLineAndSave("Ambalaj mare").done);
    EXPECT_FALSE(maria.addLineAndSave("Paleti").done);

    EXPECT_EQ(version(id), (RowList{{"1", "ion@birou-2", "2024-12-30 10:15:00"}}));
    ASSERT_EQ(maria.prompter.shown().size(), 2U);
    EXPECT_EQ(maria.prompter.shown()[1].text,
              refusal("1", "modificat de ion@birou-2 la 30.12.2024 10:15"));
    EXPECT_EQ(productNames(id).size(), 4U);
}

// The TEST_P cases above run only once instantiated, and this macro does that for the fixture.
QUORINT_ON_BOTH_ENGINES(ConcurrentModificationTest);

}  // namespace
}  // namespace quorint::test
