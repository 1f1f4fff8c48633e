/*
 * Tests RestWatch, which marks a company file whose stored rests may no longer agree with its
 * invoices, allocations and collections. A connection that calls trustOwnWrites writes without
 * marking. Any other connection marks the file when it changes something a rest depends on.
 * markRecomputed clears the mark, but only if it commits. A file without the watch's triggers and
 * qxStareRest table always reports that its rests may be wrong.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Invoices.h"
#include "Rows.h"
#include "TempDir.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RestWatch.h"
#include "core/foundation/storage/SchemaUpgrade.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint::test {
namespace {

// A company with one invoice paid in part by one standing collection, its rests recomputed:
// `program` is a connection of this build, `other` one of a writer that does not keep the
// rests (an older build, the sqlcipher shell).
class RestWatchTest : public ::testing::Test {
  protected:
    // trustOwnWrites comes before the setup writes, so they leave no mark. The closing
    // markRecomputed starts every test unmarked.
    RestWatchTest() {
        CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma SRL", "RO1", {});
        program_.emplace(Database::open(file(), "pw"));
        RestWatch::trustOwnWrites(*program_);
        Database& db = *program_;
        invoice_ = Invoices::add(db, {.number = "1", .total = "100"});
        // Collection 5 of 40 is allocated to the invoice of 100, so its rest is set by hand to 100
        // - 40 = 60 before the rests are declared recomputed.
        db.execute("INSERT INTO tblIncasari (ID, ValoareIncasare, Anulat) VALUES (5, '40', 0)");
        db.execute(
            "INSERT INTO tblIncasaridefalcate (IDFactura, IDIncasare, ValoareIncasare, Anulat) "
            "VALUES (?, '5', '40', 0)",
            std::to_string(invoice_));
        db.execute("UPDATE tblDocumente SET RestDePlata = '60' WHERE ID = ?", invoice_);
        RestWatch::markRecomputed(db);
    }

    std::filesystem::path file() const { return dir_.path() / "RO1.db"; }
    // Each call returns a fresh connection without trustOwnWrites, the writer that does not keep
    // the rests.
    Database other() { return Database::open(file(), "pw"); }

    TempDir dir_;
    // The connection is optional so that it can be emplaced once the schema exists.
    std::optional<Database> program_;
    std::int64_t invoice_ = 0;
};

// A new company holds no invoice and is trusted; a file brought up from an older version is
// recomputed once, whatever wrote it before.
TEST_F(RestWatchTest, ANewFileIsTrustedAnUpgradedOneRecomputedOnce) {
    TempDir dir;
    CompanySchema::Creaza_Baza_Date_Firma(dir.path() / "new.db", "pw", "Firma", "RO2", {});
    Database db = Database::open(dir.path() / "new.db", "pw");
    EXPECT_FALSE(RestWatch::restsMayBeWrong(db));

    // Lowering user_version makes the file look like an older version, so bringUpToDate upgrades
    // it and marks it.
    db.executeScript("PRAGMA user_version = 12");
    SchemaUpgrade::bringUpToDate(db);
    EXPECT_TRUE(RestWatch::restsMayBeWrong(db));
    RestWatch::markRecomputed(db);
    EXPECT_FALSE(RestWatch::restsMayBeWrong(db));
}

// Every change a rest depends on, made by a writer that does not keep the rests, marks the
// file; the same change made by the program does not, and the program's statement itself
// still lands whole.
TEST_F(RestWatchTest, ChangesARestDependsOnMarkTheFileOnlyWhenAnotherWriterMakesThem) {
    // The last two cases change columns no rest depends on, so even another writer leaves no mark.
    struct Case {
        const char* what;
        const char* sql;
        bool marks;
    } const cases[] = {
        {"an invoice added",
         "INSERT INTO tblDocumente (TipDocument, TotalValoareValuta_Ron, "
         "RestDePlata) VALUES ('Factura', '10', '10')",
         true},
        {"a total changed", "UPDATE tblDocumente SET TotalValoareValuta_Ron = '90'", true},
        {"a rest changed", "UPDATE tblDocumente SET RestDePlata = '1'", true},
        {"a type changed", "UPDATE tblDocumente SET TipDocument = 'Proforma'", true},
        {"an allocation added",
         "INSERT INTO tblIncasaridefalcate (IDFactura, IDIncasare, "
         "ValoareIncasare) VALUES ('1', '5', '1')",
         true},
        {"an allocation changed", "UPDATE tblIncasaridefalcate SET ValoareIncasare = '1'", true},
        {"an allocation deleted", "DELETE FROM tblIncasaridefalcate", true},
        {"a collection cancelled", "UPDATE tblIncasari SET Anulat = -1", true},
        {"a collection deleted", "DELETE FROM tblIncasari", true},
        {"a collection added", "INSERT INTO tblIncasari (ValoareIncasare) VALUES ('3')", true},
        {"a client renamed on its documents", "UPDATE tblDocumente SET ClientNume = 'Beta'", false},
        {"a collection's text changed", "UPDATE tblIncasari SET Date_Factura = 'x'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Transaction transaction(*program_);
            // The rise in totalChanges shows that the program's statement took effect even with
            // the watch in place.
            const long long before = program_->totalChanges();
            program_->executeScript(c.sql);
            EXPECT_GT(program_->totalChanges(), before) << "the program's own write was dropped";
            // The transaction is never committed, so the program's change rolls back when the
            // scope ends.
            EXPECT_FALSE(RestWatch::restsMayBeWrong(*program_));
        }
        {
            Database db = other();
            Transaction transaction(db);
            db.executeScript(c.sql);
            // The other writer's mark is seen inside its own transaction, which rolls back at the
            // scope's end so the next case starts clean.
            EXPECT_EQ(RestWatch::restsMayBeWrong(db), c.marks);
        }
        EXPECT_FALSE(RestWatch::restsMayBeWrong(*program_)) << "a rolled-back write marks";
    }
}

TEST_F(RestWatchTest, AMarkStaysUntilARecomputationClearsIt) {
    {
        Database db = other();
        // Another writer moves the rest away and back to 60. The net value is unchanged, yet the
        // file stays marked.
        db.execute("UPDATE tblDocumente SET RestDePlata = '100' WHERE ID = ?", invoice_);
        db.execute("UPDATE tblDocumente SET RestDePlata = '60' WHERE ID = ?", invoice_);
    }
    // The program writing the same value does not clear the mark.
    program_->execute("UPDATE tblDocumente SET RestDePlata = '60' WHERE ID = ?", invoice_);
    EXPECT_TRUE(RestWatch::restsMayBeWrong(*program_)) << "the program's write cleared a mark";
    {
        Transaction transaction(*program_);
        // This recomputation is rolled back with its transaction, so the mark survives.
        RestWatch::markRecomputed(*program_);
    }
    EXPECT_TRUE(RestWatch::restsMayBeWrong(*program_)) << "a rolled-back recomputation cleared";
    RestWatch::markRecomputed(*program_);
    EXPECT_FALSE(RestWatch::restsMayBeWrong(*program_));
}

TEST_F(RestWatchTest, AFileWithoutTheWatchIsAlwaysRecomputed) {
    // Every trigger and then the state table are dropped, leaving a file without the watch.
    for (const Rows::Row& trigger :
         Rows::select(*program_, "SELECT name FROM sqlite_master WHERE type = 'trigger'")) {
        program_->executeScript("DROP TRIGGER " + trigger.at(0).value_or(""));
    }
    program_->executeScript("DROP TABLE qxStareRest");
    Database db = other();
    // On such a file, trustOwnWrites and markRecomputed cannot make the rests trusted.
    RestWatch::trustOwnWrites(db);
    RestWatch::markRecomputed(db);
    EXPECT_TRUE(RestWatch::restsMayBeWrong(db));
    db.execute("UPDATE tblDocumente SET RestDePlata = '1' WHERE ID = ?", invoice_);
    // The write still lands, so nothing left behind refers to the dropped table.
    EXPECT_EQ(Invoices::rest(db, invoice_), "1") << "a stored trigger failed the write";
}

}  // namespace
}  // namespace quorint::test
