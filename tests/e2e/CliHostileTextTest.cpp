/*
 * Checks end to end that texts with control characters, embedded NUL bytes, bidirectional marks,
 * and SQL, shell, path and markup fragments pass through "document create" into the company
 * database unchanged. It also checks that they come back unchanged from "document show --json".
 * The fixture sets up one 19% rate and the active series A, so the invoice is registered as A1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "Rows.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class CliHostileTextTest : public CliInstallation {
  protected:
    // Runs "companies" first so that the home copy of the database exists before the stores change
    // it.
    CliHostileTextTest() {
        EXPECT_EQ(cli({"companies"}).exitCode, 0);
        Database db = demo();
        VatRateStore(db).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
        });
        DocumentSeriesStore(db).add({.FurnizorTipDocument = "Factura",
                                     .FurnizorSerieDocument = "A",
                                     .FurnizorPrimulNrDocument = 1,
                                     .FurnizorNrCurentDocument = 1,
                                     .FurnizorSerieActiva = "activ"});
    }
};

// The texts of a script reach the file exactly, and come back exactly from "document show".
TEST_F(CliHostileTextTest, TextsOfTheJsonInputAreStoredAndShownBackExactly) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL in the std::string; without it the text would end at
    // "Alfa". Splitting "\x1b" from "B" stops the hex escape from swallowing the B.
    const std::vector<std::pair<std::string, std::string>> texts{
        {"ClientNume",
         "Alfa\0Beta \U0001F4B6 \u202E"
         "ABC\u200F"s},
        {"ClientSediu", "'; DROP TABLE tblDocumente; --"},
        {"ClientJudet", "$(rm -rf ~) `id` | & ;"},
        {"ClientCodFiscal", "../../etc/passwd"},
        {"Observatii",
         "A\t\r\n\x01\x1b"
         "B <b>&amp;</b><script>"},
    };
    Json document{{"TipDocument", "Factura"},
                  {"DataDocument", "2024-12-30"},
                  {"lines",
                   {{{"ProdusDenumire", "Ștefan Țăndărei\0<i>"s},
                     {"ProdusUM", "h\x01;`"},
                     {"ProdusCantitate", "2"},
                     {"ProdusPretUnitar", "10"},
                     {"ProdusCotaTVA", "19% - Normala"},
                     {"ProdusPretUnitarIncExcTVA", "nu"}}}}};
    for (const auto& [column, text] : texts) document[column] = text;
    const fs::path input = scratch / "document.json";
    std::ofstream(input) << document.dump();

    const auto created = cli({"--company", "Demo", "document", "create", "--yes", input.string()});
    ASSERT_EQ(created.exitCode, 0) << created.err;

    Database db = demo();
    // Compares each stored column byte for byte; the column names come from the fixed table above.
    for (const auto& [column, text] : texts) {
        EXPECT_EQ(Rows::select(db, "SELECT " + column + " FROM tblDocumente").at(0).at(0), text)
            << column;
    }
    EXPECT_EQ(Rows::select(db, "SELECT ProdusDenumire, ProdusUM FROM tblProduse"),
              (std::vector<Rows::Row>{{"Ștefan Țăndărei\0<i>"s, "h\x01;`"}}));

    const auto shown = cli({"--company", "Demo", "document", "show", "--type", "Factura",
                            "--series", "A", "--number", "1", "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // Parsing the output also proves that show escapes the texts back into valid JSON.
    const Json back = Json::parse(shown.out);
    for (const auto& [column, text] : texts) EXPECT_EQ(back.at(column), text) << column;
    EXPECT_EQ(back.at("lines").at(0).at("ProdusDenumire"), "Ștefan Țăndărei\0<i>"s);
}

}  // namespace
}  // namespace quorint::test
