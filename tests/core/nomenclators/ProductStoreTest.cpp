#include <gtest/gtest.h>

#include <optional>

#include "Rows.h"
#include "TempDir.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/nomenclators/ProductStore.h"

namespace quorint::test {
namespace {

TEST(ProductStoreTest, EachFieldLandsInItsColumnAndYesNoIsMinusOneZeroOrNull) {
    TempDir dir;
    CompanySchema::Creaza_Baza_Date_Firma(dir.path() / "RO1.db", "pw", "Firma", "RO1", {});
    Database db = Database::open(dir.path() / "RO1.db", "pw");
    ProductStore store(db);

    const std::optional<bool> includesVat[] = {true, false, std::nullopt};
    for (const auto& flag : includesVat) {
        store.add({.DenumireProdus = "Hartie A4",
                   .UM = "top",
                   .PretUnitar = "23.50",
                   .PretUnitarIncExcTVA = flag,
                   .CotaTVA = "19% - Normala",
                   .Moneda = "EUR"});
    }

    const auto rows =
        Rows::select(db,
                     "SELECT ID, DenumireProdus, UM, PretUnitar, PretUnitarIncExcTVA, "
                     "CotaTVA, Moneda FROM tblNomenclator ORDER BY ID");
    const std::vector<Rows::Row> expected{
        {"1", "Hartie A4", "top", "23.50", "-1", "19% - Normala", "EUR"},
        {"2", "Hartie A4", "top", "23.50", "0", "19% - Normala", "EUR"},
        {"3", "Hartie A4", "top", "23.50", std::nullopt, "19% - Normala", "EUR"},
    };
    EXPECT_EQ(rows, expected);
}

}  // namespace
}  // namespace quorint::test
