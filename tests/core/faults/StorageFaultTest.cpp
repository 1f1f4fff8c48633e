/*
 * Checks that each user action that writes to a company file either lands whole or leaves the file
 * exactly as before when one storage operation fails, and that the same action then succeeds on
 * retry. The fixture builds one seeded company file per test, and each attempt copies it afresh.
 * survivesEveryFault drives an Action through prepare, act and drop. For each fault kind it arms
 * the FaultyVfs at the nth such operation, raising nth until a run passes without the fault
 * firing. The backup test applies the same sweep to LocalBackup, comparing the copy against the
 * previous or the current contents.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FaultyVfs.h"
#include "FixedClock.h"
#include "InvoiceEditor.h"
#include "Invoices.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/backup/LocalBackup.h"
#include "core/collections/CancelRestoreModel.h"
#include "core/collections/IncasareModel.h"
#include "core/collections/SelIncasareModel.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/supplier/SupplierModel.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

using Fault = FaultyVfs::Fault;

// A raw key: the fault loops open hundreds of files, and the key derivation of a password
// would dominate the run.
const std::string kKey = "x'" + std::string(64, '7') + "'";

// Every row of every table, as text, in a fixed order: two files with the same text hold the
// same data.
std::string contents(Database& db) {
    // Table names are sorted by name and rows by rowid, so two files holding the same data give
    // the same text. NULL cells print as "NULL", and each cell ends with "|" so the boundaries
    // between cells stay visible.
    std::string text;
    for (const Rows::Row& table :
         Rows::select(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        text += "# " + table[0].value_or("") + "\n";
        for (const Rows::Row& row :
             Rows::select(db, "SELECT * FROM \"" + table[0].value_or("") + "\" ORDER BY rowid")) {
            for (const auto& cell : row) text += cell.value_or("NULL") + "|";
            text += "\n";
        }
    }
    return text;
}

std::string integrity(Database& db) {
    return Rows::select(db, "PRAGMA integrity_check").at(0).at(0).value_or("");
}

// One user action, already prepared up to its last click: `act` makes that click and says
// whether the action was carried out.
struct Action {
    // Builds the window objects on the given connection and queues the prompter's answers; it runs
    // before a fault is armed, so its own writes are never failed.
    std::function<void(Database&, ScriptedPrompter&)> prepare;
    std::function<bool()> act;
    // Releases what prepare built, before the connection those objects hold goes out of scope at
    // the end of each attempt.
    std::function<void()> drop;
};

class StorageFaultTest : public ::testing::Test {
  protected:
    // Seeds original.db once per test: rates, invoice series A at current number 10, receipt
    // series CH, and three invoices A1 to A3 of 1190.00 each; every attempt starts from a copy of
    // it.
    StorageFaultTest() {
        CompanySchema::Creaza_Baza_Date_Firma(original(), kKey, "Firma SRL", "RO1", {});
        Database db = Database::open(original(), kKey);
        InvoiceEditor::defineRates(db);
        DocumentSeriesStore series(db);
        series.add({.FurnizorTipDocument = "Factura",
                    .FurnizorSerieDocument = "A",
                    .FurnizorPrimulNrDocument = 1,
                    .FurnizorNrCurentDocument = 10,
                    .FurnizorSerieActiva = "activ"});
        series.add({.FurnizorTipDocument = "Chitanta",
                    .FurnizorSerieDocument = "CH",
                    .FurnizorNrCurentDocument = 1,
                    .FurnizorSerieActiva = "activ"});
        for (int i = 1; i <= 3; ++i) {
            Invoices::add(db, {.series = "A", .number = std::to_string(i), .total = "1190.00"});
        }
    }

    std::filesystem::path original() const { return dir_.path() / "original.db"; }
    std::filesystem::path work() const { return dir_.path() / "RO1.db"; }

    void freshCopy() {
        // Overwriting discards whatever the previous attempt wrote, so each nth starts from
        // identical bytes.
        std::filesystem::copy_file(original(), work(),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Runs the action once without faults for what it leaves, then once for every write,
    // full disk, sync and lock it makes, failing that one. After each fault the file is whole,
    // holds either all of the action or none of it, a refusal was told to the user, and the
    // same action then succeeds on the same connection.
    void survivesEveryFault(const Action& action) {
        freshCopy();
        std::string before;
        std::string after;
        {
            // The fault-free baseline: before and after hold the file's text on either side of the
            // action, and every faulty run must end at one of them.
            Database db = Database::open(work(), kKey);
            ScriptedPrompter prompter;
            // What the window wrote while opening is not part of the action.
            action.prepare(db, prompter);
            before = contents(db);
            ASSERT_TRUE(action.act()) << "the action fails without any fault";
            action.drop();
            after = contents(db);
        }
        // An action that writes nothing would pass every fault check trivially, so it is rejected
        // up front.
        ASSERT_NE(before, after) << "the action writes nothing";

        for (const Fault fault : {Fault::Write, Fault::DiskFull, Fault::Sync, Fault::Lock}) {
            int failed = 0;
            // nth picks which operation of this kind fails. For an action that makes 3 writes, nth
            // 1 to 3 fire, nth 4 does not fire and the loop breaks. The cap of 500 stops an action
            // whose writes never end.
            for (int nth = 1;; ++nth) {
                ASSERT_LT(nth, 500) << "the action never stops writing";
                freshCopy();
                Database db = Database::open(work(), kKey);
                // Built with a callback that ignores its argument, unlike the default prompter
                // used in the baseline run.
                ScriptedPrompter prompter([](const std::string&) {});
                action.prepare(db, prompter);
                // Counts the messages shown during prepare, so the check at the refusal looks only
                // at what the failed act told the user.
                const std::size_t toldBefore = prompter.messages().size();
                // Armed after prepare so that only operations made by act are counted.
                vfs_.arm(fault, nth);
                bool done = false;
                try {
                    done = action.act();
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "fault " << static_cast<int>(fault) << " #" << nth
                                  << " escaped the action: " << e.what();
                }
                const bool fired = vfs_.fired();
                vfs_.disarm();
                // The fault never fired, so act ran with fewer than nth operations of this kind.
                // Its result must match the baseline, and this fault kind is exhausted.
                if (!fired) {
                    EXPECT_TRUE(done);
                    action.drop();
                    EXPECT_EQ(contents(db), after);
                    break;
                }
                const std::string where =
                    "fault " + std::to_string(static_cast<int>(fault)) + " #" + std::to_string(nth);
                {
                    // A second connection reads what actually reached the file rather than what db
                    // may still hold. The file must pass integrity_check and match exactly before
                    // or after.
                    Database other = Database::open(work(), kKey);
                    EXPECT_EQ(integrity(other), "ok") << where;
                    EXPECT_EQ(contents(other), done ? after : before) << where;
                }
                if (!done) {
                    ++failed;
                    EXPECT_GT(prompter.messages().size(), toldBefore)
                        << where << ": refused without a word to the user";
                    // The retry runs on the same connection as the failed act; three yes answers
                    // are queued for any confirmations it asks.
                    prompter.answerYes(3);
                    EXPECT_TRUE(action.act()) << where << ": the next attempt fails too";
                    EXPECT_EQ(contents(db), after) << where;
                }
                action.drop();
            }
            // For lock faults, no refusal is required. For the other three kinds at least one
            // attempt must be refused, which proves the faults reached the action's writes.
            if (fault != Fault::Lock) {
                EXPECT_GT(failed, 0) << "no fault reached the action";
            }
        }
    }

    TempDir dir_;
    FaultyVfs vfs_;
    // A fixed time keeps the dates written by every attempt equal, which the text comparisons
    // against before and after depend on.
    FixedClock clock_{2024, 12, 30, 9, 0, 0};
};

// Prepare opens an invoice for a client, adds three lines and answers yes to the confirmation that
// registration asks for.
TEST_F(StorageFaultTest, RegisteringAnInvoice) {
    std::optional<InvoiceEditor> editor;
    survivesEveryFault({.prepare =
                            [&](Database& db, ScriptedPrompter& prompter) {
                                editor.emplace(db, clock_, prompter);
                                editor->openInvoice("Agro Nord SRL");
                                editor->addThreeLines();
                                prompter.answerYes();
                            },
                        .act = [&] { return editor->registration.cmdInregistrare_Click().done; },
                        .drop = [&] { editor.reset(); }});
}

TEST_F(StorageFaultTest, CollectingTwoInvoicesWithAReceipt) {
    std::optional<SelIncasareModel> invoices;
    std::optional<IncasareModel> collection;
    survivesEveryFault({.prepare =
                            [&](Database& db, ScriptedPrompter& prompter) {
                                // The settings file sits beside the working copy; RateFetch is
                                // default-constructed.
                                invoices.emplace(db, prompter, clock_,
                                                 work().parent_path() / "RO1.ini",
                                                 SelIncasareModel::RateFetch{});
                                invoices->Form_Load();
                                // Selects the client at index 1, ticks the first two listed
                                // invoices, enters 500 to collect, and chooses a receipt as the
                                // collecting document. Act then issues it.
                                invoices->cboClientNume_Click(1);
                                invoices->tick(0, true);
                                invoices->tick(1, true);
                                invoices->txtValDeIncasat_Change("500");
                                ASSERT_TRUE(invoices->cmdIncasare_Click());
                                collection.emplace(db, prompter, clock_, *invoices);
                                collection->Form_Load();
                                collection->cboTipDocumentIncasare_Click("Chitanta");
                            },
                        .act = [&] { return collection->cmdIncaseaza_Click(); },
                        .drop =
                            [&] {
                                // The collection is released before the invoice selection it was
                                // built from.
                                collection.reset();
                                invoices.reset();
                            }});
}

TEST_F(StorageFaultTest, CancellingAnInvoice) {
    std::optional<CancelRestoreModel> model;
    survivesEveryFault({.prepare =
                            [&](Database& db, ScriptedPrompter& prompter) {
                                // The single yes answer confirms the cancellation that act starts.
                                model.emplace(db, prompter);
                                prompter.answerYes();
                            },
                        .act = [&] { return model->cmdAnulare_Click(2); },
                        .drop = [&] { model.reset(); }});
}

TEST_F(StorageFaultTest, SavingTheSupplier) {
    std::optional<SupplierModel> model;
    survivesEveryFault({.prepare =
                            [&](Database& db, ScriptedPrompter& prompter) {
                                // Loads the supplier fields, changes the head-office address, and
                                // queues a no for the question that Salvare asks.
                                model.emplace(db, prompter, work().parent_path() / "RO1.ini");
                                model->Populeaza_Campuri_Furnizor();
                                model->setText(SupplierModel::Field::FurnizorSediu,
                                               "Str. Lunga 7, Brasov");
                                prompter.answerNo();
                            },
                        .act = [&] { return model->Salvare().saved; },
                        .drop = [&] { model.reset(); }});
}

// A backup cut short by a fault leaves the previous backup as it was, and the company file
// untouched; a backup that reports success is a whole copy.
TEST_F(StorageFaultTest, BackingUpKeepsThePreviousCopy) {
    // Unlike the action tests, this works on one live connection and never recopies the file.
    const std::filesystem::path folder = dir_.path() / "backup";
    std::filesystem::create_directory(folder);
    freshCopy();
    Database db = Database::open(work(), kKey);
    const CurrentCompany company{.cui = "RO1",
                                 .databaseFileName = "RO1.db",
                                 .localDatabasePath = work(),
                                 .settingsFile = dir_.path() / "RO1.ini"};
    LocalBackup backup(db, company, kKey, clock_);
    // This first copy becomes the previous backup that every failed copy must leave intact.
    ASSERT_TRUE(backup.copyTo(folder));
    const std::string previous = contents(db);
    // One change after the copy makes a successful new backup (current) distinguishable from the
    // old one (previous).
    db.execute("UPDATE tblDocumente SET Observatii = 'dupa copie' WHERE ID = 1");
    const std::string current = contents(db);

    for (const Fault fault : {Fault::Write, Fault::DiskFull, Fault::Sync, Fault::Lock}) {
        for (int nth = 1;; ++nth) {
            ASSERT_LT(nth, 2000) << "the copy never ends";
            vfs_.arm(fault, nth);
            const bool done = backup.copyTo(folder);
            const bool fired = vfs_.fired();
            vfs_.disarm();
            {
                // The backup at destination(folder) must be whole, and equal to current only if
                // copyTo reported success.
                Database copy = Database::open(backup.destination(folder), kKey);
                EXPECT_EQ(integrity(copy), "ok");
                EXPECT_EQ(contents(copy), done ? current : previous)
                    << "fault " << static_cast<int>(fault) << " #" << nth;
            }
            // The company file must not change, whether the copy failed or succeeded.
            EXPECT_EQ(contents(db), current);
            if (!done) {
                // A refused copy must leave a reason in lastError.
                EXPECT_FALSE(backup.lastError().empty());
            }
            // Back to the previous copy for the next fault.
            if (done) {
                // Undoes the change, copies it to make the backup equal previous again, then
                // redoes the change. The next nth can then still tell a kept old copy from a new
                // one.
                db.execute("UPDATE tblDocumente SET Observatii = NULL WHERE ID = 1");
                ASSERT_TRUE(backup.copyTo(folder));
                db.execute("UPDATE tblDocumente SET Observatii = 'dupa copie' WHERE ID = 1");
            }
            // A run in which the fault never fired means this kind is exhausted; the same run has
            // already passed all the checks above.
            if (!fired) break;
        }
    }
}

}  // namespace
}  // namespace quorint::test
