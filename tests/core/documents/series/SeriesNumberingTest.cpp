/*
 * Tests SeriesNumbering, which proposes, reserves and records document numbers for a document type
 * and series text in a company file. next() reads the stored documents of the series and returns
 * one past the greatest leading number, or the series counter when none is stored, together with
 * the series row ID. freeNumber() must run inside a transaction and moves past any number another
 * connection stored meanwhile. raiseCounter() then sets the counter one past the number taken, and
 * heldByAnother() checks a modified document's number against the other documents. Each test
 * builds its own file through CompanyFile, and the concurrency case uses two forked processes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Rows.h"
#include "TempDir.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/series/SeriesNumbering.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint::test {
namespace {

// A document row to seed: its type, series text and number, all as text.
struct StoredDocument {
    std::string type;
    std::string series;
    std::string number;
};

// A next() scenario: series rows and documents to seed, the type and series asked for, and the
// expected number and series ID, where 0 stands for no matching series row.
struct NumberingCase {
    const char* name;
    std::vector<DocumentSeriesRow> series;
    std::vector<StoredDocument> documents;
    std::string seriesType;
    std::string seriesText;
    std::string expectedNumber;
    std::int64_t expectedSeriesId;
};

void PrintTo(const NumberingCase& c, std::ostream* out) { *out << c.name; }

// Builds a series row whose first and current numbers are both current; an empty active leaves it
// unmarked.
DocumentSeriesRow seriesRow(std::string type, std::string series, std::int64_t current,
                            std::string active = "") {
    return {.FurnizorTipDocument = std::move(type),
            .FurnizorSerieDocument = std::move(series),
            .FurnizorPrimulNrDocument = current,
            .FurnizorNrCurentDocument = current,
            .FurnizorSerieActiva = std::move(active)};
}

// A company file in its own temporary directory, with one open connection. dir_ is declared before
// db, so the database is destroyed before the directory.
class CompanyFile {
  public:
    CompanyFile() {
        CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma", "RO1", {});
        db.emplace(Database::open(file(), "pw"));
    }
    std::filesystem::path file() const { return dir_.path() / "RO1.db"; }

    // Stores on the connection passed in when there is one, else on db, so a test can play a
    // second installation.
    void store(const StoredDocument& document, Database* on = nullptr) {
        DocumentStore(on ? *on : *db)
            .addDocument({.TipDocument = document.type,
                          .SerieDocument = document.series,
                          .NumarDocument = document.number});
    }

  private:
    TempDir dir_;

  public:
    std::optional<Database> db;
};

class NextNumberTest : public ::testing::TestWithParam<NumberingCase> {};

// Rows are added in case order, so the expected series ID is the position of the matching row
// among the added series.
TEST_P(NextNumberTest, FollowsTheGreatestStoredNumberOrSeedsFromTheCounter) {
    CompanyFile company;
    DocumentSeriesStore seriesStore(*company.db);
    for (const DocumentSeriesRow& row : GetParam().series) seriesStore.add(row);
    for (const StoredDocument& document : GetParam().documents) company.store(document);

    const SeriesNumbering::Next next =
        SeriesNumbering(*company.db).next(GetParam().seriesType, GetParam().seriesText);

    EXPECT_EQ(next.number, GetParam().expectedNumber);
    EXPECT_EQ(next.seriesId, GetParam().expectedSeriesId);
}

// Examples: 9 and 10 give 11, so 10 is compared as a number, not as text. 0007 counts as 7, giving
// 8. Storno and avans invoices share the sequence: greatest 3 gives 4. The Proforma series A stays
// apart. Case is ignored. A% matches neither AB nor A, leaving counter 20. X12 and " 12" count as
// 0, giving 1, and the counter 30 is ignored once documents exist. 12/B counts as 12, giving 13.
// With no series row, 4 still gives 5 with ID 0, and nothing at all gives an empty number.
INSTANTIATE_TEST_SUITE_P(
    Series, NextNumberTest,
    ::testing::Values(NumberingCase{"FirstDocumentTakesTheCounterAsItIs",
                                    {seriesRow("Factura", "A", 100)},
                                    {},
                                    "Factura",
                                    "A",
                                    "100",
                                    1},
                      NumberingCase{"NumericNotTextOrder",
                                    {seriesRow("Factura", "A", 1)},
                                    {{"Factura", "A", "9"}, {"Factura", "A", "10"}},
                                    "Factura",
                                    "A",
                                    "11",
                                    1},
                      NumberingCase{"LeadingZerosAreDropped",
                                    {seriesRow("Factura", "A", 1)},
                                    {{"Factura", "A", "0007"}, {"Factura", "A", "3"}},
                                    "Factura",
                                    "A",
                                    "8",
                                    1},
                      NumberingCase{"ReversalAndAdvanceInvoicesShareTheSequence",
                                    {seriesRow("Factura", "A", 1)},
                                    {{"Factura", "A", "1"},
                                     {"Factura storno", "A", "3"},
                                     {"Factura", "A", "2"},
                                     {"Factura avans", "A", "2"}},
                                    "Factura",
                                    "A",
                                    "4",
                                    1},
                      NumberingCase{"ProformaAndInvoiceSeriesOfOneTextAreApart",
                                    {seriesRow("Proforma", "A", 1), seriesRow("Factura", "A", 1)},
                                    {{"Proforma", "A", "40"}, {"Factura", "A", "2"}},
                                    "Factura",
                                    "A",
                                    "3",
                                    2},
                      NumberingCase{"SeriesAndTypeIgnoreCase",
                                    {seriesRow("Factura", "A", 1)},
                                    {{"FACTURA", "a", "5"}, {"factura STORNO", "A", "6"}},
                                    "Factura",
                                    "A",
                                    "7",
                                    1},
                      NumberingCase{"SeriesIsNotAPrefixNorAPattern",
                                    {seriesRow("Factura", "A%", 20)},
                                    {{"Factura", "AB", "50"}, {"Factura", "A", "60"}},
                                    "Factura",
                                    "A%",
                                    "20",
                                    1},
                      NumberingCase{"NumberWithoutLeadingDigitCountsAsZero",
                                    {seriesRow("Aviz", "AV", 30)},
                                    {{"Aviz", "AV", "X12"}, {"Aviz", "AV", " 12"}},
                                    "Aviz",
                                    "AV",
                                    "1",
                                    1},
                      NumberingCase{"DigitsBeforeASuffixCount",
                                    {seriesRow("Aviz", "AV", 1)},
                                    {{"Aviz", "AV", "12/B"}, {"Aviz", "AV", "4"}},
                                    "Aviz",
                                    "AV",
                                    "13",
                                    1},
                      NumberingCase{"DocumentsWithoutSeriesRowStillNumber",
                                    {},
                                    {{"Factura", "Z", "4"}},
                                    "Factura",
                                    "Z",
                                    "5",
                                    0},
                      NumberingCase{"NothingAtAll", {}, {}, "Factura", "Z", "", 0},
                      NumberingCase{"ReceiptSeriesIsNotAnInvoiceSeries",
                                    {seriesRow("Chitanta", "A", 7), seriesRow("Factura", "A", 3)},
                                    {},
                                    "Factura",
                                    "A",
                                    "3",
                                    2}),
    [](const auto& test) { return std::string(test.param.name); });

// Each pass takes the proposal, raises the counter past it and stores the document, so the next
// proposal follows it: 100, then 101, leaving the counter at 102.
TEST(SeriesNumberingTest, CounterMovesPastEachNewDocument) {
    CompanyFile company;
    const std::int64_t id = DocumentSeriesStore(*company.db).add(seriesRow("Factura", "A", 100));
    SeriesNumbering numbering(*company.db);

    for (const char* expected : {"100", "101"}) {
        const SeriesNumbering::Next next = numbering.next("Factura", "A");
        ASSERT_EQ(next.number, expected);
        numbering.raiseCounter(next.seriesId, next.number);
        company.store({"Factura", "A", next.number});
    }

    EXPECT_EQ(Rows::select(*company.db,
                           "SELECT FurnizorNrCurentDocument FROM tblSeriiDocumenteFurnizor "
                           "WHERE ID = " +
                               std::to_string(id)),
              (std::vector<Rows::Row>{{"102"}}));
    // Series ID 0 means no row, so raising it must change nothing: the only row keeps 102 despite
    // the larger number.
    numbering.raiseCounter(0, "500");
    EXPECT_EQ(Rows::select(*company.db,
                           "SELECT FurnizorNrCurentDocument FROM "
                           "tblSeriiDocumenteFurnizor"),
              (std::vector<Rows::Row>{{"102"}}));
}

// Taking a number outside a transaction is refused with std::logic_error.
TEST(SeriesNumberingTest, NumberTakenOnlyInsideATransaction) {
    CompanyFile company;
    EXPECT_THROW(SeriesNumbering(*company.db).freeNumber("Factura", "A", "1"), std::logic_error);
}

// Both connections propose before either writes, so both see the empty series and offer its
// counter 100.
TEST(SeriesNumberingTest, NumberTakenMeanwhileOnAnotherConnectionMovesOn) {
    CompanyFile company;
    DocumentSeriesStore(*company.db).add(seriesRow("Factura", "A", 100));
    Database other = Database::open(company.file(), "pw");
    SeriesNumbering mine(*company.db);
    SeriesNumbering theirs(other);

    const std::string proposedHere = mine.next("Factura", "A").number;
    const std::string proposedThere = theirs.next("Factura", "A").number;
    ASSERT_EQ(proposedHere, "100");
    ASSERT_EQ(proposedThere, "100");
    {
        // The other installation takes and stores 100 in its own transaction, and commits before
        // this connection starts one.
        Transaction transaction(other, Transaction::Mode::Immediate);
        ASSERT_EQ(theirs.freeNumber("Factura", "A", proposedThere), "100");
        company.store({"Factura", "A", "100"}, &other);
        transaction.commit();
    }

    // This connection's proposal is now stale; inside its transaction, freeNumber sees the
    // committed 100 and moves on.
    Transaction transaction(*company.db, Transaction::Mode::Immediate);
    EXPECT_EQ(mine.freeNumber("Factura", "A", proposedHere), "101");
    // A number nobody holds stays, though it is not the next one.
    EXPECT_EQ(mine.freeNumber("Factura", "A", "0050"), "0050");
    // The stored "100" is the number 0100 too, in series "a" as in "A".
    EXPECT_EQ(mine.freeNumber("Factura", "a", "0100"), "101");
}

// Two installations sharing one file: separate processes, each proposing its numbers before
// it takes the write lock, as the editor does when it opens.
TEST(SeriesNumberingTest, TwoProcessesNumberingAtOnceNeverShareANumber) {
    // Counter 1 and no documents, so numbering starts at 1 and 400 documents should end at 400.
    CompanyFile company;
    DocumentSeriesStore(*company.db).add(seriesRow("Factura", "A", 1));
    constexpr int kEach = 200;
    std::vector<pid_t> children;
    // Each child opens its own connection after the fork, never returns into the test framework,
    // and reports only through its exit code: 1 on any exception.
    for (int child = 0; child < 2; ++child) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid > 0) {
            children.push_back(pid);
            continue;
        }
        int failures = 0;
        try {
            Database db = Database::open(company.file(), "pw");
            SeriesNumbering numbering(db);
            DocumentStore documents(db);
            for (int i = 0; i < kEach; ++i) {
                // The proposal is read before the transaction and may be stale once the lock is
                // held. freeNumber moves past whatever the other process committed, and the
                // number, the counter and the document then commit together.
                const SeriesNumbering::Next next = numbering.next("Factura", "A");
                Transaction transaction(db, Transaction::Mode::Immediate);
                const std::string number = numbering.freeNumber("Factura", "A", next.number);
                numbering.raiseCounter(next.seriesId, number);
                documents.addDocument(
                    {.TipDocument = "Factura", .SerieDocument = "A", .NumarDocument = number});
                transaction.commit();
            }
        } catch (const std::exception&) {
            failures = 1;
        }
        // _exit skips atexit handlers and stdio flushing, so the child runs none of the parent's
        // teardown and does not repeat its buffered output.
        _exit(failures);
    }
    for (const pid_t pid : children) {
        int status = 0;
        // The parent waits for both children and expects each to exit normally with status 0.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // Both children's documents must be present, and every number must be distinct.
    const auto numbers = Rows::select(*company.db, "SELECT NumarDocument FROM tblDocumente");
    ASSERT_EQ(numbers.size(), 2u * kEach);
    std::set<std::string> distinct;
    // A NULL number counts as the empty string.
    for (const Rows::Row& row : numbers) distinct.insert(row[0].value_or(""));
    EXPECT_EQ(distinct.size(), 2u * kEach);
    // The set orders strings, so "1" comes first only if it was used. The next proposal and the
    // counter must both be 401, one past the 400 numbers taken.
    EXPECT_EQ(*distinct.begin(), "1");
    EXPECT_EQ(SeriesNumbering(*company.db).next("Factura", "A").number,
              std::to_string(2 * kEach + 1));
    EXPECT_EQ(
        Rows::select(*company.db, "SELECT FurnizorNrCurentDocument FROM tblSeriiDocumenteFurnizor"),
        (std::vector<Rows::Row>{{std::to_string(2 * kEach + 1)}}));
}

// Seeds invoice 12, reversal 13 and proforma 14, all in series A.
TEST(SeriesNumberingTest, ModifiedDocumentMayKeepItsOwnNumberButNotTakeAnother) {
    CompanyFile company;
    DocumentStore documents(*company.db);
    const std::int64_t twelve = documents.addDocument(
        {.TipDocument = "Factura", .SerieDocument = "A", .NumarDocument = "12"});
    documents.addDocument(
        {.TipDocument = "Factura storno", .SerieDocument = "A", .NumarDocument = "13"});
    documents.addDocument({.TipDocument = "Proforma", .SerieDocument = "A", .NumarDocument = "14"});
    SeriesNumbering numbering(*company.db);

    // A document's own number, checked with its own ID, is not held by another.
    EXPECT_FALSE(numbering.heldByAnother("Factura", "A", "12", twelve));
    // 013 reads as 13, which the reversal holds in the sequence it shares with invoices.
    EXPECT_TRUE(numbering.heldByAnother("Factura", "A", "013", twelve));
    // 14 belongs to a proforma, whose sequence is separate, so the invoice may take it.
    EXPECT_FALSE(numbering.heldByAnother("Factura", "A", "14", twelve));
}

}  // namespace
}  // namespace quorint::test
