#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/SchemaUpgrade.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

const fs::path kShare = QUORINT_SHARE_DIR;

// The Romanian fiscal code check digit (key 753217532), "RO" prefix allowed.
bool validCui(std::string cui) {
    if (cui.rfind("RO", 0) == 0) {
        cui = cui.substr(2);
    }
    if (cui.size() < 2 || cui.size() > 10) {
        return false;
    }
    for (const char c : cui) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    const std::string body = std::string(10 - cui.size(), '0') + cui.substr(0, cui.size() - 1);
    const std::string key = "753217532";
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
        sum += (body[static_cast<std::size_t>(i)] - '0') * (key[static_cast<std::size_t>(i)] - '0');
    }
    const int check = sum * 10 % 11 % 10;
    return check == cui.back() - '0';
}

// ISO 13616 check digits of a Romanian IBAN.
bool validIban(const std::string& iban) {
    if (iban.size() != 24 || iban.rfind("RO", 0) != 0) {
        return false;
    }
    const std::string rearranged = iban.substr(4) + iban.substr(0, 4);
    int remainder = 0;
    for (const char c : rearranged) {
        const int value = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'A' + 10;
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    return remainder == 1;
}

class DemoCompanyTest : public ::testing::Test {
  protected:
    Database db = Database::open(kShare / "Demo.db", ProgramSettings::kDefaultDatabasePassword);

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

TEST(DemoSettingsFile, NamesTheSupplierInSectionMain) {
    std::ifstream in(kShare / "Demo.ini", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "[Main]\r\nFurnizorNume=Dacoprint Servicii Grafice SRL\r\n");
}

TEST_F(DemoCompanyTest, IsAtTheCurrentSchemaVersion) {
    EXPECT_EQ(SchemaUpgrade::version(db), SchemaUpgrade::kCurrentVersion);
}

TEST_F(DemoCompanyTest, SupplierIsAVatPayerWithRealLookingData) {
    auto row = db.prepare("SELECT * FROM tblDateFurnizor");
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
        active += rows.text(2) == "activ";
    }
    EXPECT_EQ(active, 1);
}

TEST_F(DemoCompanyTest, OneActiveSeriesPerDocumentType) {
    auto rows = db.prepare(
        "SELECT FurnizorTipDocument, FurnizorSerieDocument, FurnizorPrimulNrDocument, "
        "FurnizorNrCurentDocument, FurnizorSerieActiva FROM tblSeriiDocumenteFurnizor");
    std::set<std::string> types;
    while (rows.step()) {
        types.insert(rows.text(0));
        EXPECT_FALSE(rows.text(1).empty());
        EXPECT_EQ(rows.integer(2), rows.integer(3)) << rows.text(0);
        EXPECT_EQ(rows.text(4), "activ");
    }
    EXPECT_EQ(types, (std::set<std::string>{"Aviz", "Chitanta", "Factura", "Proforma"}));
    EXPECT_EQ(count("tblSeriiDocumenteFurnizor"), 4);
}

TEST_F(DemoCompanyTest, EightClientsWithValidFiscalCodes) {
    EXPECT_EQ(count("tblDateClienti"), 8);
    auto rows = db.prepare(
        "SELECT ClientNume, ClientCodFiscal, ClientJudet, ClientNrRegCom, "
        "ClientEmail FROM tblDateClienti");
    while (rows.step()) {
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
            rates.insert(std::to_string(rows.integer(0)) + "% - " + rows.text(1));
        }
    }
    std::set<std::string> currencies;
    auto rows = db.prepare(
        "SELECT DenumireProdus, PretUnitar, CotaTVA, Moneda, "
        "PretUnitarIncExcTVA FROM tblNomenclator");
    while (rows.step()) {
        const std::string price = rows.text(1);
        const auto point = price.find('.');
        ASSERT_NE(point, std::string::npos) << rows.text(0);
        EXPECT_EQ(price.size() - point, 3u) << price;
        EXPECT_TRUE(rates.count(rows.text(2))) << rows.text(2);
        currencies.insert(rows.text(3));
        const auto includesVat = rows.integer(4);
        EXPECT_TRUE(includesVat == 0 || includesVat == -1);
    }
    EXPECT_EQ(currencies, (std::set<std::string>{"EUR", "RON"}));
}

TEST_F(DemoCompanyTest, SettingsAndNoDocuments) {
    auto row = db.prepare(
        "SELECT FormatareZecimale_Valori, FormatareZecimale_Cantitate, "
        "NrZileScadenta FROM tblSetari WHERE ID = 1");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), "0.00");
    EXPECT_EQ(row.text(1), "0.00");
    EXPECT_EQ(row.integer(2), 15);
    for (const char* table : {"tblDocumente", "tblProduse", "tblIncasari"}) {
        EXPECT_EQ(count(table), 0) << table;
    }
    EXPECT_EQ(count("tblMailAcount"), 3);
}

}  // namespace
}  // namespace quorint::test
