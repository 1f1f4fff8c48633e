/*
 * Checks SetariStore's load and save of the single settings row in tblSetari, the row with ID 1. A
 * new company file starts with two-decimal formatting patterns, no due days, no choice about
 * VAT-inclusive prices and a standard rate label. save updates only the columns SetariRow carries,
 * and it needs that row to exist.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Rows.h"
#include "TempDir.h"
#include "core/configuration/SetariStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

class SetariStoreTest : public ::testing::Test {
  protected:
    SetariStoreTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
    }

    TempDir dir_;
    std::optional<Database> db_;
};

TEST_F(SetariStoreTest, NewCompanyLoadsTwoDecimalPatternsAndTheStandardRate) {
    const SetariRow row = SetariStore(*db_).load();
    EXPECT_EQ(row.FormatareZecimale_Valori, "0.00");
    EXPECT_EQ(row.FormatareZecimale_Cantitate, "0.00");
    EXPECT_EQ(row.NrZileScadenta, 0);
    // Until a choice is saved, load gives nullopt rather than false.
    EXPECT_EQ(row.PretUnitarIncExcTVA, std::nullopt);
    // The standard rate since 1 August 2025.
    EXPECT_EQ(row.DenumireSelectieTVA, "21% - Normala");
}

TEST_F(SetariStoreTest, EditorVatChoiceRoundTripsAndKeepsThePatterns) {
    SetariStore store(*db_);
    SetariRow row = store.load();
    row.FormatareZecimale_Valori = "0.000";
    store.save(row);
    // true and false are saved in turn and each reads back, so the table ends holding false.
    for (const std::optional<bool> includesVat :
         {std::optional<bool>(true), std::optional<bool>(false)}) {
        row = store.load();
        row.PretUnitarIncExcTVA = includesVat;
        row.DenumireSelectieTVA = "9% - Redusa";
        store.save(row);
        EXPECT_EQ(store.load().PretUnitarIncExcTVA, includesVat);
    }
    // false is stored as 0. The pattern saved before the loop survives both saves, because each
    // save starts from a fresh load.
    const std::vector<Rows::Row> expected{{"0", "9% - Redusa", "0.000"}};
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT PretUnitarIncExcTVA, DenumireSelectieTVA, "
                           "FormatareZecimale_Valori FROM tblSetari"),
              expected);
}

TEST_F(SetariStoreTest, SaveWritesItsColumnsOfRowOneAndKeepsTheOthers) {
    SetariStore store(*db_);
    SetariRow row = store.load();
    row.FormatareZecimale_Valori = "0.00";
    row.FormatareZecimale_Cantitate = "0.000";
    row.NrZileScadenta = 15;
    store.save(row);

    // Columns outside SetariRow keep the values the new company file gave them: -1, -1 and 0.
    const std::vector<Rows::Row> expected{{"1", "0.00", "0.000", "15", "-1", "-1", "0"}};
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT ID, FormatareZecimale_Valori, FormatareZecimale_Cantitate, "
                           "NrZileScadenta, AutoActualizareProduse, AutoActualizareClienti, "
                           "CheckEmailBackup FROM tblSetari"),
              expected);
    EXPECT_EQ(store.load().FormatareZecimale_Cantitate, "0.000");
    EXPECT_EQ(store.load().NrZileScadenta, 15);
}

// With the row deleted, load returns empty fields, and save throws DatabaseError instead of
// inserting a row.
TEST_F(SetariStoreTest, MissingRowOneCannotBeSaved) {
    db_->executeScript("DELETE FROM tblSetari");
    SetariStore store(*db_);
    EXPECT_EQ(store.load().FormatareZecimale_Valori, "");
    EXPECT_THROW(store.save({.FormatareZecimale_Valori = "0.00"}), DatabaseError);
    EXPECT_TRUE(Rows::select(*db_, "SELECT ID FROM tblSetari").empty());
}

}  // namespace
}  // namespace quorint::test
