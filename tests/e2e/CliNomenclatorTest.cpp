#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "TempDir.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/ProductStore.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The demonstration company with two clients and two products, one of each with odd data.
class CliNomenclatorTest : public CliInstallation {
  protected:
    CliNomenclatorTest() {
        EXPECT_EQ(cli({"companies"}).exitCode, 0);
        Database db = demo();
        ClientStore clients(db);
        clients.add({.ClientNume = "Agro Nord SRL",
                     .ClientSediu = "Str. Lunga 1\r\nBloc A",
                     .ClientJudet = "Cluj",
                     .ClientCodFiscal = "RO1234",
                     .ClientAfisazaObservatii = true});
        clients.add({.ClientNume = "Beta", .ClientCodFiscal = "RO5"});
        ProductStore products(db);
        products.add({.DenumireProdus = "Consultanta",
                      .UM = "ora",
                      .PretUnitar = "150.50",
                      .PretUnitarIncExcTVA = false,
                      .CotaTVA = "19% - Normala",
                      .Moneda = "RON"});
        products.add({.DenumireProdus = "Montaj", .UM = "buc", .PretUnitar = "la cerere"});
    }
};

TEST_F(CliNomenclatorTest, ClientsAreListedAsTheWindowShowsThemOneALine) {
    const auto result = cli({"--company", "Demo", "clients", "list"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "1\t1\tAgro Nord SRL\tStr. Lunga 1  Bloc A\tCluj\tRO1234\t\t\t\t\t\t\ttrue\n"
              "2\t2\tBeta\t\t\tRO5\t\t\t\t\t\t\tfalse\n");
}

TEST_F(CliNomenclatorTest, JsonIsAnArrayOfObjectsKeyedByColumn) {
    const auto clients = cli({"--company", "Demo", "clients", "list", "--json"});
    ASSERT_EQ(clients.exitCode, 0) << clients.err;
    const Json clientList = Json::parse(clients.out);
    ASSERT_EQ(clientList.size(), 2u);
    EXPECT_EQ(clientList[0]["ID"], 1);
    EXPECT_EQ(clientList[0]["ClientSediu"], "Str. Lunga 1\r\nBloc A");
    EXPECT_EQ(clientList[0]["ClientAfisazaObservatii"], true);
    EXPECT_TRUE(clientList[1]["ClientAfisazaObservatii"].is_null());
    EXPECT_EQ(clientList[1].size(), 14u);
    EXPECT_EQ(clientList[1]["Tara"], "RO");
    EXPECT_EQ(clientList[1]["PersoanaFizica"], false);

    const auto products = cli({"--company", "Demo", "products", "list", "--json"});
    ASSERT_EQ(products.exitCode, 0) << products.err;
    EXPECT_EQ(Json::parse(products.out), Json::parse(R"([
                {"ID": 1, "DenumireProdus": "Consultanta", "UM": "ora", "PretUnitar": "150.50",
                 "PretUnitarIncExcTVA": false, "CotaTVA": "19% - Normala", "Moneda": "RON"},
                {"ID": 2, "DenumireProdus": "Montaj", "UM": "buc", "PretUnitar": "la cerere",
                 "PretUnitarIncExcTVA": null, "CotaTVA": "", "Moneda": ""}])"));
}

TEST_F(CliNomenclatorTest, ProductsListInTextShowsTheWindowsCells) {
    const auto result = cli({"--company", "Demo", "products", "list"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "1\t1\tConsultanta\tora\tRON\t150.50\tnu\t19% - Normala\t\n"
              "2\t2\tMontaj\tbuc\t\tla cerere\tnu\t\t\n");
}

TEST_F(CliNomenclatorTest, WrongUseIsAUsageErrorAndAnUnknownCompanyIsRefused) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    for (const Case& c : {
             Case{{"clients", "list"}, 2},
             Case{{"--company", "Demo", "clients"}, 2},
             Case{{"--company", "Demo", "products", "list", "--yes"}, 2},
             Case{{"--company", "Demo", "clients", "list", "--type", "Factura"}, 2},
             Case{{"--company", "RO999", "clients", "list"}, 1},
         }) {
        const auto result = cli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.back() << ": " << result.err;
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace quorint::test
