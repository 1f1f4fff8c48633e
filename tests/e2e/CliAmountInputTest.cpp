/*
 * Drives the command-line program end to end to check how amounts, rates and percentages in a
 * document JSON are read. The fixture prepares the demonstration company, a local HTTP server that
 * answers rate requests, and the settings that point the program at that server. Each test writes
 * JSON through create, which runs "document create --yes" on it. Usage errors must exit with 2 and
 * model refusals with 1, and in both cases documentCount must stay "0/0", so nothing reached the
 * tables. The accepted case reads back the stored text of the rate, the total and the line values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "LocalHttpServer.h"
#include "Rows.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// The demonstration company with one VAT rate, invoice series A, VAT on collection, and
// rates served on 127.0.0.1.
class CliAmountInputTest : public CliInstallation {
  protected:
    CliAmountInputTest() {
        EXPECT_EQ(cli({"companies"}).exitCode, 0);
        // Registers the answer for rate requests, and the two INI writes that follow send the
        // program to this server instead of its configured source.
        server.answer("/Preluare_curs_BNR/value.php?arg=azi",
                      {.status = 200, .body = "4.9712$4.5520", .contentType = "text/plain"});
        IniFile::INIwrite(home / "config.ini", ProgramSettings::kSection, "RatesSource", "dollar");
        IniFile::INIwrite(home / "config.ini", ProgramSettings::kSection, "RatesUrl",
                          server.baseUrl());
        Database db = demo();
        VatRateStore(db).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
        });
        DocumentSeriesStore(db).add({.FurnizorTipDocument = "Factura",
                                     .FurnizorSerieDocument = "A",
                                     .FurnizorPrimulNrDocument = 1,
                                     .FurnizorNrCurentDocument = 1,
                                     .FurnizorSerieActiva = "activ"});
        // The supplier row is loaded, two flags are changed and the whole row is saved back, so
        // its other columns keep the demonstration values.
        SupplierStore suppliers(db);
        SupplierRow supplier = suppliers.load();
        supplier.FurnizorPlatitorTVA = false;
        supplier.FurnizorTvaLaIncasare = false;
        suppliers.save(supplier);
    }

    // Each call overwrites scratch/document.json, so a case in a loop never sees the previous
    // case's file, and --yes answers the confirmation so the run does not stop on a prompt.
    CliRunner::Result create(const std::string& json) const {
        const fs::path path = scratch / "document.json";
        std::ofstream(path) << json;
        return cli({"--company", "Demo", "document", "create", "--yes", path.string()});
    }

    // An invoice of one line, with `extra` members and `line` members added.
    static std::string invoice(const std::string& extra, const std::string& line = "") {
        // extra is spliced in after ClientNume as more top-level members. line, when given,
        // replaces the default quantity 1 and price 100 of the only line. Both must start with a
        // comma.
        return R"({"TipDocument": "Factura", "ClientNume": "Agro Nord SRL")" + extra +
               R"(, "lines": [{"ProdusDenumire": "Servicii", "ProdusCotaTVA": "19% - Normala")" +
               (line.empty() ? std::string(R"(, "ProdusCantitate": "1", "ProdusPretUnitar": "100")")
                             : line) +
               "}]}";
    }

    // Joins the document and product counts with a slash, such as "0/0" when no create succeeded;
    // count(*) always yields one non-null cell, so dereferencing it is sound.
    std::string documentCount() const {
        Database db = demo();
        return *Rows::select(db, "SELECT count(*) FROM tblDocumente").at(0).at(0) + "/" +
               *Rows::select(db, "SELECT count(*) FROM tblProduse").at(0).at(0);
    }

    LocalHttpServer server;
};

// What the lenient reading rule would read as another number, and what a box would cut, is
// refused before anything is typed into the editor: a usage error naming the key and the
// text. JSON numbers are held to the same rule as texts, as the script wrote them.
TEST_F(CliAmountInputTest, MalformedNumbersAreUsageErrorsNamingKeyAndText) {
    struct Case {
        std::string json;
        std::string named;
    };
    // Each case pairs the JSON with the key and text the message must quote. JSON numbers are
    // quoted as written, so 1e3 and "1e3" give the same message. 1234567890123.456 has seventeen
    // characters, past the fifteen the box holds, and only the start of its message is searched.
    const std::vector<Case> cases = {
        {invoice("", R"(, "ProdusCantitate": "1", "ProdusPretUnitar": "12,5")"),
         R"(ProdusPretUnitar: "12,5")"},
        {invoice("", R"(, "ProdusCantitate": "1e3", "ProdusPretUnitar": "5")"),
         R"(ProdusCantitate: "1e3")"},
        {invoice("", R"(, "ProdusCantitate": 1e3, "ProdusPretUnitar": "5")"),
         R"(ProdusCantitate: "1e3")"},
        {invoice("", R"(, "ProdusCantitate": 2.5E0, "ProdusPretUnitar": "5")"),
         R"(ProdusCantitate: "2.5E0")"},
        {invoice("", R"(, "ProdusCantitate": "1", "ProdusPretUnitar": "3abc")"),
         R"(ProdusPretUnitar: "3abc")"},
        {invoice("", R"(, "ProdusCantitate": "1", "ProdusPretUnitar": "abc")"),
         R"(ProdusPretUnitar: "abc")"},
        {invoice("", R"(, "ProdusCantitate": "1", "ProdusPretUnitar": " 5")"),
         R"(ProdusPretUnitar: " 5")"},
        // Sixteen characters do not fit the price box: cut to fifteen, the price would be ten
        // times smaller.
        {invoice("", R"(, "ProdusCantitate": "1", "ProdusPretUnitar": "1234567890123456")"),
         R"(ProdusPretUnitar: "1234567890123456" (caseta primeste cel mult 15 caractere))"},
        {invoice("", R"(, "ProdusCantitate": "1", "ProdusPretUnitar": 1234567890123.456)"),
         R"(ProdusPretUnitar: "1234567890123.456")"},
        {invoice(R"(, "Moneda": "EUR", "CursValutar": "4,9712")"), R"(CursValutar: "4,9712")"},
        {invoice(R"(, "Moneda": "EUR", "CursValutar": 5e0)"), R"(CursValutar: "5e0")"},
        {invoice(R"(, "Discount": {"Procent": "1e1"})"), R"(Procent: "1e1")"},
        {invoice(R"(, "Discount": {"Valoare": "abc"})"), R"(Valoare: "abc")"},
        {invoice(R"(, "FacturaCuTvaLaIncasare": true, "FTLIAvansBazaIncasat": "100,5")"),
         R"(FTLIAvansBazaIncasat: "100,5")"},
        {invoice(R"(, "FacturaCuTvaLaIncasare": true, "FTLIAvansTvaIncasat": 1E1)"),
         R"(FTLIAvansTvaIncasat: "1E1")"},
    };
    for (const Case& c : cases) {
        const auto result = create(c.json);
        EXPECT_EQ(result.exitCode, 2) << c.json;
        // Searches for "valoare nepermisa pentru " followed by the key and the quoted text, so the
        // message must name both.
        EXPECT_NE(result.err.find("valoare nepermisa pentru " + c.named), std::string::npos)
            << result.err;
    }
    // This runs once after all cases, so a document or line written by any single case makes it
    // fail.
    EXPECT_EQ(documentCount(), "0/0");
}

// Numbers as JSON writes them are taken exactly as written, as texts are.
TEST_F(CliAmountInputTest, NumbersAreTakenAsWritten) {
    const auto created = create(invoice(
        R"(, "Moneda": "EUR", "CursValutar": 4.97125)",
        R"(, "ProdusCantitate": 3, "ProdusPretUnitar": 19.99, "Discount": {"Procent": 12.5})"));
    ASSERT_EQ(created.exitCode, 0) << created.err;
    Database db = demo();
    // The rate keeps all five decimals as written, 4.97125.
    EXPECT_EQ(Rows::select(db, "SELECT CursValutar, TotalValoareValuta_Ron FROM tblDocumente"),
              (std::vector<Rows::Row>{{"4.97125", "62.43"}}));
    // 3 × 19.99 gives 59.97 for the line. The discount line holds 12.5 % of that, 7.49625, rounded
    // to -7.50 and named after the percent and the product.
    EXPECT_EQ(
        Rows::select(db,
                     "SELECT ProdusDenumire, ProdusValoareFaraTVA FROM tblProduse "
                     "ORDER BY ID"),
        (std::vector<Rows::Row>{{"Servicii", "59.97"}, {"Discount 12.5 % (Servicii)", "-7.50"}}));
}

// Well-formed numbers a field does not take are the models' to refuse, with their messages:
// nothing is written and the exit status is 1.
TEST_F(CliAmountInputTest, ModelsRefuseWhatTheirFieldsDoNotTake) {
    struct Case {
        std::string json;
        std::string message;
    };
    // Every value here is a well-formed number or name. The rate must be above zero whatever its
    // decimals, a percent of 150 or 0 and a value of 0 are refused, and a client name of only
    // spaces counts as none.
    const std::vector<Case> cases = {
        {invoice(R"(, "Moneda": "EUR", "CursValutar": "0")"),
         R"(Cursul valutar "0" nu este valid)"},
        {invoice(R"(, "Moneda": "USD", "CursValutar": "0.0000")"),
         R"(Cursul valutar "0.0000" nu este valid)"},
        {invoice(R"(, "Moneda": "EUR", "CursValutar": -4.5)"),
         R"(Cursul valutar "-4.5" nu este valid)"},
        {invoice(R"(, "Discount": {"Procent": "150"})"),
         R"(Procentul discountului "150" nu este valid)"},
        {invoice(R"(, "Discount": {"Procent": 0})"), R"(Procentul discountului "0" nu este valid)"},
        {invoice(R"(, "Discount": {"Valoare": "0"})"),
         R"(Valoarea discountului "0" nu este valida)"},
        {R"({"TipDocument": "Factura", "ClientNume": "   ", "lines": [{"ProdusDenumire": "A",
            "ProdusCantitate": "1", "ProdusPretUnitar": "5", "ProdusCotaTVA": "19% - Normala"}]})",
         "Introduceti numele cumparatorului !"},
    };
    // Exit 1 marks a refusal by the model, apart from the 2 of usage errors, and the model's own
    // message must reach standard error.
    for (const Case& c : cases) {
        const auto result = create(c.json);
        EXPECT_EQ(result.exitCode, 1) << c.json;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(documentCount(), "0/0");
}

}  // namespace
}  // namespace quorint::test
