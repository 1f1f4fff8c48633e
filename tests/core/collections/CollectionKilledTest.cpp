/*
 * Checks that a collection killed partway through its write leaves the company database
 * consistent. The test builds a database with one active receipt series and 60 invoices of 1000
 * each. Then, for each of three delays, it forks a child that keeps collecting small amounts,
 * waits on a pipe until the child has finished one whole collection, sleeps for the delay and
 * kills the child. After each kill it reopens the file and checks with SQL that every rest, the
 * series counter and the shares still agree with one another.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "FixedClock.h"
#include "Invoices.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/collections/IncasareModel.h"
#include "core/collections/SelIncasareModel.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

// Collects on random invoices until killed; writes one byte to `ready` after the first one.
[[noreturn]] void collectForever(const std::filesystem::path& file, int ready) {
    // The child opens its own connection after the fork; the parent's setup connection closed at
    // the end of its block, and its check connection closes at the end of each round.
    Database db = Database::open(file, "pw");
    FixedClock clock{2015, 3, 20, 10, 0, 0};
    ScriptedPrompter prompter([](const std::string&) {});
    // Seed 7 makes the rows picked the same on every run, although where the kill lands still
    // varies.
    std::mt19937 random(7);
    for (bool first = true;; first = false) {
        // A new list is built on every pass so that it reads the rests left by the previous
        // collection.
        SelIncasareModel invoices(db, prompter, clock, file.parent_path() / "RO1.ini", {});
        invoices.Form_Load();
        invoices.cboClientNume_Click(1);
        const std::size_t count = invoices.rowCount();
        // Each failing step has its own exit code, 3 to 6. Any of them makes the WIFSIGNALED check
        // in the parent fail and print the status.
        if (count == 0) _exit(3);
        for (int n = 0; n < 4; ++n) {
            const std::size_t row =
                std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
            // A row picked twice in one pass is skipped, so a pass collects from one to four
            // invoices.
            if (invoices.row(row).ticked) continue;
            invoices.tick(row, true);
            // Shares of 0.01 against rests of 1000 keep every invoice listed over many passes.
            invoices.txtValDeIncasat_Change("0.01");
        }
        if (!invoices.cmdIncasare_Click()) _exit(4);
        IncasareModel collection(db, prompter, clock, invoices);
        collection.Form_Load();
        collection.cboTipDocumentIncasare_Click("Chitanta");
        if (!collection.cmdIncaseaza_Click()) _exit(5);
        // Only the first pass signals. The parent's delay therefore starts once at least one full
        // collection is stored, and the kill lands in a later one.
        if (first) {
            const char byte = 1;
            // _exit skips the atexit handlers and static destructors that the child inherited from
            // the test process.
            if (write(ready, &byte, 1) != 1) _exit(6);
        }
    }
}

// A collection killed in the middle leaves every invoice's rest equal to its total minus its
// shares: the rests, the collection row, its shares and the counter land together or not at
// all.
TEST(CollectionKilledTest, KilledMidCollectionLeavesRestsMatchingTheShares) {
    TempDir dir;
    const auto file = dir.path() / "RO1.db";
    CompanySchema::Creaza_Baza_Date_Firma(file, "pw", "Firma SRL", "RO1", {});
    {
        Database db = Database::open(file, "pw");
        // The counter starts at 1 and each receipt takes one number, so the final check expects
        // the counter to equal the receipt count plus one.
        DocumentSeriesStore(db).add({.FurnizorTipDocument = "Chitanta",
                                     .FurnizorSerieDocument = "CH",
                                     .FurnizorNrCurentDocument = 1,
                                     .FurnizorSerieActiva = "activ"});
        for (int i = 1; i <= 60; ++i) {
            Invoices::add(db, {.number = std::to_string(i), .total = "1000"});
        }
    }
    // Each delay reuses the file the previous killed child left behind, so damage from earlier
    // rounds would also show.
    for (const int delayMs : {5, 40, 150}) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child closes the read end and the parent closes the write end. If the child dies
            // before writing, the read returns 0 and fails instead of blocking.
            close(pipeEnds[0]);
            collectForever(file, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        char byte = 0;
        ASSERT_EQ(read(pipeEnds[0], &byte, 1), 1) << "the child never collected";
        close(pipeEnds[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // SIGKILL cannot be caught, so whatever transaction the child had open is cut off
        // unfinished.
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

        Database db = Database::open(file, "pw");
        // The query compares each document's stored rest with its total in lei minus the sum of
        // its shares that are not cancelled. IDFactura holds text, hence the CAST. A total of 1000
        // with three shares of 0.01 expects 999.97; any gap over 0.001 is listed.
        const auto mismatches =
            Rows::select(db,
                         "SELECT d.SerieDocument || d.NumarDocument, d.RestDePlata, "
                         "d.TotalValoareValuta_Ron - coalesce((SELECT sum(a.ValoareIncasare) "
                         "FROM tblIncasaridefalcate a WHERE a.IDFactura = CAST(d.ID AS TEXT) "
                         "AND a.Anulat = 0), 0) AS expected FROM tblDocumente d "
                         "WHERE abs(d.RestDePlata - expected) > 0.001");
        // The streamed message is evaluated only when the expectation fails, so front() is never
        // called on an empty result.
        EXPECT_TRUE(mismatches.empty())
            << "after " << delayMs << " ms: " << mismatches.front()[0].value_or("") << " rest "
            << mismatches.front()[1].value_or("");
        // The first two columns are the stored counter and the receipt count plus one. The third
        // counts receipts that have no shares.
        const auto counter =
            Rows::select(db,
                         "SELECT (SELECT FurnizorNrCurentDocument FROM tblSeriiDocumenteFurnizor), "
                         "(SELECT count(*) + 1 FROM tblIncasari), "
                         "(SELECT count(*) FROM tblIncasari c WHERE NOT EXISTS (SELECT 1 FROM "
                         "tblIncasaridefalcate a WHERE a.IDIncasare = CAST(c.ID AS TEXT)))");
        EXPECT_EQ(counter[0][0], counter[0][1]) << "the counter and the receipts disagree";
        EXPECT_EQ(counter[0][2], "0") << "a collection without its shares";
    }
}

}  // namespace
}  // namespace quorint::test
