/*
 * Exercises the client store on a fresh company database. It checks which columns an added row
 * fills and how update and byId agree and refuse an unknown ID. It also checks how the country and
 * private-person marks sit in qxClientTara beside the client row, and which rows names() leaves
 * out.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Rows.h"
#include "TempDir.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/nomenclators/ClientStore.h"

namespace quorint::test {
namespace {

class ClientStoreTest : public ::testing::Test {
  protected:
    ClientStoreTest() {
        // The empty relay account makes a company without a mail relay; the store needs only its
        // tables.
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
    }

    TempDir dir_;
    std::optional<Database> db_;
};

TEST_F(ClientStoreTest, EachFieldLandsInItsColumn) {
    ClientStore store(*db_);
    // The apostrophe in the name must come back unchanged; IDs in a new table start at 1.
    EXPECT_EQ(store.add({.ClientNume = "Agro O'Neil SRL",
                         .ClientSediu = "Str. Fabricii 12",
                         .ClientJudet = "Cluj",
                         .ClientCodFiscal = "RO14273906",
                         .ClientNrRegCom = "J12/2841/2003",
                         .ClientIban = "RO49AAAA1B31007593840000",
                         .ClientBanca = "BT",
                         .ClientTelefon = "0264 100 200",
                         .ClientEmail = "office@agro.ro"}),
              1);
    EXPECT_EQ(store.add({.ClientNume = "Beta"}), 2);

    const auto rows = Rows::select(
        *db_,
        "SELECT ID, ClientNume, ClientSediu, ClientJudet, ClientCodFiscal, ClientNrRegCom, "
        "ClientIban, ClientBanca, ClientTelefon, ClientEmail, ClientID, ClientObservatii, "
        "ClientAfisazaObservatii FROM tblDateClienti ORDER BY ID");
    // Fields left unset are stored as empty text, while ClientID and ClientAfisazaObservatii stay
    // NULL.
    const std::vector<Rows::Row> expected{
        {"1", "Agro O'Neil SRL", "Str. Fabricii 12", "Cluj", "RO14273906", "J12/2841/2003",
         "RO49AAAA1B31007593840000", "BT", "0264 100 200", "office@agro.ro", std::nullopt, "",
         std::nullopt},
        {"2", "Beta", "", "", "", "", "", "", "", "", std::nullopt, "", std::nullopt},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(ClientStoreTest, UpdateRewritesEveryFieldOfOneRowAndReadsBack) {
    ClientStore store(*db_);
    const auto first = store.add({.ClientNume = "Agro", .ClientJudet = "Cluj"});
    const auto second = store.add({.ClientNume = "Beta", .ClientJudet = "Iasi"});
    const ClientRow edited{.ClientNume = "AGRO",
                           .ClientSediu = "Str. Noua 1",
                           .ClientJudet = "Alba",
                           .ClientCodFiscal = "RO2",
                           .ClientNrRegCom = "J01/2/2020",
                           .ClientIban = "RO49X",
                           .ClientBanca = "ING",
                           .ClientTelefon = "0258",
                           .ClientEmail = "a@b.ro",
                           .ClientObservatii = "Plata la livrare",
                           .ClientAfisazaObservatii = true};
    EXPECT_TRUE(store.update(first, edited));
    EXPECT_EQ(store.byId(first), edited);
    // The update touched only the first row.
    EXPECT_EQ(store.byId(second)->ClientJudet, "Iasi");
    // An unknown ID updates nothing and returns false, and byId gives an empty optional.
    EXPECT_FALSE(store.update(99, edited));
    EXPECT_EQ(store.byId(99), std::nullopt);
}

TEST_F(ClientStoreTest, CountryAndPersonMarkLiveAndDieWithTheClient) {
    ClientStore store(*db_);
    const auto person =
        store.add({.ClientNume = "Anna Kovacs", .Tara = "HU", .PersoanaFizica = true});
    const auto company = store.add({.ClientNume = "Agro"});
    EXPECT_EQ(store.byId(person)->Tara, "HU");
    EXPECT_TRUE(store.byId(person)->PersoanaFizica);
    // Without a country set, a client reads back as RO and as a company.
    EXPECT_EQ(store.byId(company)->Tara, "RO");
    EXPECT_FALSE(store.byId(company)->PersoanaFizica);
    ClientRow moved = *store.byId(company);
    moved.Tara = "DE";
    ASSERT_TRUE(store.update(company, moved));
    EXPECT_EQ(store.byId(company)->Tara, "DE");
    // An empty filter with an ORDER BY suffix lists both clients, each with its mark.
    const auto listed = store.search("", "ORDER BY ID");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].row.Tara, "HU");
    EXPECT_EQ(listed[1].row.Tara, "DE");

    // A removed client's mark does not pass to a row that later takes its ID.
    ASSERT_TRUE(store.remove(person));
    // Removing the client also removed its row in qxClientTara, keyed by ClientID.
    EXPECT_EQ(Rows::select(*db_, "SELECT count(*) FROM qxClientTara WHERE ClientID = " +
                                     std::to_string(person)),
              (std::vector<Rows::Row>{{"0"}}));
    // Back to a business in Romania, the row keeps nothing beside it.
    moved.Tara = "RO";
    ASSERT_TRUE(store.update(company, moved));
    // The count is zero: the person's mark went with the person, and the company set back to RO
    // keeps no row there either.
    EXPECT_EQ(Rows::select(*db_, "SELECT count(*) FROM qxClientTara"),
              (std::vector<Rows::Row>{{"0"}}));
}

// IDs run Zeta 1, empty name 2, the raw insert with a NULL name 3, Alfa 4; names() keeps only 1
// and 4, in ID order.
TEST_F(ClientStoreTest, NamesSkipEmptyAndNullNamesInTableOrder) {
    ClientStore store(*db_);
    store.add({.ClientNume = "Zeta"});
    store.add({.ClientNume = ""});
    // A raw insert leaves ClientNume NULL, unlike add, which stores empty text.
    db_->executeScript("INSERT INTO tblDateClienti (ClientJudet) VALUES ('Cluj')");
    store.add({.ClientNume = "Alfa"});
    const auto names = store.names();
    ASSERT_EQ(names.size(), 2U);
    EXPECT_EQ(names[0].ID, 1);
    EXPECT_EQ(names[0].ClientNume, "Zeta");
    EXPECT_EQ(names[1].ID, 4);
    EXPECT_EQ(names[1].ClientNume, "Alfa");
}

}  // namespace
}  // namespace quorint::test
