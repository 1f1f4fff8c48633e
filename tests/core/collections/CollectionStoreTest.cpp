/*
 * Checks that CollectionStore writes collection and allocation records into tblIncasari and
 * tblIncasaridefalcate, each field in its own column, by reading them back with Rows::select as
 * text or null. Each test gets a new company file from the fixture, so IDs start at 1 and no rows
 * from another test are seen.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Rows.h"
#include "TempDir.h"
#include "core/collections/CollectionStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

// The company file is created first and then opened. db_ is an optional because a Database only
// comes from Database::open once the file exists. Members are destroyed in reverse order, so the
// connection closes before dir_ removes the directory.
class CollectionStoreTest : public ::testing::Test {
  protected:
    CollectionStoreTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
    }

    TempDir dir_;
    std::optional<Database> db_;
};

TEST_F(CollectionStoreTest, EachCollectionFieldLandsInItsColumn) {
    CollectionStore store(*db_);
    // addCollection returns the new row's ID: 1 for the first insert into the empty table, 2 for
    // the next.
    EXPECT_EQ(store.addCollection({.TipIncasare = "Chitanta",
                                   .DataIncasare = "2024-03-06 00:00:00",
                                   .SerieChitanta = "CHT",
                                   .NumarDocument = "4",
                                   .Date_Factura = "FCT1 / 05.03.2024(partial), ",
                                   .RestDePlata = "50.00",
                                   .FurnizorNume = "Firma SRL",
                                   .FurnizorCodFiscal = "RO1",
                                   .ClientID = 7,
                                   .ClientNume = "Client SRL",
                                   .ClientCodFiscal = "RO7",
                                   .ValoareIncasare = "69.60",
                                   .Anulat = false,
                                   .Moneda = "EUR",
                                   .CursValutar = "4.975",
                                   .TotalValoare_Ron = "346.26",
                                   .ClientSediu = "Strada Mare 2"}),
              1);
    // Only the type and the cancel flag are set, so the other text fields are expected back as
    // empty strings rather than nulls, and ClientID as 0.
    EXPECT_EQ(store.addCollection({.TipIncasare = "Chitanta", .Anulat = true}), 2);

    // Anulat reads back as 0 for false and -1 for true. IDIncasare and FurnizorID are not among
    // the fields set here, and they come back null in both rows.
    const std::vector<Rows::Row> expected{
        {"1",
         "Chitanta",
         "2024-03-06 00:00:00",
         "CHT",
         "4",
         "FCT1 / 05.03.2024(partial), ",
         "50.00",
         "Firma SRL",
         "RO1",
         "7",
         "Client SRL",
         "RO7",
         "69.60",
         "0",
         "EUR",
         "4.975",
         "346.26",
         std::nullopt,
         "Strada Mare 2",
         std::nullopt},
        {"2", "Chitanta", "", "",   "", "", "", "",           "", "0",
         "",  "",         "", "-1", "", "", "", std::nullopt, "", std::nullopt},
    };
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT ID, TipIncasare, DataIncasare, SerieChitanta, NumarDocument, "
                           "Date_Factura, RestDePlata, FurnizorNume, FurnizorCodFiscal, ClientID, "
                           "ClientNume, ClientCodFiscal, ValoareIncasare, Anulat, Moneda, "
                           "CursValutar, TotalValoare_Ron, IDIncasare, ClientSediu, FurnizorID "
                           "FROM tblIncasari ORDER BY ID"),
              expected);
}

// IDFactura and IDIncasare are integers in the record, yet the table keeps them as text, which
// typeof in the query checks.
TEST_F(CollectionStoreTest, AllocationKeepsItsIdsAsText) {
    CollectionStore store(*db_);
    store.addAllocation(
        {.IDFactura = 12, .IDIncasare = 4, .ValoareIncasare = "69.60", .Anulat = false});
    store.addAllocation(
        {.IDFactura = 13, .IDIncasare = 4, .ValoareIncasare = "10", .Anulat = true});

    // A cancelled allocation is stored with Anulat -1, the same as a cancelled collection.
    const std::vector<Rows::Row> expected{
        {"12", "4", "69.60", "0", "text", "text"},
        {"13", "4", "10", "-1", "text", "text"},
    };
    EXPECT_EQ(Rows::select(*db_,
                           "SELECT IDFactura, IDIncasare, ValoareIncasare, Anulat, "
                           "typeof(IDFactura), typeof(IDIncasare) "
                           "FROM tblIncasaridefalcate ORDER BY ID"),
              expected);
}

}  // namespace
}  // namespace quorint::test
