#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/collections/RestDePlata.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

struct Invoice {
    std::string series;
    std::string number;
    std::optional<std::string> total;
    std::optional<std::string> rest;
    std::string type = "Factura";
    int cancelled = 0;
};

struct Collection {
    std::string amount;
    std::string dateFactura;
    std::optional<int> cancelled = 0;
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
    {"PrefixOfAnotherInvoiceGetsOnlyItsOwnPayments",
     {{"FCT", "1", "100", "100"}, {"FCT", "12", "200", "200"}, {"FCT", "13", "300", "300"}},
     {{"30", "FCT1 / 05.02.2024(partial), "},
      {"50", "FCT12 / 05.02.2024(partial), "},
      {"70", "FCT13 / 06.02.2024(partial), "}},
     {"70", "150", "230"}},
    {"InvoiceWithoutCollectionsGetsItsTotal",
     {{"FCT", "1", "118.5", "3"}, {"FCT", "12", "200", "200"}},
     {{"200", "FCT12 / 05.02.2024, "}},
     {"118.5", "0"}},
    {"HalfPaidInvoiceKeepsTheOtherHalf",
     {{"FCT", "7", "240.50", "240.50"}},
     {{"120.25", "FCT7 / 01.03.2024(partial), "}},
     {"120.25"}},
    {"SeveralCollectionsAddUp",
     {{"FCT", "7", "100", "100"}},
     {{"10.10", "FCT7 / 01.03.2024(partial), "}, {"20.20", "FCT7 / 02.03.2024(partial), "}},
     {"69.7"}},
    {"InvoiceInACollectionOfSeveralInvoicesKeepsItsRest",
     {{"FCT", "1", "100", "40"}, {"FCT", "2", "100", "55"}, {"FCT", "3", "100", "100"}},
     {{"10", "FCT1 / 01.03.2024(partial), "},
      {"105", "FCT1 / 01.03.2024(partial), FCT2 / 01.03.2024(partial), "}},
     {"40", "55", "100"}},
    {"ZeroRestIsNeverRecomputed",
     {{"FCT", "1", "100", "0"},
      {"FCT", "2", "100", "0.00"},
      {"FCT", "3", "100", ""},
      {"FCT", "4", "100", std::nullopt},
      {"FCT", "5", "100", "abc"}},
     {},
     {"0", "0.00", "", std::nullopt, "abc"}},
    {"CancelledCollectionIsNotCounted",
     {{"FCT", "1", "100", "100"}, {"FCT", "2", "100", "100"}, {"FCT", "3", "100", "100"}},
     {{"60", "FCT1 / 01.03.2024(partial), ", -1},
      {"60", "FCT2 / 01.03.2024(partial), ", std::nullopt},
      {"60", "FCT3 / 01.03.2024(partial), ", 0}},
     {"100", "40", "40"}},
    {"CancelledMultiInvoiceCollectionDoesNotFreezeTheRest",
     {{"FCT", "1", "100", "80"}},
     {{"20", "FCT1 / 01.03.2024(partial), FCT2 / 01.03.2024, ", -1},
      {"30", "FCT1 / 02.03.2024(partial), "}},
     {"70"}},
    {"CancelledInvoiceIsStillRecomputed",
     {{"FCT", "1", "100", "100", "Factura", -1}},
     {{"25", "FCT1 / 01.03.2024(partial), "}},
     {"75"}},
    {"OnlyTypeFacturaIsRecomputed",
     {{"FCT", "1", "100", "100", "Proforma"},
      {"FCT", "2", "100", "100", "Factura avans"},
      {"FCT", "3", "100", "100", "Factura storno"},
      {"FCT", "4", "100", "100", "Aviz"}},
     {{"25", "FCT1 / 01.03.2024(partial), "}, {"25", "FCT2 / 01.03.2024(partial), "}},
     {"100", "100", "100", "100"}},
    {"SeriesAndNumberAreTrimmedAndCaseIsIgnored",
     {{" FCT ", " 5 ", "100", "100"}, {"fct", "6", "100", "100"}},
     {{"10", "fct5 / 01.03.2024(partial), "}, {"15", " FCT6 / 01.03.2024(partial), "}},
     {"90", "85"}},
    {"FreeTextCollectionNamesNoInvoice",
     {{"FCT", "9", "100", "100"}},
     {{"40", "Avans FCT9 contract  "}},
     {"100"}},
    // Binary fractions would leave residues such as -0.0000000000000000555 here, and a paid
    // invoice would stay listed as unpaid.
    {"PaymentsAddUpExactly",
     {{"FCT", "1", "0.3", "0.3"}, {"FCT", "2", "0.07", "0.07"}, {"FCT", "3", "12345.67", "1"}},
     {{"0.1", "FCT1 / 01.03.2024(partial), "},
      {"0.2", "FCT1 / 02.03.2024, "},
      {"0.01", "FCT2 / 01.03.2024(partial), "},
      {"0.06", "FCT2 / 02.03.2024, "},
      {"12335.96", "FCT3 / 01.03.2024(partial), "}},
     {"0", "0", "9.71"}},
    // Only damaged rows hold such numbers; the other invoices are still recomputed.
    {"SumsBeyondTheRangeLeaveTheInvoiceAsItIs",
     {{"FCT", "1", "100", "100"},
      {"FCT", "2", "100", "100"},
      {"FCT", "3", "-170141183460469231731", "-5"}},
     {{"100000000000000000000", "FCT1 / 01.03.2024(partial), "},
      {"100000000000000000000", "FCT1 / 02.03.2024(partial), "},
      {"30", "FCT2 / 01.03.2024(partial), "},
      {"170141183460469231731", "FCT3 / 01.03.2024(partial), "}},
     {"100", "70", "-5"}},
    {"NumbersAreReadFromTheirLeadingCharacters",
     {{"FCT", "1", "150.75 lei", "150.75"}, {"FCT", "2", std::nullopt, "10"}},
     {{"50.25 RON", "FCT1 / 01.03.2024(partial), "}, {"4", "FCT2 / 01.03.2024(partial), "}},
     {"100.5", "-4"}},
};

class RestDePlataTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
    }

    std::vector<std::int64_t> write(const Case& c) {
        std::vector<std::int64_t> ids;
        auto invoice = db_->prepare(
            "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument, "
            "TotalValoareValuta_Ron, RestDePlata, Anulat) VALUES (?, ?, ?, ?, ?, ?)");
        for (const Invoice& i : c.invoices) {
            invoice.bindAll(i.type, i.series, i.number);
            i.total ? invoice.bind(4, *i.total) : invoice.bindNull(4);
            i.rest ? invoice.bind(5, *i.rest) : invoice.bindNull(5);
            invoice.bind(6, i.cancelled).run();
            ids.push_back(db_->lastInsertRowId());
        }
        auto collection = db_->prepare(
            "INSERT INTO tblIncasari (ValoareIncasare, Date_Factura, Anulat) VALUES (?, ?, ?)");
        for (const Collection& p : c.collections) {
            collection.bindAll(p.amount, p.dateFactura);
            p.cancelled ? collection.bind(3, *p.cancelled) : collection.bindNull(3);
            collection.run();
        }
        return ids;
    }

    std::vector<std::optional<std::string>> rests(const std::vector<std::int64_t>& ids) {
        std::vector<std::optional<std::string>> values;
        auto query = db_->prepare("SELECT RestDePlata FROM tblDocumente WHERE ID = ?");
        for (const auto id : ids) {
            query.bind(1, id);
            EXPECT_TRUE(query.step());
            values.push_back(query.isNull(0) ? std::nullopt : std::optional(query.text(0)));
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

TEST(RestDePlataWrites, OnlyRowsWhoseTextChanges) {
    TempDir dir;
    CompanySchema::Creaza_Baza_Date_Firma(dir.path() / "RO1.db", "pw", "Firma", "RO1", {});
    Database db = Database::open(dir.path() / "RO1.db", "pw");
    db.executeScript(
        "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument, "
        "TotalValoareValuta_Ron, RestDePlata) VALUES "
        "('Factura', 'A', '1', '100', '70'), ('Factura', 'A', '2', '100', '100.00'), "
        "('Factura', 'A', '3', '100', '100');"
        "INSERT INTO tblIncasari (ValoareIncasare, Date_Factura, Anulat) VALUES "
        "('30', 'A1 / 01.01.2024(partial), ', 0)");
    const long long before = db.totalChanges();
    RestDePlata::Recalculeaza_RestDePlata(db);
    // A1 already holds 70 and A3 already holds 100; only A2's text differs.
    EXPECT_EQ(db.totalChanges() - before, 1);
}

}  // namespace
}  // namespace quorint::test
