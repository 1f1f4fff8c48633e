/*
 * Forks a child that registers invoices and saves collections into one company file until it ends
 * or is killed by SIGKILL after a random delay, then reopens the file in the parent and checks it
 * with SQL. The checks are: the file passes integrity_check, every document has three lines, every
 * rest equals the total less the uncancelled shares, no document or receipt number repeats, and
 * every collection has shares. The fifty cuts run on the same file, so each child starts from
 * whatever the previous cut left. The child leaves only through _exit, with its own code for each
 * refused step.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FixedClock.h"
#include "InvoiceEditor.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/collections/IncasareModel.h"
#include "core/collections/SelIncasareModel.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

const std::string kKey = "x'" + std::string(64, '5') + "'";
// Steps per child. About two in three register an invoice and the rest save a collection; a child
// that finishes all of them before the kill exits with 0 and is not counted as a cut.
constexpr int kStream = 200;

// One installation writing a stream of invoices of three lines and collections on them, as
// fast as it can, until the stream ends or the power goes.
[[noreturn]] void writeStream(const std::filesystem::path& file, unsigned seed) {
    // The child opens its own connection after the fork. The parent holds no Database at that
    // moment, because each earlier one has gone out of scope.
    Database db = Database::open(file, kKey);
    const FixedClock clock{2024, 12, 30, 9, 0, 0};
    ScriptedPrompter prompter([](const std::string&) {});
    std::mt19937 random(seed);
    InvoiceEditor editor(db, clock, prompter);
    editor.openInvoice("Agro Nord SRL");
    // Lines are added once and the loop never adds more, so every document this stream registers
    // is expected to carry exactly three lines.
    editor.addThreeLines();
    for (int step = 0; step < kStream; ++step) {
        // random() % 3 is 0, 1 or 2; only 0 leads to a collection.
        if (random() % 3 != 0) {
            prompter.answerYes();
            editor.series.Incrementeaza_txtNrDocument("Factura");
            editor.parties.client().setName("Agro Nord SRL");
            // Codes 2, 3 and 4 tell the parent which step was refused; any code other than 0 fails
            // the test.
            if (!editor.registration.cmdInregistrare_Click().done) _exit(2);
            continue;
        }
        // A fresh selection model is built at each collection step, so it lists the invoices saved
        // so far.
        SelIncasareModel invoices(db, prompter, clock, file.parent_path() / "RO1.ini", {});
        invoices.Form_Load();
        invoices.cboClientNume_Click(1);
        const std::size_t count = invoices.rowCount();
        // Early in a stream there may be no invoice to collect on yet.
        if (count == 0) continue;
        for (int n = 0; n < 2; ++n) {
            const std::size_t row = random() % count;
            // Two draws can pick the same row, and the second is skipped, so one or two invoices
            // get 10.01 each.
            if (invoices.row(row).ticked) continue;
            invoices.tick(row, true);
            invoices.txtValDeIncasat_Change("10.01");
        }
        if (!invoices.cmdIncasare_Click()) _exit(3);
        IncasareModel collection(db, prompter, clock, invoices);
        collection.Form_Load();
        collection.cboTipDocumentIncasare_Click("Chitanta");
        if (!collection.cmdIncaseaza_Click()) _exit(4);
    }
    // _exit leaves without running the exit handlers and static destructors copied from the
    // parent's test process, and the child never returns into the parent's loop.
    _exit(0);
}

std::vector<Rows::Row> select(Database& db, const std::string& sql) {
    return Rows::select(db, sql);
}

// The power goes at random moments of a stream of registrations and collections, again and
// again on the same file. After each cut the file is whole, every document has all its lines,
// every rest to pay is the total less what stands collected, and no number is stored twice.
TEST(PowerLossTest, EveryCutLeavesTheBooksConsistent) {
    TempDir dir;
    const auto file = dir.path() / "RO1.db";
    // The company file is created once, and every cut below works on this same file.
    CompanySchema::Creaza_Baza_Date_Firma(file, kKey, "Firma SRL", "RO1", {});
    {
        Database db = Database::open(file, kKey);
        InvoiceEditor::defineRates(db);
        DocumentSeriesStore series(db);
        series.add({.FurnizorTipDocument = "Factura",
                    .FurnizorSerieDocument = "A",
                    .FurnizorPrimulNrDocument = 1,
                    .FurnizorNrCurentDocument = 1,
                    .FurnizorSerieActiva = "activ"});
        series.add({.FurnizorTipDocument = "Chitanta",
                    .FurnizorSerieDocument = "CH",
                    .FurnizorNrCurentDocument = 1,
                    .FurnizorSerieActiva = "activ"});
    }

    // A fixed seed makes the delays repeat from run to run; each child seeds its own stream with
    // its cut index.
    std::mt19937 random(2026);
    int cutMidStream = 0;
    for (int cut = 0; cut < 50; ++cut) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeStream(file, static_cast<unsigned>(cut));
        // Wait from 0 up to 149,999 µs.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 150'000));
        // SIGKILL cannot be caught, so the child stops wherever it is, with no cleanup.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // If the child was not killed by a signal, it ran out of steps before the kill and must
        // have exited with 0.
        if (WIFSIGNALED(status)) {
            ++cutMidStream;
        } else {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the stream failed by itself at cut " << cut;
        }

        Database db = Database::open(file, kKey);
        const std::string at = "after cut " + std::to_string(cut);
        // An ASSERT stops the test here, because the remaining queries mean nothing on a damaged
        // file.
        ASSERT_EQ(select(db, "PRAGMA integrity_check"), (std::vector<Rows::Row>{{"ok"}})) << at;
        // The LEFT JOIN counts 0 for a document with no lines at all, so a header saved without
        // its lines also shows up.
        EXPECT_EQ(select(db,
                         "SELECT d.NumarDocument FROM tblDocumente d LEFT JOIN tblProduse p ON "
                         "p.TipDocument = d.TipDocument AND p.SerieDocument = d.SerieDocument "
                         "AND p.NumarDocument = d.NumarDocument GROUP BY d.ID "
                         "HAVING count(p.ID) <> 3"),
                  std::vector<Rows::Row>{})
            << at << ": a document without all its lines";
        // Only shares with Anulat = 0 count, and IDFactura is compared against the ID cast to
        // text. For example, a total of 100 with two shares of 10.01 must leave 79.98, within
        // 0.001.
        EXPECT_EQ(select(db,
                         "SELECT d.NumarDocument FROM tblDocumente d WHERE abs(d.RestDePlata - "
                         "(d.ProdusTotalGENERAL - coalesce((SELECT sum(a.ValoareIncasare) FROM "
                         "tblIncasaridefalcate a WHERE a.IDFactura = CAST(d.ID AS TEXT) AND "
                         "a.Anulat = 0), 0))) > 0.001"),
                  std::vector<Rows::Row>{})
            << at << ": a rest to pay that is not the total less its collections";
        // Either half of the UNION ALL returning a row means a number is stored twice: a document
        // number within its type and series, or a receipt number within its series.
        EXPECT_EQ(select(db,
                         "SELECT SerieDocument, NumarDocument FROM tblDocumente GROUP BY "
                         "TipDocument, SerieDocument, NumarDocument HAVING count(*) > 1 UNION ALL "
                         "SELECT SerieChitanta, NumarDocument FROM tblIncasari WHERE "
                         "TipIncasare = 'Chitanta' GROUP BY SerieChitanta, NumarDocument "
                         "HAVING count(*) > 1"),
                  std::vector<Rows::Row>{})
            << at << ": a number stored twice";
        EXPECT_EQ(select(db,
                         "SELECT count(*) FROM tblIncasari c WHERE NOT EXISTS (SELECT 1 FROM "
                         "tblIncasaridefalcate a WHERE a.IDIncasare = CAST(c.ID AS TEXT))"),
                  (std::vector<Rows::Row>{{"0"}}))
            << at << ": a collection without its shares";
    }
    // More than half of the 50 children must be killed mid-stream; otherwise most delays outlast
    // the stream and the cuts prove little.
    EXPECT_GT(cutMidStream, 25) << "most cuts must fall inside the stream";
    Database db = Database::open(file, kKey);
    // Across all the runs at least one collection must have been saved; a NULL count reads as 0.
    EXPECT_GT(std::stoi(select(db, "SELECT count(*) FROM tblIncasari").at(0).at(0).value_or("0")),
              0);
}

}  // namespace
}  // namespace quorint::test
