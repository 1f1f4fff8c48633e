/*
 * End-to-end checks of documents derived from others (reversals, invoices made from proformas,
 * modifications), and of how exchange rates, discounts and VAT-on-collection fields reach the
 * database. The fixture prepares the demo company directly through the configuration stores. It
 * also points the program's rate source at a local HTTP server, so every fetched rate comes from
 * that server. Tests create documents through create(), which writes JSON to a file and runs
 * document create --yes. They then run the derived command and read tables back through select().
 * Exit 1 marks a refusal by the document rules and exit 2 a usage error, as the last test shows.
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
#include "core/configuration/SetariStore.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// Two lines at 19 %: 2 × 100 = 200.00 and 3 × 10.01 = 30.03, net 230.03; 230.03 × 1.19 = 273.7357,
// stored as the total 273.74.
constexpr const char* kInvoice = R"({
  "TipDocument": "Factura",
  "ClientNume": "Agro Nord SRL",
  "lines": [
    {"ProdusDenumire": "Servicii", "ProdusUM": "ora", "ProdusCantitate": "2",
     "ProdusPretUnitar": "100", "ProdusCotaTVA": "19% - Normala"},
    {"ProdusDenumire": "Piese", "ProdusUM": "buc", "ProdusCantitate": "3",
     "ProdusPretUnitar": "10.01", "ProdusCotaTVA": "19% - Normala"}
  ]
})";

// The demonstration company with two VAT rates, series A (invoices), P (proformas) and V
// (delivery notes), and rates served on 127.0.0.1 raised by the company's 1 %.
class CliDerivedDocumentTest : public CliInstallation {
  protected:
    CliDerivedDocumentTest() {
        EXPECT_EQ(cli({"companies"}).exitCode, 0);
        // The local server answers today's rate query with two figures; the first, 4.9712, is the
        // one EUR documents below receive, raised by the company's 1 %.
        server.answer("/Preluare_curs_BNR/value.php?arg=azi",
                      {.status = 200, .body = "4.9712$4.5520", .contentType = "text/plain"});
        // config.ini sends the program's rate requests to the local server's base URL.
        IniFile::INIwrite(home / "config.ini", ProgramSettings::kSection, "RatesSource", "dollar");
        IniFile::INIwrite(home / "config.ini", ProgramSettings::kSection, "RatesUrl",
                          server.baseUrl());
        Database db = demo();
        // replaceAll leaves exactly these two rates, which the JSON's "19% - Normala" and "9% -
        // Redusa" refer to.
        VatRateStore(db).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
        });
        DocumentSeriesStore series(db);
        for (const auto& [type, name] :
             {std::pair{"Factura", "A"}, std::pair{"Proforma", "P"}, std::pair{"Aviz", "V"}}) {
            // Each series starts at 1, so the first document of a type gets number 1 and each
            // further one the next number.
            series.add({.FurnizorTipDocument = type,
                        .FurnizorSerieDocument = name,
                        .FurnizorPrimulNrDocument = 1,
                        .FurnizorNrCurentDocument = 1,
                        .FurnizorSerieActiva = "activ"});
        }
        // Load, change, save keeps every other program setting as the demo has it;
        // ProcentAdaugatLaCurs "1" is the 1 % added to fetched rates.
        SetariStore settings(db);
        ProgramSetariRow program = settings.loadProgram();
        program.OptionCursValutarIeriAzi = true;
        program.ProcentAdaugatLaCurs = "1";
        settings.saveProgram(program);
    }

    // Every call overwrites the same document.json, so documents are created one after another;
    // --yes answers the confirmation.
    CliRunner::Result create(const std::string& json) const {
        const fs::path path = scratch / "document.json";
        std::ofstream(path) << json;
        return cli({"--company", "Demo", "document", "create", "--yes", path.string()});
    }

    // Opens the demo database afresh for each query, so each read sees what the last command
    // stored.
    std::vector<Rows::Row> select(const std::string& sql) const {
        Database db = demo();
        return Rows::select(db, sql);
    }

    // As a member, the server is constructed before the constructor body registers its answers,
    // and it stays up for the whole test.
    LocalHttpServer server;
};

TEST_F(CliDerivedDocumentTest, AReversalCancelsItsInvoiceToTheBan) {
    ASSERT_EQ(create(kInvoice).out, "Factura\tA\t1\n");
    // Without --yes the confirmation is answered No: nothing is written.
    const auto unconfirmed =
        cli({"--company", "Demo", "document", "storno", "--series", "A", "--number", "1"});
    EXPECT_EQ(unconfirmed.exitCode, 1);
    // The refused reversal left the invoice alone in the table.
    EXPECT_EQ(select("SELECT count(*) FROM tblDocumente"), (std::vector<Rows::Row>{{"1"}}));

    const auto reversed =
        cli({"--company", "Demo", "document", "storno", "--series", "A", "--number", "1", "--yes"});
    ASSERT_EQ(reversed.exitCode, 0) << reversed.err;
    // The reversal takes the next number in the invoice's own series, A 2.
    EXPECT_EQ(reversed.out, "Factura storno\tA\t2\n");
    // Each line is copied with negated quantity and value and a prefixed name, so the negated
    // total -273.74 cancels the invoice's 273.74 exactly.
    EXPECT_EQ(select("SELECT ProdusDenumire, ProdusCantitate, ProdusValoareFaraTVA FROM "
                     "tblProduse WHERE NumarDocument = '2' ORDER BY ID"),
              (std::vector<Rows::Row>{{"Stornare Servicii", "-2.00", "-200.00"},
                                      {"Stornare Piese", "-3.00", "-30.03"}}));
    EXPECT_EQ(select("SELECT ProdusTotalGENERAL FROM tblDocumente ORDER BY ID"),
              (std::vector<Rows::Row>{{"273.74"}, {"-273.74"}}));
}

TEST_F(CliDerivedDocumentTest, AnInvoiceWithCollectionsIsReversedOnlyWithYes) {
    ASSERT_EQ(create(kInvoice).exitCode, 0);
    {
        // A part collected: every start recomputes the rest to pay from the collections.
        Database db = demo();
        // The collection and its split row are written straight to the tables; the split row links
        // the invoice's ID to the collection through last_insert_rowid(), so these two inserts
        // must stay in this order.
        db.execute(
            "INSERT INTO tblIncasari (ValoareIncasare, Date_Factura, Anulat) "
            "VALUES ('223.72', 'A1 / 30.12.2024(partial), ', 0)");
        db.execute(
            "INSERT INTO tblIncasaridefalcate (IDFactura, IDIncasare, ValoareIncasare, Anulat) "
            "SELECT CAST(d.ID AS TEXT), CAST(last_insert_rowid() AS TEXT), '223.72', 0 "
            "FROM tblDocumente d WHERE d.SerieDocument = 'A' AND d.NumarDocument = '1'");
    }
    const auto refused =
        cli({"--company", "Demo", "document", "storno", "--series", "A", "--number", "1"});
    // Without --yes the collections' warning ends the command with exit 1 before any confirmation
    // is asked, as the missing "Confirmati" shows.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Exista incasari inregistrate pentru aceasta factura !"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.err.find("Confirmati"), std::string::npos) << refused.err;
    const auto done =
        cli({"--company", "Demo", "document", "storno", "--series", "A", "--number", "1", "--yes"});
    EXPECT_EQ(done.out, "Factura storno\tA\t2\n") << done.err;
}

// An invoice made from a proforma keeps the proforma's rate, not today's, unless --rate gives
// another; --rate belongs to a source in EUR or USD and is a number.
TEST_F(CliDerivedDocumentTest, AnInvoiceFromAProformaKeepsItsRateUnlessGivenAnother) {
    // 100 EUR with 19 % VAT is 119.00 EUR; at the proforma's 4.5 that makes 119 × 4.5 = 535.5.
    const std::string proforma = R"({
      "TipDocument": "Proforma", "ClientNume": "Agro Nord SRL",
      "Moneda": "EUR", "CursValutar": "4.5",
      "lines": [{"ProdusDenumire": "Servicii", "ProdusCantitate": "1",
                 "ProdusPretUnitar": "100", "ProdusCotaTVA": "19% - Normala"}]
    })";
    ASSERT_EQ(create(proforma).out, "Proforma\tP\t1\n");
    ASSERT_EQ(create(proforma).out, "Proforma\tP\t2\n");
    // Builds document invoice --from Proforma for one proforma number with --yes, with any extra
    // options appended after.
    const auto invoice = [this](const std::string& number, std::vector<std::string> tail = {}) {
        std::vector<std::string> args{"--company", "Demo",     "document", "invoice",
                                      "--from",    "Proforma", "--series", "P",
                                      "--number",  number,     "--yes"};
        args.insert(args.end(), tail.begin(), tail.end());
        return cli(args);
    };
    const auto kept = invoice("1");
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_EQ(kept.out, "Factura\tA\t1\n");
    const auto given = invoice("2", {"--rate", "4.8"});
    ASSERT_EQ(given.exitCode, 0) << given.err;
    // Proforma 1's invoice keeps 4.5 (535.5); proforma 2's invoice, given --rate 4.8, gets 119 ×
    // 4.8 = 571.2, while the proforma itself stays at 4.5.
    EXPECT_EQ(select("SELECT TipDocument, Moneda, CursValutar, TotalValoareValuta_Ron, "
                     "ProdusTotalGENERAL FROM tblDocumente ORDER BY ID"),
              (std::vector<Rows::Row>{{"Proforma", "EUR", "4.5", "119.00", "535.5"},
                                      {"Proforma", "EUR", "4.5", "119.00", "535.5"},
                                      {"Factura", "EUR", "4.5", "119.00", "535.5"},
                                      {"Factura", "EUR", "4.8", "119.00", "571.2"}}));

    // A comma, letters or an exponent make --rate a usage error that quotes the value; zero parses
    // but is refused by the rate's own rule with exit 1.
    for (const char* rate : {"4,8", "abc", "1e1"}) {
        const auto malformed = invoice("2", {"--rate", rate});
        EXPECT_EQ(malformed.exitCode, 2) << rate;
        EXPECT_NE(malformed.err.find(std::string("--rate: \"") + rate + "\""), std::string::npos)
            << malformed.err;
    }
    const auto zero = invoice("2", {"--rate", "0"});
    EXPECT_EQ(zero.exitCode, 1);
    EXPECT_NE(zero.err.find("Cursul valutar \"0\" nu este valid"), std::string::npos) << zero.err;
    // A reversal takes its rate from its invoice, so --rate there is a usage error.
    const auto reversal = cli({"--company", "Demo", "document", "storno", "--series", "A",
                               "--number", "1", "--rate", "4.8", "--yes"});
    EXPECT_EQ(reversal.exitCode, 2);
    EXPECT_NE(reversal.err.find("document storno nu primeste --rate"), std::string::npos)
        << reversal.err;

    ASSERT_EQ(create(R"({"TipDocument": "Proforma", "ClientNume": "Agro Nord SRL",
      "lines": [{"ProdusDenumire": "Servicii", "ProdusCantitate": "1",
                 "ProdusPretUnitar": "100", "ProdusCotaTVA": "19% - Normala"}]})")
                  .out,
              "Proforma\tP\t3\n");
    // A proforma without Moneda is in lei, and a rate for it is refused; the count of five shows
    // that no refused command wrote a document.
    const auto inLei = invoice("3", {"--rate", "4.8"});
    EXPECT_EQ(inLei.exitCode, 1);
    EXPECT_NE(inLei.err.find("este in lei"), std::string::npos) << inLei.err;
    EXPECT_EQ(select("SELECT count(*) FROM tblDocumente"), (std::vector<Rows::Row>{{"5"}}));
}

// A reversal of an invoice in euro repeats the invoice's rate, so that the books hold no lei
// once the whole invoice is cancelled; it needs no network for it.
TEST_F(CliDerivedDocumentTest, AForeignReversalCancelsTheLeiAtItsInvoicesRate) {
    // 57.13 EUR plus 10.85 VAT is 67.98 EUR, and 67.98 × 4.9712 = 337.942176, the total each
    // reversal below negates.
    ASSERT_EQ(create(R"({
      "TipDocument": "Factura", "ClientNume": "Agro Nord SRL", "Moneda": "EUR",
      "CursValutar": "4.9712",
      "lines": [{"ProdusDenumire": "Servicii", "ProdusCantitate": "1",
                 "ProdusPretUnitar": "57.13", "ProdusCotaTVA": "19% - Normala"}]
    })")
                  .exitCode,
              0);
    // Today the source answers another rate; then it cannot be reached at all.
    server.answer("/Preluare_curs_BNR/value.php?arg=azi",
                  {.status = 200, .body = "5.1$4.6", .contentType = "text/plain"});
    const auto atAnotherRate =
        cli({"--company", "Demo", "document", "storno", "--series", "A", "--number", "1", "--yes"});
    ASSERT_EQ(atAnotherRate.exitCode, 0) << atAnotherRate.err;
    // A 500 answer leaves no rate to fetch, yet the second reversal still succeeds at the
    // invoice's rate.
    server.answer("/Preluare_curs_BNR/value.php?arg=azi",
                  {.status = 500, .body = "", .contentType = "text/plain"});
    const auto offline =
        cli({"--company", "Demo", "document", "storno", "--series", "A", "--number", "1", "--yes"});
    ASSERT_EQ(offline.exitCode, 0) << offline.err;
    EXPECT_EQ(select("SELECT TipDocument, CursValutar, ProdusTotalGENERAL FROM tblDocumente "
                     "ORDER BY ID"),
              (std::vector<Rows::Row>{{"Factura", "4.9712", "337.942176"},
                                      {"Factura storno", "4.9712", "-337.942176"},
                                      {"Factura storno", "4.9712", "-337.942176"}}));
}

// "CursValutar" alone changes the rate of a document in EUR; naming its own currency again
// keeps the rate it has. A document in lei takes no rate.
TEST_F(CliDerivedDocumentTest, AModificationChangesTheRateAlone) {
    // Invoice A 1 is in EUR at 4.5; the next create makes A 2 from kInvoice, in lei.
    ASSERT_EQ(create(R"({
      "TipDocument": "Factura", "ClientNume": "Agro Nord SRL", "Moneda": "EUR",
      "CursValutar": "4.5",
      "lines": [{"ProdusDenumire": "Servicii", "ProdusCantitate": "1",
                 "ProdusPretUnitar": "100", "ProdusCotaTVA": "19% - Normala"}]
    })")
                  .exitCode,
              0);
    ASSERT_EQ(create(kInvoice).exitCode, 0);
    const auto modify = [this](const std::string& number, const std::string& json) {
        const fs::path path = scratch / "change.json";
        std::ofstream(path) << json;
        return cli({"--company", "Demo", "document", "modify", "--type", "Factura", "--series", "A",
                    "--number", number, "--yes", path.string()});
    };
    const auto rate = modify("1", R"({"CursValutar": "4.8"})");
    ASSERT_EQ(rate.exitCode, 0) << rate.err;
    // Naming EUR again keeps 4.8: the table shows 119 × 4.8 = 571.2, not the 535.5 that the
    // original 4.5 gave.
    const auto sameCurrency = modify("1", R"({"Moneda": "EUR", "Observatii": "Curs pastrat"})");
    ASSERT_EQ(sameCurrency.exitCode, 0) << sameCurrency.err;
    // The lei invoice refuses a rate and keeps Moneda RON with an empty CursValutar.
    const auto inLei = modify("2", R"({"CursValutar": "4.8"})");
    EXPECT_EQ(inLei.exitCode, 1);
    EXPECT_NE(inLei.err.find("CursValutar se da doar pentru un document in EUR sau USD"),
              std::string::npos)
        << inLei.err;
    EXPECT_EQ(select("SELECT Moneda, CursValutar, ProdusTotalGENERAL FROM tblDocumente "
                     "ORDER BY ID"),
              (std::vector<Rows::Row>{{"EUR", "4.8", "571.2"}, {"RON", "", "273.74"}}));
}

TEST_F(CliDerivedDocumentTest, DiscountsGoThroughTheDiscountWindow) {
    // The line discount takes 10 % of 1000: -100.00 net and -19.00 VAT at the line's rate. The
    // document discount is 30 with VAT at the named 19 %, giving -5.70. Net 1000 - 100 + 100 - 30
    // = 970.00 and VAT 190 - 19 + 9 - 5.70 = 174.30, which together make 1144.30.
    const auto created = create(R"({
      "TipDocument": "Factura", "ClientNume": "Agro Nord SRL", "Moneda": "EUR",
      "lines": [
        {"ProdusDenumire": "Laptop", "ProdusCantitate": "1", "ProdusPretUnitar": "1000",
         "ProdusCotaTVA": "19% - Normala", "Discount": {"Procent": "-10"}},
        {"ProdusDenumire": "Carte", "ProdusCantitate": "2", "ProdusPretUnitar": "50",
         "ProdusCotaTVA": "9% - Redusa"}
      ],
      "Discount": {"Valoare": "30", "ProdusCotaTVA": "19% - Normala"}
    })");
    ASSERT_EQ(created.exitCode, 0) << created.err;
    EXPECT_EQ(
        select("SELECT ProdusDenumire, ProdusValoareFaraTVA, ProdusValoareTVA, "
               "ProdusCotaTVA FROM tblProduse ORDER BY ID"),
        (std::vector<Rows::Row>{{"Laptop", "1000.00", "190.00", "19% - Normala"},
                                {"Discount 10 % (Laptop)", "-100.00", "-19.00", "19% - Normala"},
                                {"Carte", "100.00", "9.00", "9% - Redusa"},
                                {"Discount ", "-30.00", "-5.70", "19% - Normala"}}));
    // No CursValutar was given, so the rate is fetched: 4.9712 raised by 1 % is 5.020912, stored
    // as 5.0209.
    EXPECT_EQ(select("SELECT Moneda, CursValutar, TotalValoareValuta_Ron FROM tblDocumente"),
              (std::vector<Rows::Row>{{"EUR", "5.0209", "1144.30"}}));
    // No discount reaches the product nomenclator.
    EXPECT_EQ(select("SELECT count(*) FROM tblNomenclator WHERE DenumireProdus LIKE 'Discount%'"),
              (std::vector<Rows::Row>{{"0"}}));
}

TEST_F(CliDerivedDocumentTest, AModificationMovesTheDocumentToAnotherNumber) {
    ASSERT_EQ(create(kInvoice).exitCode, 0);
    const auto columns = "SELECT NumarDocument, ProdusTotalGENERAL FROM tblDocumente";
    // Modify with no JSON file changes nothing and prints the document's own type, series and
    // number.
    const auto unchanged = cli({"--company", "Demo", "document", "modify", "--type", "Factura",
                                "--series", "A", "--number", "1", "--yes"});
    ASSERT_EQ(unchanged.out, "Factura\tA\t1\n") << unchanged.err;
    EXPECT_EQ(select(columns), (std::vector<Rows::Row>{{"1", "273.74"}}));

    const fs::path json = scratch / "change.json";
    // A new NumarDocument moves the document and every one of its lines to number 5; the total
    // stays 273.74.
    std::ofstream(json) << R"({"NumarDocument": "5", "Observatii": "Mutata"})";
    const auto moved = cli({"--company", "Demo", "document", "modify", "--type", "Factura",
                            "--series", "A", "--number", "1", "--yes", json.string()});
    ASSERT_EQ(moved.exitCode, 0) << moved.err;
    EXPECT_EQ(moved.out, "Factura\tA\t5\n");
    EXPECT_EQ(select(columns), (std::vector<Rows::Row>{{"5", "273.74"}}));
    EXPECT_EQ(select("SELECT Observatii FROM tblDocumente"), (std::vector<Rows::Row>{{"Mutata"}}));
    EXPECT_EQ(select("SELECT DISTINCT NumarDocument FROM tblProduse"),
              (std::vector<Rows::Row>{{"5"}}));
}

TEST_F(CliDerivedDocumentTest, AnInvoiceUnderVatOnCollectionStoresItsAdvance) {
    {
        // The supplier is saved as neither VAT payer nor on VAT at collection, yet the invoice
        // below still stores the VAT-on-collection fields given in its JSON.
        Database db = demo();
        SupplierStore suppliers(db);
        SupplierRow supplier = suppliers.load();
        supplier.FurnizorPlatitorTVA = false;
        supplier.FurnizorTvaLaIncasare = false;
        suppliers.save(supplier);
    }
    const auto created = create(R"({
      "TipDocument": "Factura", "ClientNume": "Agro Nord SRL",
      "FacturaCuTvaLaIncasare": true, "FTLIcheckDataAvans": true,
      "FTLIDataAvans": "2024-11-20", "FTLICotaTVA": "19%",
      "FTLIAvansBazaIncasat": "100.00", "FTLIAvansTvaIncasat": "19.00",
      "lines": [{"ProdusDenumire": "Servicii", "ProdusCantitate": "1",
                 "ProdusPretUnitar": "500", "ProdusCotaTVA": "19% - Normala"}]
    })");
    ASSERT_EQ(created.exitCode, 0) << created.err;
    // The booleans come back as "-1", and the date with a midnight time part.
    EXPECT_EQ(
        select("SELECT FacturaCuTvaLaIncasare, FTLIcheckDataAvans, FTLIDataAvans, "
               "FTLICotaTVA, FTLIAvansBazaIncasat, FTLIAvansTvaIncasat FROM tblDocumente"),
        (std::vector<Rows::Row>{{"-1", "-1", "2024-11-20 00:00:00", "19%", "100.00", "19.00"}}));

    const auto proforma = create(R"({
      "TipDocument": "Proforma", "ClientNume": "Agro Nord SRL", "FTLIcheckDataAvans": true,
      "lines": [{"ProdusDenumire": "Servicii", "ProdusCantitate": "1",
                 "ProdusPretUnitar": "500", "ProdusCotaTVA": "19% - Normala"}]
    })");
    // The advance fields are refused on a proforma with exit 1.
    EXPECT_EQ(proforma.exitCode, 1);
    EXPECT_NE(proforma.err.find("se ofera doar pe facturi"), std::string::npos) << proforma.err;
}

TEST_F(CliDerivedDocumentTest, UsageErrorsNameTheProblem) {
    // One usage case: the arguments that follow --company Demo, and a text the error must contain.
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    for (const Case& c : std::vector<Case>{
             {{"document", "storno", "--series", "A"}, "document storno cere --number"},
             {{"document", "invoice", "--from", "Chitanta", "--series", "A", "--number", "1"},
              "--from Proforma"},
             {{"document", "modify", "--series", "A", "--number", "1"},
              "document modify cere --type"},
             {{"document", "storno", "--type", "Factura", "--series", "A", "--number", "1"},
              "document storno nu primeste --type"}}) {
        std::vector<std::string> args{"--company", "Demo"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = cli(args);
        EXPECT_EQ(result.exitCode, 2) << c.named;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    }
    // A discount naming both Procent and Valoare is a usage error whose message offers the two as
    // alternatives.
    const auto both = create(R"({"TipDocument": "Factura", "Discount": {"Procent": "1",
                                 "Valoare": "2"}})");
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.err.find("fie \"Procent\", fie \"Valoare\""), std::string::npos) << both.err;
}

}  // namespace
}  // namespace quorint::test
