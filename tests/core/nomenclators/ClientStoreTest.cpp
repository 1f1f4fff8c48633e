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
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
    }

    TempDir dir_;
    std::optional<Database> db_;
};

TEST_F(ClientStoreTest, EachFieldLandsInItsColumn) {
    ClientStore store(*db_);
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
    const std::vector<Rows::Row> expected{
        {"1", "Agro O'Neil SRL", "Str. Fabricii 12", "Cluj", "RO14273906", "J12/2841/2003",
         "RO49AAAA1B31007593840000", "BT", "0264 100 200", "office@agro.ro", std::nullopt,
         std::nullopt, std::nullopt},
        {"2", "Beta", "", "", "", "", "", "", "", "", std::nullopt, std::nullopt, std::nullopt},
    };
    EXPECT_EQ(rows, expected);
}

}  // namespace
}  // namespace quorint::test
