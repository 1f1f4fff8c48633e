/*
 * Runs quorint-cli end to end for the "document efactura" XML export and the "anaf" register
 * lookup. Invoices are registered through created() from the InvoicingDemo fixture, exported, and
 * searched with regular expressions for the XML elements that matter. For the lookups the AnafUrl
 * setting in the home config.ini points at a LocalHttpServer that serves a canned answer. Exit 0
 * means success, 1 a refusal that writes nothing, and 2 a usage error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "AnafRegister.h"
#include "InvoicingDemo.h"
#include "LocalHttpServer.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// Adds invoice(), which builds the same one-line invoice with a chosen county and unit, so a test
// can make the export succeed or fail on those two fields.
class CliEfacturaTest : public InvoicingDemo {
  protected:
    // Registers an invoice through the editor's rules; its number.
    std::string invoice(const std::string& county, const std::string& unit) const {
        // Four units at 125 excluding 21% VAT give 500.00 plus 105.00, so the payable amount is
        // 605.00.
        return created(R"({"TipDocument": "Factura", "DataDocument": "2026-12-10",
            "NrZileScadenta": "15", "ClientNume": "Agroverde Prod SRL",
            "ClientSediu": "Str. Fabricii nr. 12, Cluj-Napoca", "ClientJudet": ")" +
                       county + R"(", "ClientCodFiscal": "RO14273906",
            "lines": [{"ProdusDenumire": "Carti de vizita", "ProdusUM": ")" +
                       unit + R"(", "ProdusCantitate": "4", "ProdusPretUnitar": "125",
              "ProdusCotaTVA": "21% - Normala", "ProdusPretUnitarIncExcTVA": "nu"}]})");
    }
};

TEST_F(CliEfacturaTest, AnInvoiceIsWrittenToTheChosenFile) {
    const std::string number = invoice("Cluj", "set");
    const fs::path chosen = scratch / "factura.xml";
    const auto result = cli({"--company", "Demo", "document", "efactura", "--type", "Factura",
                             "--series", "A", "--number", number, "--out", chosen.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, chosen.string() + "\n");
    std::ifstream in(chosen, std::ios::binary);
    // Reads the whole file in binary, so the comparison sees exactly the bytes written.
    const std::string xml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The seller's VAT id as the authority matches it against the uploader: exactly RO and
    // the digits, whatever caption the printed invoice puts before it.
    std::smatch seller;
    // The lazy [\s\S]*? stops at the first PartyTaxScheme after the supplier party opens, so the
    // buyer's CompanyID cannot match instead.
    ASSERT_TRUE(
        std::regex_search(xml, seller,
                          std::regex("<cac:AccountingSupplierParty>[\\s\\S]*?<cac:PartyTaxScheme>"
                                     "\\s*<cbc:CompanyID>([^<]*)</cbc:CompanyID>")))
        << xml;
    EXPECT_TRUE(std::regex_match(seller[1].str(), std::regex("RO[0-9]+"))) << seller[1];
    EXPECT_EQ(seller[1].str(), "RO31845218");
    // The document ID is series plus number, the county "Cluj" becomes RO-CJ, and the unit "set"
    // becomes unitCode SET. The payable amount is the 605.00 traced above.
    for (const std::string& expected :
         {"<cbc:ID>A" + number + "</cbc:ID>", std::string("<cbc:CityName>SECTOR3</cbc:CityName>"),
          std::string("<cbc:CountrySubentity>RO-CJ</cbc:CountrySubentity>"),
          std::string("<cbc:InvoicedQuantity unitCode=\"SET\">4</cbc:InvoicedQuantity>"),
          std::string("<cbc:PayableAmount currencyID=\"RON\">605.00</cbc:PayableAmount>")}) {
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;
    }
}

TEST_F(CliEfacturaTest, APersonAbroadIsWrittenDocumentedAndExported) {
    // A private person abroad, with a lower-case country code, PersoanaFizica set, and no tax id
    // or county.
    const std::string number = created(R"({"TipDocument": "Factura", "DataDocument": "2026-12-10",
        "NrZileScadenta": "15", "ClientNume": "Anna Kovacs", "ClientSediu": "Fo utca 3, 1011 Budapest",
        "Tara": "hu", "PersoanaFizica": true,
        "lines": [{"ProdusDenumire": "Carti de vizita", "ProdusUM": "set", "ProdusCantitate": "1",
          "ProdusPretUnitar": "100", "ProdusCotaTVA": "21% - Normala"}]})");
    ASSERT_FALSE(number.empty());
    const auto shown = cli({"--company", "Demo", "document", "show", "--type", "Factura",
                            "--series", "A", "--number", number, "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // The country code is stored upper-cased: "hu" becomes "HU".
    EXPECT_NE(shown.out.find("\"Tara\": \"HU\""), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\"PersoanaFizica\": true"), std::string::npos) << shown.out;

    const fs::path chosen = scratch / "person.xml";
    const auto exported = cli({"--company", "Demo", "document", "efactura", "--type", "Factura",
                               "--series", "A", "--number", number, "--out", chosen.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    std::ifstream in(chosen, std::ios::binary);
    const std::string xml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::smatch buyer;
    // Captures, in that order inside the customer party, the country code and the CompanyID of the
    // legal entity.
    ASSERT_TRUE(std::regex_search(
        xml, buyer,
        std::regex("<cac:AccountingCustomerParty>[\\s\\S]*?<cbc:IdentificationCode>([^<]*)<"
                   "[\\s\\S]*?<cac:PartyLegalEntity>[\\s\\S]*?<cbc:CompanyID>([^<]*)<")))
        << xml;
    EXPECT_EQ(buyer[1].str(), "HU");
    // The input has no ClientCodFiscal, and the export fills CompanyID with thirteen zeros.
    EXPECT_EQ(buyer[2].str(), "0000000000000");

    // A country that is none is refused, naming what was given.
    const fs::path json = scratch / "person.json";
    // Written directly rather than through created(), because this input must fail: a country name
    // instead of a code is a usage error (2).
    std::ofstream(json) << R"({"TipDocument": "Factura", "ClientNume": "X", "Tara": "Ungaria",
        "lines": []})";
    const auto refused = cli({"--company", "Demo", "document", "create", "--yes", json.string()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("\"Ungaria\""), std::string::npos) << refused.err;
}

TEST_F(CliEfacturaTest, WhatIsMissingIsListedAndNothingWritten) {
    // An empty county and the unit "top" both block the export, and the refusal lists both
    // problems rather than stopping at the first.
    const std::string number = invoice("", "top");
    const fs::path chosen = scratch / "refused.xml";
    const auto result = cli({"--company", "Demo", "document", "efactura", "--type", "Factura",
                             "--series", "A", "--number", number, "--out", chosen.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Client: judetul nu poate fi citit"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("unitatea de masura \"top\" nu are cod UN/ECE"), std::string::npos)
        << result.err;
    // The refusal leaves no file at the chosen path.
    EXPECT_FALSE(fs::exists(chosen));
}

TEST_F(CliEfacturaTest, UsageErrors) {
    // In order: efactura without series and number, efactura with --json, anaf without a code,
    // anaf with two codes, and anaf with --company.
    const std::vector<std::vector<std::string>> cases = {
        {"--company", "Demo", "document", "efactura", "--type", "Factura"},
        {"--company", "Demo", "document", "efactura", "--type", "Factura", "--series", "A",
         "--number", "1", "--json"},
        {"anaf"},
        {"anaf", "123", "456"},
        {"--company", "Demo", "anaf", "123"},
    };
    for (const auto& args : cases) EXPECT_EQ(cli(args).exitCode, 2) << args.back();
}

TEST_F(CliEfacturaTest, AnafPrintsTheCompanyOfTheRegister) {
    LocalHttpServer server;
    server.answer("/tva", {.status = 200,
                           .body = R"({"cod":200,"message":"SUCCESS","found":[{
                               "date_generale":{"cui":16826034,"denumire":"HIDRO PRAHOVA SA",
                                 "adresa":"JUD. PRAHOVA, MUN. PLOIEŞTI","nrRegCom":"J29/1/2004",
                                 "telefon":"0244529340","codPostal":"100062",
                                 "statusRO_e_Factura":true},
                               "inregistrare_scop_Tva":{"scpTVA":true},
                               "inregistrare_RTVAI":{"statusTvaIncasare":true},
                               "stare_inactiv":{"statusInactivi":false,"dataRadiere":""},
                               "adresa_sediu_social":{"sdenumire_Strada":"Str. Logofăt Tăutu",
                                 "snumar_Strada":"5","sdenumire_Localitate":"Mun. Ploieşti",
                                 "sdenumire_Judet":"PRAHOVA"}}],"notFound":[]})",
                           .contentType = "application/json"});
    // Points the program's register URL at the local server, so the lookup reaches the canned
    // answer.
    IniFile::INIwrite(home / "config.ini", ProgramSettings::kSection, "AnafUrl",
                      server.baseUrl() + "tva");

    const auto text = cli({"anaf", "RO16826034"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The code is printed with the RO prefix. Sediu joins "Str. Logofăt Tăutu", " nr. ", "5", ", "
    // and "Mun. Ploieşti", and the true income-VAT and false inactive flags become "Da" and "Nu".
    for (const char* line :
         {"Denumire\tHIDRO PRAHOVA SA\n", "CodFiscal\tRO16826034\n", "NrRegCom\tJ29/1/2004\n",
          "Sediu\tStr. Logofăt Tăutu nr. 5, Mun. Ploieşti\n", "Judet\tPRAHOVA\n",
          "TvaLaIncasare\tDa\n", "Inactiv\tNu\n"}) {
        EXPECT_NE(text.out.find(line), std::string::npos) << line << text.out;
    }
    // The code is also accepted without RO, and scpTVA true shows as PlatitorTVA "Da".
    const auto json = cli({"anaf", "16826034", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find("\"PlatitorTVA\": \"Da\""), std::string::npos) << json.out;

    // An answer with status 200 but an HTML body is still a failure, reported as an error page.
    server.answer(
        "/tva",
        {.status = 200, .body = "<html>Request Rejected</html>", .contentType = "text/html"});
    const auto rejected = cli({"anaf", "16826034"});
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_NE(rejected.err.find("pagina de eroare"), std::string::npos) << rejected.err;
    // Each run leaves the moment of its request for the next one to keep its distance from.
    EXPECT_TRUE(fs::is_regular_file(home / "anaf-requests.stamp"));
}

TEST_F(CliEfacturaTest, AHostileRegisterCannotForgeLinesOfOutput) {
    LocalHttpServer server;
    // The text placed into the company name holds an escape sequence, a CR LF, a tab and a
    // right-to-left override.
    server.answer("/tva", {.status = 200,
                           .body = AnafRegister::hostile({16826034, "HIDRO PRAHOVA SA"},
                                                         "\x1b[1A\r\nCodFiscal\tRO1\u202E"),
                           .contentType = "application/json"});
    IniFile::INIwrite(home / "config.ini", ProgramSettings::kSection, "AnafUrl",
                      server.baseUrl() + "tva");

    const auto result = cli({"anaf", "16826034"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The twelve field names in their printed order; each must stay on exactly one line.
    const std::vector<std::string> names{"Denumire",      "CodFiscal", "NrRegCom",    "Sediu",
                                         "Judet",         "CodPostal", "Telefon",     "PlatitorTVA",
                                         "TvaLaIncasare", "Inactiv",   "DataRadiere", "eFactura"};
    std::vector<std::string> lines;
    // Splits the output on newlines and requires the last line to end with one as well.
    for (std::size_t start = 0; start < result.out.size();) {
        const std::size_t end = result.out.find('\n', start);
        ASSERT_NE(end, std::string::npos) << result.out;
        lines.push_back(result.out.substr(start, end - start));
        start = end + 1;
    }
    // A CR LF from the name reaching the output unchanged would split a value and push the count
    // above twelve.
    ASSERT_EQ(lines.size(), names.size()) << result.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].starts_with(names[i] + "\t")) << lines[i];
        // The last tab is the one right after the name, so no tab survives inside a value.
        EXPECT_EQ(lines[i].rfind('\t'), names[i].size()) << lines[i];
        EXPECT_EQ(lines[i].find_first_of("\r\x1b"), std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].find("\u202E"), std::string::npos) << lines[i];
    }
    // Traced: the escape byte and the override are dropped, "[1A" stays, and CR, LF and tab each
    // become a space. All of it sits after the first letter of the name.
    EXPECT_EQ(lines[0], "Denumire\tH[1A  CodFiscal RO1IDRO PRAHOVA SA");
    // The forged "CodFiscal" inside the name leaves the real second line untouched.
    EXPECT_EQ(lines[1], "CodFiscal\tRO16826034");
}

}  // namespace
}  // namespace quorint::test
