/*
 * Checks how DocumentStore writes and reads documents and their lines in a fresh company database.
 * It covers each field column by column, rewrites, deletion of lines by key, the highest number in
 * a series, lookup of a document with its lines, and day totals for one currency. Each test gets
 * its own temporary directory and database from the fixture, so IDs start at 1. Values are
 * compared as the text each column returns, with NULL read as an empty optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Rows.h"
#include "TempDir.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/series/DocumentNumber.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

class DocumentStoreTest : public ::testing::Test {
  protected:
    DocumentStoreTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
    }

    TempDir dir_;
    std::optional<Database> db_;
};

// Booleans land as -1 for true and 0 for false, as FurnizorPlatitorTVA and Anulat show, and the
// second document gets ID 2. FTLICotaTVA is never given and reads back NULL.
TEST_F(DocumentStoreTest, EachDocumentFieldLandsInItsColumn) {
    DocumentStore store(*db_);
    const std::int64_t id = store.addDocument({.TipDocument = "Factura",
                                               .DataDocument = "2024-03-05 00:00:00",
                                               .SerieDocument = "FCT",
                                               .NumarDocument = "12",
                                               .ScadentaDocument = "2024-03-20 00:00:00",
                                               .CotaTVA = "19% - Normala",
                                               .AvizNr = "AV 3",
                                               .FurnizorNume = "Firma SRL",
                                               .FurnizorCodFiscal = "RO1",
                                               .FurnizorPlatitorTVA = true,
                                               .ClientID = 7,
                                               .ClientNume = "Client SRL",
                                               .ClientCodFiscal = "RO7",
                                               .EmitentNume = "Ion Pop",
                                               .Moneda = "EUR",
                                               .TotalValoareValuta_Ron = "595.00",
                                               .CursValutar = "4.9750",
                                               .ProdusTotalValoare = "500.00",
                                               .ProdusTotalTVA = "95.00",
                                               .ProdusTotalGENERAL = "119.60",
                                               .RestDePlata = "60.00",
                                               .Anulat = false,
                                               .FTLIDataAvans = "2024-03-01 00:00:00"});
    EXPECT_EQ(id, 1);
    EXPECT_EQ(store.addDocument({.TipDocument = "Proforma", .Anulat = true}), 2);

    const std::vector<Rows::Row> expected{
        {"1",
         "Factura",
         "2024-03-05 00:00:00",
         "FCT",
         "12",
         "2024-03-20 00:00:00",
         "19% - Normala",
         "Firma SRL",
         "RO1",
         "-1",
         "7",
         "Client SRL",
         "RO7",
         "EUR",
         "595.00",
         "4.9750",
         "500.00",
         "95.00",
         "119.60",
         "60.00",
         "0",
         "AV 3",
         "Ion Pop",
         "2024-03-01 00:00:00",
         std::nullopt},
    };
    EXPECT_EQ(
        Rows::select(*db_,
                     "SELECT ID, TipDocument, DataDocument, SerieDocument, NumarDocument, "
                     "ScadentaDocument, CotaTVA, FurnizorNume, FurnizorCodFiscal, "
                     "FurnizorPlatitorTVA, ClientID, ClientNume, ClientCodFiscal, Moneda, "
                     "TotalValoareValuta_Ron, CursValutar, ProdusTotalValoare, "
                     "ProdusTotalTVA, ProdusTotalGENERAL, RestDePlata, Anulat, AvizNr, "
                     "EmitentNume, FTLIDataAvans, FTLICotaTVA FROM tblDocumente WHERE ID = 1"),
        expected);
    EXPECT_EQ(Rows::select(*db_, "SELECT TipDocument, Anulat FROM tblDocumente WHERE ID = 2"),
              (std::vector<Rows::Row>{{"Proforma", "-1"}}));
}

// A line given only its key stores empty text in every text column, 0 for FurnizorID and NULL for
// ProdusPretUnitarIncExcTVA, while a false price flag stores 0. ORDER BY ID keeps the order the
// lines were added.
TEST_F(DocumentStoreTest, EachLineFieldLandsInItsColumn) {
    DocumentStore store(*db_);
    store.addLine({.TipDocument = "Factura",
                   .SerieDocument = "FCT",
                   .NumarDocument = "12",
                   .FurnizorID = 1,
                   .ProdusDenumire = "Hartie A4",
                   .ProdusUM = "top",
                   .ProdusCantitate = "3",
                   .ProdusPretUnitar = "23.50",
                   .ProdusPretUnitarIncExcTVA = false,
                   .ProdusValoareFaraTVA = "70.50",
                   .ProdusValoareTVA = "13.40",
                   .ProdusCotaTVA = "19% - Normala"});
    store.addLine({.TipDocument = "Factura", .SerieDocument = "FCT", .NumarDocument = "12"});

    const std::vector<Rows::Row> expected{
        {"Factura", "FCT", "12", "1", "Hartie A4", "top", "3", "23.50", "0", "70.50", "13.40",
         "19% - Normala"},
        {"Factura", "FCT", "12", "0", "", "", "", "", std::nullopt, "", "", ""},
    };
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT TipDocument, SerieDocument, NumarDocument, FurnizorID, "
                           "ProdusDenumire, ProdusUM, ProdusCantitate, ProdusPretUnitar, "
                           "ProdusPretUnitarIncExcTVA, ProdusValoareFaraTVA, ProdusValoareTVA, "
                           "ProdusCotaTVA FROM tblProduse ORDER BY ID"),
              expected);
}

// The numbering rule reads a number in C++ and the database reads it through its index: the
// two must agree on every text, or the next number is computed on a different value.
TEST_F(DocumentStoreTest, ARewriteKeepsTheCancellationMark) {
    DocumentStore store(*db_);
    const std::int64_t id = store.addDocument(
        {.TipDocument = "Factura", .SerieDocument = "A", .NumarDocument = "4", .Anulat = true});
    // The new row asks for Anulat false, yet the stored mark stays -1. Number and client are
    // replaced in the same row, so the table still holds one document.
    store.rewriteDocument(id, {.TipDocument = "Factura",
                               .SerieDocument = "A",
                               .NumarDocument = "9",
                               .ClientNume = "Beta SRL",
                               .Anulat = false});
    EXPECT_EQ(Rows::select(*db_, "SELECT NumarDocument, ClientNume, Anulat FROM tblDocumente"),
              (std::vector<Rows::Row>{{"9", "Beta SRL", "-1"}}));
    // keyOf reads the key back from the stored row; an ID with no row gives an empty result.
    EXPECT_EQ(store.keyOf(id)->NumarDocument, "9");
    EXPECT_FALSE(store.keyOf(id + 1));
}

// Only lines whose type, series and number all match exactly are deleted. The storno type, series
// B and number 40 stay, so a number is not matched by its prefix.
TEST_F(DocumentStoreTest, DeletingLinesTakesTheWholeKeyOnly) {
    DocumentStore store(*db_);
    store.addLine({.TipDocument = "Factura", .SerieDocument = "A", .NumarDocument = "4"});
    store.addLine({.TipDocument = "Factura", .SerieDocument = "A", .NumarDocument = "4"});
    store.addLine({.TipDocument = "Factura storno", .SerieDocument = "A", .NumarDocument = "4"});
    store.addLine({.TipDocument = "Factura", .SerieDocument = "B", .NumarDocument = "4"});
    store.addLine({.TipDocument = "Factura", .SerieDocument = "A", .NumarDocument = "40"});
    store.deleteLines({"Factura", "A", "4"});
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT TipDocument, SerieDocument, NumarDocument FROM "
                           "tblProduse ORDER BY ID"),
              (std::vector<Rows::Row>{
                  {"Factura storno", "A", "4"}, {"Factura", "B", "4"}, {"Factura", "A", "40"}}));
}

// Each number goes into its own series S0, S1 and so on, so the highest number of that series is
// that document alone. The texts cover leading zeros, suffixes, decimals, exponent and hex forms,
// letters, a leading space or sign, the empty text, non-ASCII bytes, and values at and past the
// signed 64-bit limit. For each, the value the store reports and the one holdsNumber matches must
// equal DocumentNumber::valueOf.
TEST_F(DocumentStoreTest, DatabaseReadsNumbersAsTheNumberingRuleDoes) {
    DocumentStore store(*db_);
    const std::vector<std::string> numbers{"0",
                                           "0007",
                                           "12",
                                           "12/A",
                                           "12.9",
                                           "1e5",
                                           "0x1F",
                                           "A12",
                                           " 12",
                                           "+12",
                                           "-12",
                                           "",
                                           "\xc8\x9b"
                                           "12",
                                           "9223372036854775807",
                                           "9223372036854775808",
                                           "123456789012345678901234"};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string series = "S" + std::to_string(i);
        store.addDocument(
            {.TipDocument = "Factura", .SerieDocument = series, .NumarDocument = numbers[i]});
        const auto highest = store.highestNumber("Factura", series);
        // The streamed text names the failing number in the test output.
        ASSERT_TRUE(highest) << numbers[i];
        EXPECT_EQ(highest->NumarDocument, numbers[i]);
        EXPECT_EQ(highest->value, DocumentNumber::valueOf(numbers[i])) << numbers[i];
        EXPECT_TRUE(store.holdsNumber("Factura", series, DocumentNumber::valueOf(numbers[i])));
    }
    // A series never used, or a used series under another type, has no highest number.
    EXPECT_FALSE(store.highestNumber("Factura", "S99"));
    EXPECT_FALSE(store.highestNumber("Proforma", "S1"));
}

// Looking a document up by its key: only the exact key finds it, and only its own lines
// come back, in the order they were added.
TEST_F(DocumentStoreTest, FindReturnsTheDocumentOfTheExactKeyWithItsLines) {
    DocumentStore store(*db_);
    store.addDocument({.TipDocument = "Factura",
                       .SerieDocument = "A",
                       .NumarDocument = "4",
                       .ClientNume = "Client SRL",
                       .ProdusTotalGENERAL = "119.00"});
    store.addDocument(
        {.TipDocument = "Factura storno", .SerieDocument = "A", .NumarDocument = "4"});
    store.addLine({.TipDocument = "Factura",
                   .SerieDocument = "A",
                   .NumarDocument = "4",
                   .ProdusDenumire = "Ambalaj"});
    store.addLine({.TipDocument = "Factura storno",
                   .SerieDocument = "A",
                   .NumarDocument = "4",
                   .ProdusDenumire = "Retur"});
    store.addLine({.TipDocument = "Factura",
                   .SerieDocument = "A",
                   .NumarDocument = "4",
                   .ProdusDenumire = "Transport"});

    // The key lists type, series and number in that order. The storno document with the same
    // series and number is not returned, nor is its Retur line.
    const auto found = store.document({"Factura", "A", "4"});

    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->ID, 1);
    EXPECT_EQ(found->row.ClientNume, "Client SRL");
    EXPECT_EQ(found->row.ProdusTotalGENERAL.text(), "119.00");
    // Anulat was never given, so the row reads back an empty optional rather than false.
    EXPECT_EQ(found->row.Anulat, std::nullopt);
    ASSERT_EQ(found->lines.size(), 2U);
    EXPECT_EQ(found->lines[0].ProdusDenumire, "Ambalaj");
    EXPECT_EQ(found->lines[1].ProdusDenumire, "Transport");

    // Series are compared with their case and numbers as text, so a lowercase series, a
    // zero-padded number or another type all miss.
    for (const DocumentStore::Key& missing :
         {DocumentStore::Key{"Factura", "a", "4"}, DocumentStore::Key{"Factura", "A", "04"},
          DocumentStore::Key{"Proforma", "A", "4"}}) {
        EXPECT_FALSE(store.document(missing).has_value())
            << missing.SerieDocument << missing.NumarDocument;
    }
}

// Only RON rows that are not cancelled count: an Anulat of 0 or NULL is counted, -1 is left out,
// and EUR rows are skipped.
TEST_F(DocumentStoreTest, DayTotalsSumEachStoredDateOnceInTheOrderOfItsText) {
    // Stored out of order; a NULL date reads as the empty one, a date stored as a number as
    // its text.
    struct Stored {
        std::optional<std::string> date;
        std::string total;
        std::string currency;
        std::optional<std::int64_t> cancelled;
    };
    const Stored stored[] = {
        {"2015-03-02 00:00:00", "10.10", "RON", 0},
        {"2015-03-01 00:00:00", "1 000.50", "RON", 0},
        {"2015-03-02 00:00:00", "0.20", "RON", std::nullopt},
        {"2015-03-02 00:00:00", "99", "RON", -1},
        {"2015-03-02 00:00:00", "5", "EUR", 0},
        {std::nullopt, "1", "RON", 0},
        {"", "2", "RON", 0},
        {"20150301", "6", "RON", 0},
    };
    for (const Stored& row : stored) {
        // Prepared per row so that a missing date or cancel mark can be bound as NULL; bind
        // returns the statement, so binds chain.
        auto insert = db_->prepare(
            "INSERT INTO tblDocumente (TipDocument, DataDocument, TotalValoareValuta_Ron, Moneda, "
            "Anulat) VALUES ('Factura', ?, ?, ?, ?)");
        if (row.date) {
            insert.bind(1, *row.date);
        } else {
            insert.bindNull(1);
        }
        insert.bind(2, row.total).bind(3, row.currency);
        if (row.cancelled) {
            insert.bind(4, *row.cancelled);
        } else {
            insert.bindNull(4);
        }
        insert.run();
    }
    // Written as a literal so that this date is stored as an integer rather than as text.
    db_->execute(
        "INSERT INTO tblDocumente (TipDocument, DataDocument, TotalValoareValuta_Ron, "
        "Moneda, Anulat) VALUES ('Factura', 20150301, '4', 'RON', 0)");

    std::vector<std::pair<std::string, std::string>> days;
    for (const DocumentStore::DayTotal& day : DocumentStore(*db_).totalsPerDay("RON")) {
        days.emplace_back(day.DataDocument, day.total.toString());
    }
    // For the second day, 10.10 + 0.20 = 10.3, with 99 and the EUR 5 dropped. 1 000.50 reads with
    // its space as 1000.5. NULL and the empty date give 1 + 2 = 3 under the empty text, and the
    // text and integer 20150301 give 6 + 4 = 10 under one day. Days sort as text, so the empty
    // date comes first and 20150301 comes last, since a dash sorts before a digit.
    EXPECT_EQ(days,
              (std::vector<std::pair<std::string, std::string>>{{"", "3"},
                                                                {"2015-03-01 00:00:00", "1000.5"},
                                                                {"2015-03-02 00:00:00", "10.3"},
                                                                {"20150301", "10"}}));
    // No document is in USD, so the list is empty.
    EXPECT_TRUE(DocumentStore(*db_).totalsPerDay("USD").empty());
}

}  // namespace
}  // namespace quorint::test
