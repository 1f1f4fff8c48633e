/*
 * Checks that the RestDePlata values of invoices are right whenever the program starts again. The
 * fixture builds a home folder with company RO1, a receipt series and 40 invoices of 100.00.
 * Program opens the company through StartUp, as a real start does. The first test kills a random
 * worker again and again, then expects no RestWatch mark and restart rests equal to a full
 * recomputation. The second test has a plain connection delete a share, which marks the file. It
 * then kills a recomputation before it commits and expects the next start to repair the rests.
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
#include "Invoices.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/collections/CancelRestoreModel.h"
#include "core/collections/IncasareModel.h"
#include "core/collections/RestDePlata.h"
#include "core/collections/SelIncasareModel.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/startup/StartUp.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RestWatch.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// A raw key: every restart opens the file again, and the key derivation of a password would
// dominate the run.
const std::string kKey = "x'" + std::string(64, '3') + "'";
// Every start, worker and check uses this fixed moment.
const FixedClock kClock{2025, 6, 2, 9, 0, 0};

// The program's start on a home folder holding the company RO1.
class Program {
  public:
    // prompter_ is declared before startUp_ and is therefore built first; startUp_ is handed
    // prompter_, so that order of declaration must stay.
    explicit Program(const HomeFolder& home)
        : home_(home), startUp_(home, home.root() / "share", settings(home), prompter_, kClock) {
        // Enough yes answers that a worker running until it is killed never runs out.
        prompter_.answerYes(1'000'000);
    }

    // Any result other than Opened throws, so a caller gets a working connection or an exception.
    // The reference lives inside startUp_ and is valid only while this Program exists.
    Database& open() {
        if (startUp_.openCompany(SelectCompanyModel::companyFor(home_, "RO1")) !=
            CompanyConnection::Result::Opened) {
            throw std::runtime_error("RO1 did not open");
        }
        return startUp_.connection().db();
    }

    ScriptedPrompter& prompter() { return prompter_; }
    const HomeFolder& home() const { return home_; }

  private:
    // Runs in the member initialiser before StartUp is built, and writes kKey as the database
    // password so the start opens the file with it.
    static ProgramSettings settings(const HomeFolder& home) {
        IniFile::INIwrite(home.configIni(), ProgramSettings::kSection, "DatabasePassword", kKey);
        return ProgramSettings(home.configIni());
    }

    HomeFolder home_;
    ScriptedPrompter prompter_{[](const std::string&) {}};
    StartUp startUp_;
};

// What the user does all day, at random, until killed: collections of one to three invoices,
// collections cancelled and restored, invoices cancelled and restored.
[[noreturn]] void workUntilKilled(const HomeFolder& home, unsigned seed) {
    Program program(home);
    Database& db = program.open();
    std::mt19937 random(seed);
    CancelRestoreModel cancelling(db, program.prompter());
    for (;;) {
        // Cases 0 and 1 collect (half of the actions), 2 cancels a random collection, and 3
        // cancels a random invoice.
        switch (random() % 4) {
            case 0:
            case 1: {
                SelIncasareModel invoices(db, program.prompter(), kClock,
                                          home.companySettings("RO1"), {});
                invoices.Form_Load();
                invoices.cboClientNume_Click(1);
                const std::size_t count = invoices.rowCount();
                // The break leaves only the switch; the endless loop goes on.
                if (count == 0) break;
                // One to three picks. A pick of a row already ticked is skipped, and each ticked
                // invoice gets an amount from 1.01 to 40.01.
                for (std::size_t n = 0, wanted = 1 + random() % 3; n < wanted; ++n) {
                    const std::size_t row = random() % count;
                    if (invoices.row(row).ticked) continue;
                    invoices.tick(row, true);
                    invoices.txtValDeIncasat_Change(std::to_string(1 + random() % 40) + ".01");
                }
                // A refused selection only skips this round, but a refused receipt exits with 3.
                // The parent expects a signal, so that fails the test.
                if (!invoices.cmdIncasare_Click()) break;
                IncasareModel collection(db, program.prompter(), kClock, invoices);
                collection.Form_Load();
                collection.cboTipDocumentIncasare_Click("Chitanta");
                if (!collection.cmdIncaseaza_Click()) _exit(3);
                break;
            }
            case 2: {
                const auto ids = Rows::select(db, "SELECT ID FROM tblIncasari");
                if (ids.empty()) break;
                // Picks one of the collections that exist now, by ID.
                cancelling.cmdAnulare_2_Click(std::stoll(*ids[random() % ids.size()][0]));
                break;
            }
            default:
                // Invoice IDs from 1 to 40.
                cancelling.cmdAnulare_Click(1 + static_cast<std::int64_t>(random() % 40));
        }
    }
}

// Ordered by ID, so two reads can be compared row by row.
std::vector<Rows::Row> rests(Database& db) {
    return Rows::select(db,
                        "SELECT ID, RestDePlata FROM tblDocumente WHERE TipDocument = 'Factura' "
                        "ORDER BY ID");
}

class RestsAtRestartTest : public ::testing::Test {
  protected:
    RestsAtRestartTest() {
        fs::create_directories(home_.db());
        IniFile::INIwrite(home_.companySettings("RO1"), "Main", "FurnizorNume", "Firma SRL");
        CompanySchema::Creaza_Baza_Date_Firma(home_.companyDatabase("RO1"), kKey, "Firma SRL",
                                              "RO1", {});
        Database db = Database::open(home_.companyDatabase("RO1"), kKey);
        DocumentSeriesStore(db).add({.FurnizorTipDocument = "Chitanta",
                                     .FurnizorSerieDocument = "CH",
                                     .FurnizorNrCurentDocument = 1,
                                     .FurnizorSerieActiva = "activ"});
        // Forty invoices of 100.00 give the worker something to collect on from its first round.
        for (int i = 1; i <= 40; ++i) {
            Invoices::add(db, {.number = std::to_string(i), .total = "100.00"});
        }
    }

    // Reads the mark through a connection of its own, opened directly rather than through StartUp.
    bool marked() {
        Database db = Database::open(home_.companyDatabase("RO1"), kKey);
        return RestWatch::restsMayBeWrong(db);
    }

    // The rests as a restart leaves them equal those of a full recomputation of the same rows.
    void expectRestartLeavesRecomputedRests(const std::string& at) {
        // A fresh Program is a restart. Its rests are read first, then recomputed in full on the
        // same connection and compared, and the mark must be clear afterwards.
        Program program(home_);
        Database& db = program.open();
        const auto afterRestart = rests(db);
        RestDePlata::Recalculeaza_RestDePlata(db);
        EXPECT_EQ(afterRestart, rests(db)) << at;
        EXPECT_FALSE(RestWatch::restsMayBeWrong(db)) << at;
    }

    TempDir dir_;
    HomeFolder home_{dir_.path() / "home"};
};

// The program killed at random moments of its work, again and again on one file: every write
// it made kept the rests right in its own transaction, so nothing marks the file, the restart
// recomputes nothing, and its rests are those a full recomputation gives.
TEST_F(RestsAtRestartTest, AfterEveryKillTheRestartFindsTheRestsRight) {
    expectRestartLeavesRecomputedRests("the first opening");
    std::mt19937 random(35);
    // The loop variable shadows the kill function, hence ::kill below.
    for (int kill = 0; kill < 30; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) workUntilKilled(home_, static_cast<unsigned>(kill));
        // Waits 20 to 139 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 120));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The worker loops forever, so ending by itself means it took one of its _exit paths.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the work ended by itself: " << status;

        const std::string at = "after kill " + std::to_string(kill);
        // Each of the program's writes kept the rests in its own transaction, so none may leave
        // the mark.
        EXPECT_FALSE(marked()) << at << ": the program's own writes marked the file";
        expectRestartLeavesRecomputedRests(at);
    }
    Database db = Database::open(home_.companyDatabase("RO1"), kKey);
    // sum(Anulat <> 0) counts the collections that ended cancelled.
    const auto done = Rows::select(db, "SELECT count(*), sum(Anulat <> 0) FROM tblIncasari").at(0);
    EXPECT_GT(std::stoi(done.at(0).value_or("0")), 10) << "the work collected hardly anything";
    EXPECT_GT(std::stoi(done.at(1).value_or("0")), 0) << "the work cancelled nothing";
}

// Another writer (an older build, the sqlcipher shell) changes what the rests depend on without
// keeping them; the next start repairs them, also when it is itself killed while repairing.
TEST_F(RestsAtRestartTest, AnotherWritersChangesAreRepairedByTheNextStart) {
    expectRestartLeavesRecomputedRests("the first opening");
    {
        Program program(home_);
        Database& db = program.open();
        // One receipt pays 25.00 on each of the first three listed invoices, leaving each at 75.
        SelIncasareModel invoices(db, program.prompter(), kClock, home_.companySettings("RO1"), {});
        invoices.Form_Load();
        invoices.cboClientNume_Click(1);
        for (std::size_t row = 0; row < 3; ++row) {
            invoices.tick(row, true);
            invoices.txtValDeIncasat_Change("25.00");
        }
        ASSERT_TRUE(invoices.cmdIncasare_Click());
        IncasareModel collection(db, program.prompter(), kClock, invoices);
        collection.Form_Load();
        collection.cboTipDocumentIncasare_Click("Chitanta");
        ASSERT_TRUE(collection.cmdIncaseaza_Click());
    }
    {
        // Opened directly, not through StartUp, this connection plays the other writer that does
        // not keep rests.
        Database other = Database::open(home_.companyDatabase("RO1"), kKey);
        // Removes the share with the lowest ID, so one invoice shows 75 while nothing is collected
        // on it any more.
        other.executeScript(
            "DELETE FROM tblIncasaridefalcate WHERE ID = (SELECT min(ID) FROM "
            "tblIncasaridefalcate)");
    }
    // The delete alone must set the mark.
    ASSERT_TRUE(marked());

    // A start killed before its recomputation commits leaves the mark: the next one repairs.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Database db = Database::open(home_.companyDatabase("RO1"), kKey);
        // The child trusts its own writes, takes the write lock and recomputes inside the open
        // transaction. It then kills itself before committing, so the recomputation is rolled back
        // and the mark must survive.
        RestWatch::trustOwnWrites(db);
        db.executeScript("BEGIN IMMEDIATE");
        RestDePlata::Recalculeaza_RestDePlata(db);
        ::kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(marked());

    Program program(home_);
    Database& db = program.open();
    const auto paid = Rows::select(db,
                                   "SELECT count(*) FROM tblDocumente WHERE RestDePlata = '75' "
                                   "OR RestDePlata = '75.00'");
    // After the repair the invoice that lost its share is back at 100, and the other two stay at
    // 75. Both spellings are accepted.
    EXPECT_EQ(paid.at(0).at(0), "2") << "the deleted share still lowers its invoice's rest";
    const auto afterRestart = rests(db);
    RestDePlata::Recalculeaza_RestDePlata(db);
    // The repaired rests must match a second full recomputation, and the repair must have cleared
    // the mark.
    EXPECT_EQ(afterRestart, rests(db));
    EXPECT_FALSE(RestWatch::restsMayBeWrong(db));
}

}  // namespace
}  // namespace quorint::test
