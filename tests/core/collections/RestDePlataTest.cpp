/*
 * Drives Recalculeaza_RestDePlata with table cases of invoices, collections and their shares,
 * written straight into a new company file. write inserts each Invoice into tblDocumente, and each
 * Collection into tblIncasari with its Share rows in tblIncasaridefalcate, turning a share's
 * invoice index into the inserted ID. rests reads RestDePlata back by those IDs. In the cases,
 * each Factura's rest is its total less the shares of collections not cancelled with -1, while
 * other types keep their value. A second run must write nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/collections/RestDePlata.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RestWatch.h"

namespace quorint::test {
namespace {

// One tblDocumente row. An empty total or rest is written as NULL.
struct Invoice {
    std::string series;
    std::string number;
    std::optional<std::string> total;
    std::optional<std::string> rest;
    // Only "Factura" is recomputed, and the other types keep their rest.
    std::string type = "Factura";
    // Written to Anulat; -1 marks a cancelled invoice, which is still recomputed.
    int cancelled = 0;
};

// What one collection allots to one invoice of the case (its index in `invoices`).
struct Share {
    std::size_t invoice;
    std::string amount;
};

// One tblIncasari row with its shares. Its own ValoareIncasare is written as 0, so only the shares
// pay.
struct Collection {
    std::vector<Share> shares;
    // Written to Anulat. -1 drops every share of the collection, while 0 and NULL both count.
    std::optional<int> cancelled = 0;
    // Only the text a receipt prints; the shares say what is paid.
    std::string dateFactura{};
};

struct Case {
    const char* name;
    std::vector<Invoice> invoices;
    std::vector<Collection> collections;
    // RestDePlata of each invoice afterwards, in the order above.
    std::vector<std::optional<std::string>> expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const std::vector<Case> kCases = {
    // Both read "F11" in a collection's text.
    {"SeriesEndingInADigitIsNotAnotherInvoice",
     {{"F1", "1", "100", "100"}, {"F", "11", "100", "100"}},
     {{{{0, "5"}}, 0, "F11 / 05.02.2024(partial), "}},
     {"95", "100"}},
    {"InvoiceWithoutCollectionsGetsItsTotal",
     {{"FCT", "1", "118.5", "3"}, {"FCT", "12", "200", "200"}},
     {{{{1, "200"}}}},
     {"118.5", "0"}},
    {"HalfPaidInvoiceKeepsTheOtherHalf",
     {{"FCT", "7", "240.50", "240.50"}},
     {{{{0, "120.25"}}}},
     {"120.25"}},
    {"SeveralCollectionsAddUp",
     {{"FCT", "7", "100", "100"}},
     {{{{0, "10.10"}}}, {{{0, "20.20"}}}},
     {"69.7"}},
    {"ACollectionOfSeveralInvoicesPaysEachItsShare",
     {{"FCT", "1", "100", "40"}, {"FCT", "2", "100", "100"}, {"FCT", "3", "100", "100"}},
     {{{{0, "10"}}}, {{{0, "50"}, {1, "55"}}}},
     {"40", "45", "100"}},
    // A paid invoice whose collection was lost from the books is owed again; a value already
    // right keeps its text.
    {"RestFollowsTheSharesWhateverItWas",
     {{"FCT", "1", "100", "0"},
      {"FCT", "2", "100", "0.00"},
      {"FCT", "3", "100", ""},
      {"FCT", "4", "100", std::nullopt},
      {"FCT", "5", "100", "abc"}},
     {{{{1, "100"}}}},
     {"100", "0.00", "100", "100", "100"}},
    {"CancelledCollectionIsNotCounted",
     {{"FCT", "1", "100", "100"}, {"FCT", "2", "100", "100"}, {"FCT", "3", "100", "100"}},
     {{{{0, "60"}}, -1}, {{{1, "60"}}, std::nullopt}, {{{2, "60"}}, 0}},
     {"100", "40", "40"}},
    {"CancelledInvoiceIsStillRecomputed",
     {{"FCT", "1", "100", "100", "Factura", -1}},
     {{{{0, "25"}}}},
     {"75"}},
    {"OnlyTypeFacturaIsRecomputed",
     {{"FCT", "1", "100", "100", "Proforma"},
      {"FCT", "2", "100", "100", "Factura avans"},
      {"FCT", "3", "100", "100", "Factura storno"},
      {"FCT", "4", "100", "100", "Aviz"}},
     {{{{0, "25"}, {1, "25"}}}},
     {"100", "100", "100", "100"}},
    // A collection's text that names an invoice pays nothing without a share.
    {"TextAlonePaysNothing",
     {{"FCT", "9", "100", "60"}},
     {{{}, 0, "FCT9 / 01.03.2024(partial), "}, {{}, 0, "Avans FCT9 contract  "}},
     {"100"}},
    // Binary fractions would leave residues such as -0.0000000000000000555 here, and a paid
    // invoice would stay listed as unpaid.
    {"PaymentsAddUpExactly",
     {{"FCT", "1", "0.3", "0.3"}, {"FCT", "2", "0.07", "0.07"}, {"FCT", "3", "12345.67", "1"}},
     {{{{0, "0.1"}}}, {{{0, "0.2"}, {1, "0.01"}}}, {{{1, "0.06"}}}, {{{2, "12335.96"}}}},
     {"0", "0", "9.71"}},
    // Only damaged rows hold such numbers; the other invoices are still recomputed.
    {"SumsBeyondTheRangeLeaveTheInvoiceAsItIs",
     {{"FCT", "1", "100", "100"},
      {"FCT", "2", "100", "100"},
      {"FCT", "3", "-170141183460469231731", "-5"}},
     {{{{0, "100000000000000000000"}}},
      {{{0, "100000000000000000000"}}},
      {{{1, "30"}}},
      {{{2, "170141183460469231731"}}}},
     {"100", "70", "-5"}},
    {"NumbersAreReadFromTheirLeadingCharacters",
     {{"FCT", "1", "150.75 lei", "150.75"}, {"FCT", "2", std::nullopt, "10"}},
     {{{{0, "50.25 RON"}}}, {{{1, "4"}}}},
     {"100.5", "-4"}},
};

class RestDePlataTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
    }

    // Invoices are inserted first, so a Share's index can become the invoice's ID. IDs are bound
    // as text, the way the allocation store keeps them.
    std::vector<std::int64_t> write(const Case& c) {
        std::vector<std::int64_t> ids;
        auto invoice = db_->prepare(
            "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument, "
            "TotalValoareValuta_Ron, RestDePlata, Anulat) VALUES (?, ?, ?, ?, ?, ?)");
        for (const Invoice& i : c.invoices) {
            invoice.bindAll(i.type, i.series, i.number);
            // Bind positions count from 1. A missing total or rest is bound as NULL rather than as
            // empty text.
            i.total ? invoice.bind(4, *i.total) : invoice.bindNull(4);
            i.rest ? invoice.bind(5, *i.rest) : invoice.bindNull(5);
            // The same statement serves every invoice, with all six positions bound again before
            // each run.
            invoice.bind(6, i.cancelled).run();
            ids.push_back(db_->lastInsertRowId());
        }
        auto collection = db_->prepare(
            "INSERT INTO tblIncasari (ValoareIncasare, Date_Factura, Anulat) VALUES (?, ?, ?)");
        auto share = db_->prepare(
            "INSERT INTO tblIncasaridefalcate (IDFactura, IDIncasare, ValoareIncasare, Anulat) "
            "VALUES (?, ?, ?, 0)");
        for (const Collection& p : c.collections) {
            collection.bindAll("0", p.dateFactura);
            p.cancelled ? collection.bind(3, *p.cancelled) : collection.bindNull(3);
            collection.run();
            const std::int64_t collectionId = db_->lastInsertRowId();
            for (const Share& s : p.shares) {
                // ids.at throws on an index outside the case's invoices, which fails the test
                // instead of reading past the vector.
                share.bindAll(std::to_string(ids.at(s.invoice)), std::to_string(collectionId),
                              s.amount);
                share.run();
            }
        }
        return ids;
    }

    std::vector<std::optional<std::string>> rests(const std::vector<std::int64_t>& ids) {
        std::vector<std::optional<std::string>> values;
        auto query = db_->prepare("SELECT RestDePlata FROM tblDocumente WHERE ID = ?");
        for (const auto id : ids) {
            query.bind(1, id);
            EXPECT_TRUE(query.step());
            // A NULL rest is kept apart from an empty string.
            values.push_back(query.isNull(0) ? std::nullopt : std::optional(query.text(0)));
            // reset lets the same statement be stepped again for the next ID.
            query.reset();
        }
        return values;
    }

    TempDir dir_;
    std::optional<Database> db_;
};

TEST_P(RestDePlataTest, RecomputesFromTheCollections) {
    const Case& c = GetParam();
    const auto ids = write(c);
    RestDePlata::Recalculeaza_RestDePlata(*db_);
    EXPECT_EQ(rests(ids), c.expected);
}

// Once the rests are right, a second run must leave the connection's change count exactly where it
// was.
TEST_P(RestDePlataTest, SecondRunChangesNothing) {
    const Case& c = GetParam();
    const auto ids = write(c);
    RestDePlata::Recalculeaza_RestDePlata(*db_);
    const long long before = db_->totalChanges();
    RestDePlata::Recalculeaza_RestDePlata(*db_);
    EXPECT_EQ(db_->totalChanges(), before);
    EXPECT_EQ(rests(ids), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, RestDePlataTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A collection of 30 paid A1: A1 already holds 100 - 30 = 70, A2 holds "100.00", which equals 100,
// and A3's 90 must become 100.
TEST(RestDePlataWrites, OnlyRowsWhoseValueChanges) {
    TempDir dir;
    CompanySchema::Creaza_Baza_Date_Firma(dir.path() / "RO1.db", "pw", "Firma", "RO1", {});
    Database db = Database::open(dir.path() / "RO1.db", "pw");
    db.executeScript(
        "INSERT INTO tblDocumente (ID, TipDocument, SerieDocument, NumarDocument, "
        "TotalValoareValuta_Ron, RestDePlata) VALUES "
        "(1, 'Factura', 'A', '1', '100', '70'), (2, 'Factura', 'A', '2', '100', '100.00'), "
        "(3, 'Factura', 'A', '3', '100', '90');"
        "INSERT INTO tblIncasari (ID, ValoareIncasare, Date_Factura, Anulat) VALUES "
        "(1, '30', 'A1 / 01.01.2024(partial), ', 0);"
        "INSERT INTO tblIncasaridefalcate (IDFactura, IDIncasare, ValoareIncasare, Anulat) "
        "VALUES ('1', '1', '30', 0)");
    // The watch's own row apart: the rows were written by a connection it did not trust yet.
    RestWatch::trustOwnWrites(db);
    // Both watch calls come before `before` is read, so any row they write stays out of the
    // measured difference.
    RestWatch::markRecomputed(db);
    const long long before = db.totalChanges();
    RestDePlata::Recalculeaza_RestDePlata(db);
    // A1 already holds 70 and A2 a hundred; only A3 is owed more than it shows.
    EXPECT_EQ(db.totalChanges() - before, 1);
}

}  // namespace
}  // namespace quorint::test
