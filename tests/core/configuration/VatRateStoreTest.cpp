/*
 * Checks VatRateStore on a company database: add returns the new ID and writes each field to its
 * own column, list returns rows in table order, and replaceAll swaps the whole table inside one
 * transaction. Each test creates and opens its own database, and the first two tests also empty
 * tblCoteTVA and its sqlite_sequence entry so that IDs start again at 1.
 */
#include <gtest/gtest.h>

#include "Rows.h"
#include "TempDir.h"
#include "core/configuration/VatRateStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

TEST(VatRateStoreTest, EachFieldLandsInItsColumn) {
    TempDir dir;
    CompanySchema::Creaza_Baza_Date_Firma(dir.path() / "RO1.db", "pw", "Firma", "RO1", {});
    Database db = Database::open(dir.path() / "RO1.db", "pw");
    VatRateStore store(db);
    // Without the built-in rates a new company starts with.
    db.executeScript(
        "DELETE FROM tblCoteTVA; DELETE FROM sqlite_sequence WHERE name = 'tblCoteTVA'");

    // With the sequence reset, the first add returns ID 1 and the second returns 2.
    EXPECT_EQ(
        store.add({.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 21, .CotaTVADefault = "x"}), 1);
    EXPECT_EQ(store.add({.DenumireCotaTVA = "Proprie", .ValoareCotaTVA = 7, .CotaTVADefault = ""}),
              2);

    const std::vector<Rows::Row> expected{
        {"1", "Normala", "21", "x", "integer"},
        {"2", "Proprie", "7", "", "integer"},
    };
    // typeof confirms that ValoareCotaTVA is stored as an SQLite integer rather than as text, in
    // both rows.
    EXPECT_EQ(Rows::select(db,
                           "SELECT ID, DenumireCotaTVA, ValoareCotaTVA, CotaTVADefault, "
                           "typeof(ValoareCotaTVA) FROM tblCoteTVA ORDER BY ID"),
              expected);
}

TEST(VatRateStoreTest, ListKeepsTableOrder) {
    TempDir dir;
    CompanySchema::Creaza_Baza_Date_Firma(dir.path() / "RO1.db", "pw", "Firma", "RO1", {});
    Database db = Database::open(dir.path() / "RO1.db", "pw");
    VatRateStore store(db);
    // Without the built-in rates a new company starts with.
    db.executeScript(
        "DELETE FROM tblCoteTVA; DELETE FROM sqlite_sequence WHERE name = 'tblCoteTVA'");
    // An emptied table lists as an empty vector.
    EXPECT_TRUE(store.list().empty());

    store.add({.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"});
    store.add({.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 21, .CotaTVADefault = ""});
    // list keeps insertion order: "Redusa" was added first and stays first, although by name it
    // would sort after "Normala".
    const std::vector<VatRateRow> rows = store.list();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].DenumireCotaTVA, "Redusa");
    EXPECT_EQ(rows[0].ValoareCotaTVA, 9);
    EXPECT_EQ(rows[0].CotaTVADefault, "x");
    EXPECT_EQ(rows[1].DenumireCotaTVA, "Normala");
    EXPECT_EQ(rows[1].ValoareCotaTVA, 21);
    EXPECT_EQ(rows[1].CotaTVADefault, "");
}

TEST(VatRateStoreTest, ReplaceAllWritesTheListInOrderOrNothing) {
    TempDir dir;
    CompanySchema::Creaza_Baza_Date_Firma(dir.path() / "RO1.db", "pw", "Firma", "RO1", {});
    Database db = Database::open(dir.path() / "RO1.db", "pw");
    VatRateStore store(db);
    // Runs on a table that still holds the built-in rates; afterwards only the two given rows
    // remain, in the given order.
    store.replaceAll({{.DenumireCotaTVA = "Proprie", .ValoareCotaTVA = 7, .CotaTVADefault = ""},
                      {.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 21, .CotaTVADefault = "x"}});
    const std::vector<Rows::Row> replaced{{"Proprie", "7", ""}, {"Normala", "21", "x"}};
    const std::string sql =
        "SELECT DenumireCotaTVA, ValoareCotaTVA, CotaTVADefault FROM tblCoteTVA ORDER BY ID";
    EXPECT_EQ(Rows::select(db, sql), replaced);

    // The trigger aborts any insert with value 99. The second row of the next list therefore fails
    // after the first row has already been inserted.
    db.executeScript(
        "CREATE TRIGGER refuse BEFORE INSERT ON tblCoteTVA WHEN NEW.ValoareCotaTVA = 99 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(store.replaceAll({{.DenumireCotaTVA = "Noua", .ValoareCotaTVA = 5},
                                   {.DenumireCotaTVA = "Rea", .ValoareCotaTVA = 99}}),
                 DatabaseError);
    // The earlier two rows are still there, so the first insert and the clearing of the table were
    // both rolled back, and no transaction is left open.
    EXPECT_EQ(Rows::select(db, sql), replaced);
    EXPECT_FALSE(db.inTransaction());
}

}  // namespace
}  // namespace quorint::test
