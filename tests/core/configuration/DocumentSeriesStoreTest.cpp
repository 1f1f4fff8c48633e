#include <gtest/gtest.h>

#include <optional>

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

}  // namespace
}  // namespace quorint::test
