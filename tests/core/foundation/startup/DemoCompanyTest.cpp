/*
 * Checks the demo company shipped in the share folder, Demo.db and Demo.ini, against the rules the
 * editor keeps. Two local helpers verify Romanian fiscal-code check digits and IBAN check digits,
 * and a first test proves they tell good values from bad. The fixture opens Demo.db with the
 * default database password for each test, and the tests only read it. They cover the supplier
 * row, bank accounts, series counters, clients, products, and the documents with their lines. Line
 * sums are done in whole bani so totals compare exactly.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestPaths.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/SchemaUpgrade.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

const fs::path kShare = TestPaths::share();

// The Romanian fiscal code check digit (key 753217532), "RO" prefix allowed.
bool validCui(std::string cui) {
    // An optional RO prefix is dropped before the digits are checked.
    if (cui.rfind("RO", 0) == 0) {
        cui = cui.substr(2);
    }
    // Two to ten digits: one check digit plus up to nine body digits.
    if (cui.size() < 2 || cui.size() > 10) {
        return false;
    }
    for (const char c : cui) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    // Left-pads every digit but the last to nine places; "31845218" gives body "003184521".
    const std::string body = std::string(10 - cui.size(), '0') + cui.substr(0, cui.size() - 1);
    const std::string key = "753217532";
    int sum = 0;
    // Weighted sum of the nine body digits; for "003184521" that is 0+0+9+2+8+28+25+6+2 = 80.
    for (int i = 0; i < 9; ++i) {
        sum += (body[static_cast<std::size_t>(i)] - '0') * (key[static_cast<std::size_t>(i)] - '0');
    }
    // sum times ten mod 11, with a result of 10 folded to 0; 800 % 11 = 8, which matches the final
    // 8 of "31845218", while "31845217" fails.
    const int check = sum * 10 % 11 % 10;
    return check == cui.back() - '0';
}

// ISO 13616 check digits of a Romanian IBAN.
bool validIban(const std::string& iban) {
    // Only 24-character codes starting with RO are accepted.
    if (iban.size() != 24 || iban.rfind("RO", 0) != 0) {
        return false;
    }
    // The country code and check digits move to the end, as the mod-97 check requires.
    const std::string rearranged = iban.substr(4) + iban.substr(0, 4);
    int remainder = 0;
    for (const char c : rearranged) {
        const int value = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'A' + 10;
        // A letter stands for a two-digit number from 10 to 35, so the running remainder shifts by
        // 100 for it and by 10 for a digit; reducing mod 97 at each step keeps the value small.
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    // A correct IBAN leaves remainder 1; changing the check digits from 49 to 48 breaks that.
    return remainder == 1;
}

class DemoCompanyTest : public ::testing::Test {
  protected:
    // Opens the demo database straight from the share folder, once per test; no test of this
    // fixture writes to it.
    Database db = Database::open(kShare / "Demo.db", ProgramSettings::kDefaultDatabasePassword);

    // Row count of a literal table name; COUNT(*) always yields one row, so a single step is
    // enough.
    std::int64_t count(const char* table) {
        auto statement = db.prepare(std::string("SELECT COUNT(*) FROM ") + table);
        statement.step();
        return statement.integer(0);
    }
};

TEST(DemoCheckDigits, RecogniseGoodAndBadValues) {
    EXPECT_TRUE(validCui("RO31845218"));
    EXPECT_FALSE(validCui("RO31845217"));
    EXPECT_TRUE(validCui("18459325"));
    EXPECT_TRUE(validIban("RO49AAAA1B31007593840000"));
    EXPECT_FALSE(validIban("RO48AAAA1B31007593840000"));
}

// Compared unparsed, so the section, key, value and CRLF line ends must match byte for byte.
TEST(DemoSettingsFile, NamesTheSupplierInSectionMain) {
    std::ifstream in(kShare / "Demo.ini", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "[Main]\r\nFurnizorNume=Dacoprint Servicii Grafice SRL\r\n");
}

TEST_F(DemoCompanyTest, IsAtTheCurrentSchemaVersion) {
    // Raising SchemaUpgrade::kCurrentVersion fails this test until Demo.db is brought to the new
    // version.
    EXPECT_EQ(SchemaUpgrade::version(db), SchemaUpgrade::kCurrentVersion);
}

TEST_F(DemoCompanyTest, SupplierIsAVatPayerWithRealLookingData) {
    auto row = db.prepare("SELECT * FROM tblDateFurnizor");
    // Exactly one supplier row, with ID 1; the final step must find no second row.
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.integer(row.columnIndex("ID")), 1);
    EXPECT_EQ(row.text(row.columnIndex("FurnizorNume")), "Dacoprint Servicii Grafice SRL");
    EXPECT_TRUE(validCui(row.text(row.columnIndex("FurnizorCodFiscal"))));
    EXPECT_EQ(row.text(row.columnIndex("FurnizorNrRegCom")), "J40/1234/2010");
    // Stored inverted: 0 is a VAT payer.
    EXPECT_FALSE(row.isNull(row.columnIndex("FurnizorPlatitorTVA")));
    EXPECT_EQ(row.integer(row.columnIndex("FurnizorPlatitorTVA")), 0);
    for (const char* column : {"FurnizorSediu", "FurnizorJudet", "FurnizorCapitalSoc",
                               "FurnizorTelefon", "FurnizorEmail", "FurnizorWeb"}) {
        EXPECT_FALSE(row.text(row.columnIndex(column)).empty()) << column;
    }
    EXPECT_FALSE(row.step());
}

TEST_F(DemoCompanyTest, TwoAccountsOneActive) {
    EXPECT_EQ(count("tblConturiFurnizor"), 2);
    auto rows = db.prepare(
        "SELECT FurnizorIban, FurnizorBanca, FurnizorContIbanActiv "
        "FROM tblConturiFurnizor");
    int active = 0;
    while (rows.step()) {
        EXPECT_TRUE(validIban(rows.text(0))) << rows.text(0);
        EXPECT_FALSE(rows.text(1).empty());
        // The comparison adds 0 or 1, so exactly one account must be marked "activ".
        active += rows.text(2) == "activ";
    }
    EXPECT_EQ(active, 1);
}

TEST_F(DemoCompanyTest, OneActiveSeriesPerDocumentTypeCountingPastItsDocuments) {
    // Each counter stands on the number the editor offers next: one past the documents the
    // demo registered in that series, or the first number while it holds none.
    auto rows = db.prepare(
        "SELECT s.FurnizorTipDocument, s.FurnizorSerieDocument, s.FurnizorPrimulNrDocument, "
        "s.FurnizorNrCurentDocument, s.FurnizorSerieActiva, "
        "(SELECT COUNT(*) FROM tblDocumente d WHERE d.TipDocument = s.FurnizorTipDocument "
        "AND d.SerieDocument = s.FurnizorSerieDocument) "
        "FROM tblSeriiDocumenteFurnizor s");
    std::map<std::string, std::int64_t> documents;
    while (rows.step()) {
        // Keyed by document type; together with the four-row count below, this means each type has
        // exactly one series.
        documents[rows.text(0)] = rows.integer(5);
        EXPECT_FALSE(rows.text(1).empty());
        // The counter must equal the first number plus the documents already in the series; a
        // series starting at 1 that holds 3 documents must stand at 4.
        EXPECT_EQ(rows.integer(3), rows.integer(2) + rows.integer(5)) << rows.text(0);
        EXPECT_EQ(rows.text(4), "activ");
    }
    EXPECT_EQ(documents, (std::map<std::string, std::int64_t>{
                             {"Aviz", 1}, {"Chitanta", 0}, {"Factura", 3}, {"Proforma", 3}}));
    // Four rows and four distinct types in the map mean one series per type.
    EXPECT_EQ(count("tblSeriiDocumenteFurnizor"), 4);
}

TEST_F(DemoCompanyTest, EightClientsWithValidFiscalCodes) {
    EXPECT_EQ(count("tblDateClienti"), 8);
    auto rows = db.prepare(
        "SELECT ClientNume, ClientCodFiscal, ClientJudet, ClientNrRegCom, "
        "ClientEmail FROM tblDateClienti");
    while (rows.step()) {
        // Each client's fiscal code must pass the check-digit test, and county, register number
        // and email must be filled.
        EXPECT_TRUE(validCui(rows.text(1))) << rows.text(0);
        for (int column : {2, 3, 4}) {
            EXPECT_FALSE(rows.text(column).empty()) << rows.text(0);
        }
    }
}

TEST_F(DemoCompanyTest, ProductsUseTheListedRatesAndCurrencies) {
    EXPECT_EQ(count("tblNomenclator"), 12);
    std::set<std::string> rates;
    {
        auto rows = db.prepare("SELECT ValoareCotaTVA, DenumireCotaTVA FROM tblCoteTVA");
        while (rows.step()) {
            // Builds each rate's text the way products store it, value then name; 19 and "Normala"
            // give "19% - Normala". Product rates are looked up in this set.
            rates.insert(std::to_string(rows.integer(0)) + "% - " + rows.text(1));
        }
    }
    std::set<std::string> currencies;
    auto rows = db.prepare(
        "SELECT DenumireProdus, PretUnitar, CotaTVA, Moneda, "
        "PretUnitarIncExcTVA FROM tblNomenclator");
    while (rows.step()) {
        const std::string price = rows.text(1);
        // A product the demo documents sold holds its price as the editor keeps a typed one,
        // without trailing zeros; the others as the source lists them, with two decimals.
        const auto point = price.find('.');
        // At most two decimals: "600.00" has its point at 3 with size 6, and 6 - 3 = 3 passes,
        // while "1.234" gives 4 and fails.
        EXPECT_TRUE(point == std::string::npos || price.size() - point <= 3u) << price;
        EXPECT_EQ(price.find_first_not_of("0123456789."), std::string::npos) << price;
        // A bare trailing point such as "12." would pass both checks above, so it is refused here.
        EXPECT_NE(price.back(), '.') << price;
        EXPECT_TRUE(rates.count(rows.text(2))) << rows.text(2);
        currencies.insert(rows.text(3));
        const auto includesVat = rows.integer(4);
        // Only 0 and -1 are allowed; the Factura 2 lines checked at the end show -1 on the line
        // whose price was typed with VAT.
        EXPECT_TRUE(includesVat == 0 || includesVat == -1);
    }
    // Both currencies are used, and no other.
    EXPECT_EQ(currencies, (std::set<std::string>{"EUR", "RON"}));
}

TEST_F(DemoCompanyTest, SettingsAndNoReceipts) {
    auto row = db.prepare(
        "SELECT FormatareZecimale_Valori, FormatareZecimale_Cantitate, "
        "NrZileScadenta FROM tblSetari WHERE ID = 1");
    ASSERT_TRUE(row.step());
    // Both formats keep two decimals. With no receipts stored, every invoice is still wholly
    // unpaid, which the totals test below relies on.
    EXPECT_EQ(row.text(0), "0.00");
    EXPECT_EQ(row.text(1), "0.00");
    EXPECT_EQ(row.integer(2), 15);
    EXPECT_EQ(count("tblIncasari"), 0);
    EXPECT_EQ(count("tblMailAcount"), 3);
}

// Amounts as the documents store them, "1234.56", in bani.
std::int64_t bani(const std::string& amount) {
    // Requires exactly two decimals, so "1234.56" gives 1234*100 + 56 = 123456; a one-digit
    // fraction such as "12.5" would turn into 1205, which the EXPECT flags.
    const auto point = amount.find('.');
    EXPECT_EQ(amount.size() - point, 3U) << amount;
    return std::stoll(amount.substr(0, point)) * 100 + std::stoll(amount.substr(point + 1));
}

TEST_F(DemoCompanyTest, DocumentsNumberedInSequenceForDemoClients) {
    // LEFT JOIN keeps a document whose ClientID matches no client, so the name check fails instead
    // of the row dropping out of the list.
    auto rows = db.prepare(
        "SELECT TipDocument, SerieDocument, NumarDocument, DataDocument, ScadentaDocument, "
        "d.ClientNume, c.ClientNume, d.ClientCodFiscal, c.ClientCodFiscal, CotaTVA, Moneda "
        "FROM tblDocumente d LEFT JOIN tblDateClienti c ON c.ID = d.ClientID ORDER BY d.ID");
    std::vector<std::string> documents;
    std::map<std::string, std::int64_t> lastNumber;
    std::set<std::string> rates;
    while (rows.step()) {
        const std::string type = rows.text(0);
        // Type, series, number, dates and client name, joined with spaces and compared in full
        // below in ID order.
        documents.push_back(type + " " + rows.text(1) + " " + rows.text(2) + " " + rows.text(3) +
                            " " + rows.text(4) + " " + rows.text(5));
        // Registered in date order within a type, so each takes the next number of its series.
        EXPECT_EQ(std::stoll(rows.text(2)), ++lastNumber[type + rows.text(1)]) << type;
        // The document's copied client name and fiscal code must match the client row it points
        // to.
        EXPECT_EQ(rows.text(5), rows.text(6)) << "the client is a row of the demo's own list";
        EXPECT_EQ(rows.text(7), rows.text(8));
        // All demo documents are in RON, though products in EUR exist.
        EXPECT_EQ(rows.text(10), "RON");
        rates.insert(rows.text(9));
    }
    EXPECT_EQ(documents,
              (std::vector<std::string>{
                  "Proforma DMP 1 2025-03-03 00:00:00 2025-03-18 00:00:00 Agroverde Szőke Prod SRL",
                  "Factura DMF 1 2025-03-05 00:00:00 2025-03-20 00:00:00 Agroverde Szőke Prod SRL",
                  "Proforma DMP 2 2025-03-10 00:00:00 2025-03-25 00:00:00 Carpat Transport "
                  "Logistic SA",
                  "Factura DMF 2 2025-03-12 00:00:00 2025-03-27 00:00:00 Carpat Transport "
                  "Logistic SA",
                  "Aviz DMA 1 2025-03-12 00:00:00 2025-03-27 00:00:00 Carpat Transport Logistic SA",
                  "Proforma DMP 3 2025-03-18 00:00:00 2025-04-02 00:00:00 Farmacia Sfânta Maria "
                  "SRL",
                  "Factura DMF 3 2025-03-20 00:00:00 2025-04-04 00:00:00 Farmacia Sfânta Maria "
                  "SRL"}));
    // A document's rate is either a single rate's text or "Multipla"; the line rates are checked
    // in the next test.
    EXPECT_EQ(rates, (std::set<std::string>{"19% - Normala", "Multipla"}));
    // The editor kept the demo's nomenclators as they are: no client or product added.
    EXPECT_EQ(count("tblDateClienti"), 8);
    EXPECT_EQ(count("tblNomenclator"), 12);
}

TEST_F(DemoCompanyTest, EachDocumentHoldsLinesAddingUpToItsTotals) {
    auto documents = db.prepare(
        "SELECT d.TipDocument, d.SerieDocument, d.NumarDocument, d.ProdusTotalValoare, "
        "d.ProdusTotalTVA, d.ProdusTotalGENERAL, d.RestDePlata, "
        "(SELECT COUNT(*) FROM tblProduse p WHERE p.TipDocument = d.TipDocument AND "
        "p.SerieDocument = d.SerieDocument AND p.NumarDocument = d.NumarDocument) "
        "FROM tblDocumente d ORDER BY d.ID");
    std::map<std::string, std::pair<std::int64_t, std::int64_t>> sums;
    {
        auto lines = db.prepare(
            "SELECT TipDocument, SerieDocument, NumarDocument, ProdusValoareFaraTVA, "
            "ProdusValoareTVA FROM tblProduse");
        while (lines.step()) {
            // operator[] starts each new document's pair of sums at zero.
            auto& sum = sums[lines.text(0) + " " + lines.text(1) + " " + lines.text(2)];
            sum.first += bani(lines.text(3));
            sum.second += bani(lines.text(4));
        }
    }
    std::vector<std::int64_t> lineCounts;
    std::set<std::string> lineRates;
    std::int64_t invoices = 0;
    while (documents.step()) {
        const std::string key =
            documents.text(0) + " " + documents.text(1) + " " + documents.text(2);
        lineCounts.push_back(documents.integer(7));
        // Line sums compared with the document totals in whole bani, so no floating-point rounding
        // enters.
        EXPECT_EQ(sums[key].first, bani(documents.text(3))) << key;
        EXPECT_EQ(sums[key].second, bani(documents.text(4))) << key;
        // Value without VAT plus VAT must equal the grand total.
        EXPECT_EQ(bani(documents.text(3)) + bani(documents.text(4)), bani(documents.text(5)))
            << key;
        if (documents.text(0) == "Factura") {
            ++invoices;
            // With no receipts stored, an invoice's rest to pay equals its grand total.
            EXPECT_EQ(documents.text(6), documents.text(5)) << key << ": nothing is paid yet";
        }
    }
    EXPECT_EQ(invoices, 3);
    // Line counts in document ID order, matching the order of the documents list in the test
    // above.
    EXPECT_EQ(lineCounts, (std::vector<std::int64_t>{2, 2, 3, 3, 3, 2, 2}));
    // No line outside a document.
    EXPECT_EQ(sums.size(), lineCounts.size());
    auto rates = db.prepare("SELECT DISTINCT ProdusCotaTVA FROM tblProduse ORDER BY 1");
    while (rates.step()) {
        lineRates.insert(rates.text(0));
    }
    EXPECT_EQ(lineRates, (std::set<std::string>{"19% - Normala", "5% - Redusa"}));
}

TEST_F(DemoCompanyTest, LinesKeepTheirEntryRowArithmetic) {
    // A price typed with VAT is split by the editor; a Factura and its Proforma and Aviz share
    // lines, so one invoice stands for them.
    auto lines = db.prepare(
        "SELECT ProdusDenumire, ProdusCantitate, ProdusPretUnitarIncExcTVA, "
        "ProdusValoareFaraTVA, ProdusValoareTVA FROM tblProduse WHERE TipDocument = 'Factura' "
        "AND NumarDocument = '2' ORDER BY ID");
    std::vector<std::string> got;
    while (lines.step()) {
        got.push_back(lines.text(0) + " " + lines.text(1) + " " + lines.text(2) + " " +
                      lines.text(3) + " " + lines.text(4));
    }
    // The Roll-up line splits a price typed with VAT: 529.41 + 100.59 = 630.00, and 529.41 at 19%
    // is 100.59. The others were typed without VAT: 600.00 at 19% gives 114.00, and 925.00 at 5%
    // gives 46.25.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "Banner PVC 510 g cu capse 12.50 0 600.00 114.00",
                       "Roll-up 85 x 200 cm cu geantă 3.00 -1 529.41 100.59",
                       "Carte tipărită broșată A5, 200 pagini 50.00 0 925.00 46.25"}));
}

}  // namespace
}  // namespace quorint::test
