/*
 * Checks that Recalculeaza_RestDePlata works inside a transaction the caller already holds, so its
 * update of RestDePlata commits or rolls back together with the caller's new collection. The test
 * inserts a collection of 30.25 for an invoice of 100.50 inside an immediate Transaction and
 * recomputes. It then either commits or lets the Transaction leave scope, and reopens the file to
 * see what was kept.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "TempDir.h"
#include "core/collections/RestDePlata.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint::test {
namespace {

// One way the caller ends its transaction, with the rest and the number of collections the
// reopened file must show.
struct Case {
    const char* name;
    bool callerCommits;
    // What the file holds afterwards.
    std::string rest;
    int collections;
};

// Lets gtest print a case by its name.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// A collection is saved together with the recomputation it causes: both land in the file, or
// neither does.
class RecalculationInTransactionTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(file(), "pw"));
        db_->execute(
            "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument, "
            "TotalValoareValuta_Ron, RestDePlata, Anulat) VALUES ('Factura', 'FCT', '1', ?, ?, 0)",
            "100.50", "100.50");
    }

    std::filesystem::path file() const { return dir_.path() / "RO1.db"; }

    // Reads the only invoice's rest as the text the column holds.
    static std::string rest(Database& db) {
        auto query = db.prepare("SELECT RestDePlata FROM tblDocumente");
        EXPECT_TRUE(query.step());
        return query.text(0);
    }

    static int collections(Database& db) {
        auto query = db.prepare("SELECT count(*) FROM tblIncasari");
        EXPECT_TRUE(query.step());
        return static_cast<int>(query.integer(0));
    }

    TempDir dir_;
    std::optional<Database> db_;
};

TEST_P(RecalculationInTransactionTest, JoinsTheCallersTransaction) {
    const Case& c = GetParam();
    {
        Transaction caller(*db_, Transaction::Mode::Immediate);
        db_->execute(
            "INSERT INTO tblIncasari (ValoareIncasare, Date_Factura, Anulat) VALUES (?, ?, 0)",
            "30.25", "FCT1 / 05.02.2024(partial), ");
        db_->execute(
            "INSERT INTO tblIncasaridefalcate (IDFactura, IDIncasare, ValoareIncasare, Anulat) "
            "VALUES ('1', ?, ?, 0)",
            std::to_string(db_->lastInsertRowId()), "30.25");
        // The recomputation must not throw with a transaction already open, and its result is
        // visible inside that transaction: 100.50 - 30.25 = 70.25.
        ASSERT_NO_THROW(RestDePlata::Recalculeaza_RestDePlata(*db_));
        EXPECT_EQ(rest(*db_), "70.25");
        // Without commit, leaving the block destroys caller, and the reopened file must show
        // neither the collection nor the new rest.
        if (c.callerCommits) caller.commit();
    }
    // In either case no transaction stays open once the block ends.
    EXPECT_FALSE(db_->inTransaction());
    // A second connection sees only what reached the file.
    Database reopened = Database::open(file(), "pw");
    EXPECT_EQ(rest(reopened), c.rest);
    EXPECT_EQ(collections(reopened), c.collections);
}

INSTANTIATE_TEST_SUITE_P(Callers, RecalculationInTransactionTest,
                         ::testing::Values(Case{"CallerCommits", true, "70.25", 1},
                                           Case{"CallerRollsBack", false, "100.50", 0}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quorint::test
