/*
 * Checks DocumentSeriesStore over tblSeriiDocumenteFurnizor. add writes each field to its column
 * and returns the new ID, and the queries read, find and mark series. The query fixture adds five
 * rows, IDs 1 to 5, that mix document types, upper and lower case "A", a repeated inactive
 * ("Factura", "A") and empty active marks. Each query therefore has to pick rows by exact type,
 * series and mark.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Rows.h"
#include "TempDir.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

TEST(DocumentSeriesStoreTest, EachFieldLandsInItsColumn) {
    TempDir dir;
    CompanySchema::Creaza_Baza_Date_Firma(dir.path() / "RO1.db", "pw", "Firma", "RO1", {});
    Database db = Database::open(dir.path() / "RO1.db", "pw");
    DocumentSeriesStore store(db);

    EXPECT_EQ(store.add({.FurnizorTipDocument = "Factura",
                         .FurnizorSerieDocument = "DMF",
                         .FurnizorPrimulNrDocument = 100,
                         .FurnizorNrCurentDocument = 137,
                         .FurnizorSerieActiva = "activ"}),
              1);
    EXPECT_EQ(store.add({.FurnizorTipDocument = "Chitanta",
                         .FurnizorSerieDocument = "DMC",
                         .FurnizorPrimulNrDocument = 1,
                         .FurnizorNrCurentDocument = 1,
                         .FurnizorSerieActiva = ""}),
              2);

    // FurnizorID is not set by add and reads back NULL. An empty FurnizorSerieActiva stays an
    // empty string, and the counter is stored as an integer.
    const std::vector<Rows::Row> expected{
        {"1", std::nullopt, "Factura", "DMF", "100", "137", "activ", "integer"},
        {"2", std::nullopt, "Chitanta", "DMC", "1", "1", "", "integer"},
    };
    EXPECT_EQ(Rows::select(db,
                           "SELECT ID, FurnizorID, FurnizorTipDocument, FurnizorSerieDocument, "
                           "FurnizorPrimulNrDocument, FurnizorNrCurentDocument, "
                           "FurnizorSerieActiva, typeof(FurnizorNrCurentDocument) "
                           "FROM tblSeriiDocumenteFurnizor ORDER BY ID"),
              expected);
}

class DocumentSeriesQueriesTest : public ::testing::Test {
  protected:
    DocumentSeriesQueriesTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
        store_.emplace(*db_);
        // The IDs follow this order: 1 Factura B active, 2 Proforma A active, 3 and 5 Factura A
        // inactive, 4 Factura a active.
        for (const auto& [type, series, active] :
             std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"Factura", "B", "activ"},
                 {"Proforma", "A", "activ"},
                 {"Factura", "A", ""},
                 {"Factura", "a", "activ"},
                 {"Factura", "A", ""}}) {
            store_->add({.FurnizorTipDocument = type,
                         .FurnizorSerieDocument = series,
                         .FurnizorPrimulNrDocument = 5,
                         .FurnizorNrCurentDocument = 9,
                         .FurnizorSerieActiva = active});
        }
    }

    std::vector<Rows::Row> marks() {
        return Rows::select(
            *db_, "SELECT FurnizorSerieActiva FROM tblSeriiDocumenteFurnizor ORDER BY ID");
    }

    TempDir dir_;
    std::optional<Database> db_;
    std::optional<DocumentSeriesStore> store_;
};

TEST_F(DocumentSeriesQueriesTest, ReadsRowsInTableOrderAndFindsTheExactSeries) {
    const std::vector<DocumentSeriesRow> rows = store_->all();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].ID, 2);
    EXPECT_EQ(rows[1].FurnizorTipDocument, "Proforma");
    EXPECT_EQ(rows[1].FurnizorSerieDocument, "A");
    EXPECT_EQ(rows[1].FurnizorPrimulNrDocument, 5);
    EXPECT_EQ(rows[1].FurnizorNrCurentDocument, 9);
    EXPECT_EQ(rows[1].FurnizorSerieActiva, "activ");
    EXPECT_EQ(rows[4].ID, 5);

    // Of the two ("Factura", "A") rows, find returns ID 3, the earlier one. Type and series must
    // both match in case, so "a" finds row 4 and "factura" finds nothing.
    EXPECT_EQ(store_->find("Factura", "A")->ID, 3);
    EXPECT_EQ(store_->find("Factura", "a")->ID, 4);
    EXPECT_FALSE(store_->find("Factura", "C"));
    EXPECT_FALSE(store_->find("factura", "B"));

    // A type with at least one row, active or not, counts as having a series.
    EXPECT_TRUE(store_->hasSeriesOfType("Proforma"));
    EXPECT_FALSE(store_->hasSeriesOfType("Aviz"));
}

TEST_F(DocumentSeriesQueriesTest, MarksAndCountersChangeOnlyTheirRows) {
    // Among the Factura rows only 1 and 4 carry "activ". Row 2 is active too, but it is a
    // Proforma.
    EXPECT_EQ(store_->activeIds("Factura"), (std::vector<std::int64_t>{1, 4}));
    // clearActive blanks the mark only on rows of the given type, so the Proforma row 2 keeps
    // "activ".
    store_->clearActive("Factura");
    EXPECT_TRUE(store_->activeIds("Factura").empty());
    EXPECT_EQ(marks(), (std::vector<Rows::Row>{{""}, {"activ"}, {""}, {""}, {""}}));

    store_->markActive(3);
    // 4000000000 is beyond a 32-bit int, so the counter must be written and read as a 64-bit
    // value.
    store_->setCurrentNumber(3, 4000000000);
    EXPECT_EQ(store_->activeIds("Factura"), (std::vector<std::int64_t>{3}));
    EXPECT_EQ(marks(), (std::vector<Rows::Row>{{""}, {"activ"}, {"activ"}, {""}, {""}}));
    // Only row 3's counter moved away from 9, so setCurrentNumber touched no other row.
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT ID FROM tblSeriiDocumenteFurnizor "
                           "WHERE FurnizorNrCurentDocument <> 9"),
              (std::vector<Rows::Row>{{"3"}}));
    EXPECT_EQ(store_->find("Factura", "A")->FurnizorNrCurentDocument, 4000000000);
}

}  // namespace
}  // namespace quorint::test
