/*
 * Checks the product store against a freshly created company database: how add writes each field,
 * including the VAT flag with three states, how holds compares a row with the stored ones, and how
 * update, byId and keys read rows back. Each test builds its own temporary database.
 */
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

    // The optional flag has three states, and all three must reach the column distinctly.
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
    // true is stored as -1, false as 0, and an unset flag as SQL NULL. IDs start at 1 in insertion
    // order.
    const std::vector<Rows::Row> expected{
        {"1", "Hartie A4", "top", "23.50", "-1", "19% - Normala", "EUR"},
        {"2", "Hartie A4", "top", "23.50", "0", "19% - Normala", "EUR"},
        {"3", "Hartie A4", "top", "23.50", std::nullopt, "19% - Normala", "EUR"},
    };
    EXPECT_EQ(rows, expected);
}

}  // namespace
}  // namespace quorint::test

namespace quorint::test {
namespace {

TEST(ProductStoreTest, HoldsComparesTextsWithoutCaseAndTheFlagExactly) {
    TempDir dir;
    CompanySchema::Creaza_Baza_Date_Firma(dir.path() / "RO1.db", "pw", "Firma", "RO1", {});
    Database db = Database::open(dir.path() / "RO1.db", "pw");
    ProductStore store(db);
    const ProductRow stored{.DenumireProdus = "Hartie A4",
                            .UM = "top",
                            .PretUnitar = "23.50",
                            .PretUnitarIncExcTVA = false,
                            .CotaTVA = "19% - Normala",
                            .Moneda = "RON"};
    const auto id = store.add(stored);
    // Capsator sets only its name, unit and price, leaving every other field at its default.
    store.add({.DenumireProdus = "Capsator", .UM = "buc", .PretUnitar = "9"});

    struct Case {
        ProductRow row;
        bool held;
    };
    // Copies the stored row and applies one change, so each case differs from it only where its
    // lambda writes.
    auto with = [&stored](auto change) {
        ProductRow row = stored;
        change(row);
        return row;
    };
    // The name and VAT rate match without case, but the price is compared as text: "23.5" differs
    // from "23.50". A different unit or currency, or a flipped flag, means the row is not held.
    const std::vector<Case> cases{
        {stored, true},
        {with([](ProductRow& r) {
             r.DenumireProdus = "HARTIE a4";
             r.CotaTVA = "19% - NORMALA";
         }),
         true},
        {with([](ProductRow& r) { r.PretUnitar = "23.5"; }), false},
        {with([](ProductRow& r) { r.Moneda = "EUR"; }), false},
        {with([](ProductRow& r) { r.UM = "buc"; }), false},
        {with([](ProductRow& r) { r.PretUnitarIncExcTVA = true; }), false},
        // A row that never set its texts or flag holds empty texts and false.
        {{.DenumireProdus = "capsator", .UM = "BUC", .PretUnitar = "9"}, true},
        {{.DenumireProdus = "capsator",
          .UM = "BUC",
          .PretUnitar = "9",
          .PretUnitarIncExcTVA = false},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.DenumireProdus + " " + c.row.PretUnitar + " " + c.row.Moneda);
        EXPECT_EQ(store.holds(c.row), c.held);
    }

    ProductRow edited = stored;
    edited.PretUnitar = "25";
    // An unset flag has to survive update and come back unchanged from byId.
    edited.PretUnitarIncExcTVA = std::nullopt;
    EXPECT_TRUE(store.update(id, edited));
    EXPECT_EQ(store.byId(id), edited);
    // ID 99 does not exist, so update returns false.
    EXPECT_FALSE(store.update(99, edited));
    // keys come back in ID order. Capsator's currency reads as empty because it was never set.
    const auto keys = store.keys();
    ASSERT_EQ(keys.size(), 2U);
    EXPECT_EQ(keys[1].DenumireProdus, "Capsator");
    EXPECT_EQ(keys[1].Moneda, "");
}

}  // namespace
}  // namespace quorint::test
