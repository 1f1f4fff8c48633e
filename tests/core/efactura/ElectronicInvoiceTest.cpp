/*
 * Checks EfacturaExport end to end. Each test stores a document with its lines through
 * DocumentStore, exports it to a file and reads chosen XPath values back. Where the validator
 * script is present, it also runs the national rules on the file. The cases cover currencies, VAT
 * categories and exemption codes, persons and foreign clients, reversals and the invoices they
 * reference, and texts with control characters. They also cover refusals that list every fault in
 * one warning and the export record kept for each document. Failures are read from the
 * ScriptedPrompter.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "CompanyDatabase.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "UblValidator.h"
#include "XmlValues.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/ReversalLinkStore.h"
#include "core/efactura/EfacturaExport.h"
#include "core/efactura/ExportStateStore.h"
#include "core/foundation/storage/SchemaUpgrade.h"

namespace quorint::test {
namespace {

// One stored line, kept as text the way the database holds it: value without VAT, VAT amount, and
// the rate as the label the editor shows.
struct Line {
    const char* name;
    const char* unit;
    const char* quantity;
    const char* value;
    const char* vat;
    const char* rate;
};

// Builds a complete domestic RON invoice with one seller and one buyer. The buyer's fields are
// bare values, while the seller's carry captions that the export must strip.
DocumentRow invoiceRow(const std::string& type, const std::string& number) {
    DocumentRow row;
    row.TipDocument = type;
    row.SerieDocument = "QRT";
    row.NumarDocument = number;
    row.DataDocument = "2026-12-10 00:00:00";
    row.ScadentaDocument = "2026-12-25 00:00:00";
    row.FurnizorNume = "Dacoprint Servicii Grafice SRL";
    // As the editor's header shows them, each after its caption.
    row.FurnizorSediu = "Sediu: Str. Traian nr. 17, et. 2, ap. 5, Sector 3, Bucuresti";
    row.FurnizorJudet = "Judet: Bucuresti";
    row.FurnizorCodFiscal = "Cod fiscal: RO31845218";
    row.FurnizorNrRegCom = "Nr.reg.com: J40/1234/2010";
    row.FurnizorIban = "IBAN: RO85 BTRL RONC RT02 9847 1201";
    row.FurnizorBanca = "Banca: Banca Transilvania";
    row.FurnizorPlatitorTVA = true;
    row.FurnizorTelefon = "Telefon: 021 318 45 70";
    row.FurnizorEmail = "Email: office@dacoprint.ro";
    row.ClientNume = "Agroverde Prod SRL";
    row.ClientSediu = "Str. Fabricii nr. 12, Cluj-Napoca";
    row.ClientJudet = "Cluj";
    row.ClientCodFiscal = "RO14273906";
    row.ClientNrRegCom = "J12/2841/2003";
    row.Moneda = "RON";
    row.Anulat = false;
    row.FacturaCuTvaLaIncasare = false;
    row.FTLIcheckDataAvans = false;
    row.FTLIcheckDataLivrare = false;
    return row;
}

class ElectronicInvoiceTest : public CompanyDatabase {
  protected:
    // Stored documents need the current schema, so every test starts by upgrading the fixture's
    // database.
    ElectronicInvoiceTest() { SchemaUpgrade::bringUpToDate(*db_); }

    // Adds the document, its client origin and each line under the document's key. lastId_ keeps
    // the new document's id for tests that link reversals to invoices.
    DocumentStore::Key store(const DocumentRow& row, const std::vector<Line>& lines,
                             const DocumentStore::ClientOrigin& origin = {}) {
        DocumentStore documents(*db_);
        lastId_ = documents.addDocument(row);
        documents.setClientOrigin(lastId_, origin);
        for (const Line& line : lines) {
            DocumentLineRow stored;
            stored.TipDocument = row.TipDocument;
            stored.SerieDocument = row.SerieDocument;
            stored.NumarDocument = row.NumarDocument;
            stored.ProdusDenumire = line.name;
            stored.ProdusUM = line.unit;
            stored.ProdusCantitate = line.quantity;
            stored.ProdusValoareFaraTVA = line.value;
            stored.ProdusValoareTVA = line.vat;
            stored.ProdusCotaTVA = line.rate;
            stored.ProdusPretUnitarIncExcTVA = false;
            documents.addLine(stored);
        }
        return {row.TipDocument, row.SerieDocument, row.NumarDocument};
    }

    // The file written for the document; empty text when the export refused it.
    std::string exported(const DocumentStore::Key& key, const std::string& name) {
        const auto file = dir_.path() / (name + ".xml");
        // A refused document leaves no file to read, so the empty text is the refusal signal the
        // tests compare against.
        if (!EfacturaExport(*db_, prompter_, clock_).Exporta(key, file)) return {};
        // Reading in binary keeps the bytes exactly as the export wrote them.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The values of the file written for the document; empty when the export refused it.
    std::optional<XmlValues> values(const DocumentStore::Key& key, const std::string& name) {
        const std::string xml = exported(key, name);
        if (xml.empty()) return std::nullopt;
        auto parsed = XmlValues::parse(xml);
        EXPECT_TRUE(parsed.has_value()) << name << ": no parser reads\n" << xml;
        return parsed;
    }

    void expectValid(const std::string& name) {
        // Without the validator script, validity goes unchecked, and the XPath expectations alone
        // decide.
        if (!UblValidator::script()) return;
        const UblValidator::Verdict verdict = UblValidator::check(dir_.path() / (name + ".xml"));
        EXPECT_TRUE(verdict.valid) << name << "\n" << verdict.report;
    }

    ScriptedPrompter prompter_;
    FixedClock clock_{2026, 12, 13, 9, 30, 0};
    std::int64_t lastId_ = 0;
};

// These XPath pieces are joined as party plus property, for example kBuyer + kCity for the buyer's
// city.
const std::string kSeller = "/ubl:Invoice/cac:AccountingSupplierParty/cac:Party";
const std::string kBuyer = "/ubl:Invoice/cac:AccountingCustomerParty/cac:Party";
const std::string kVatId = "/cac:PartyTaxScheme/cbc:CompanyID";
const std::string kLegalId = "/cac:PartyLegalEntity/cbc:CompanyID";
const std::string kStreet = "/cac:PostalAddress/cbc:StreetName";
const std::string kCity = "/cac:PostalAddress/cbc:CityName";
const std::string kCounty = "/cac:PostalAddress/cbc:CountrySubentity";
const std::string kCountry = "/cac:PostalAddress/cac:Country/cbc:IdentificationCode";
const std::string kLine = "/ubl:Invoice/cac:InvoiceLine";

struct InvoiceCase {
    const char* name;
    std::function<DocumentRow()> row;
    std::vector<Line> lines;
    // The XPath of an element and its whole value.
    std::vector<std::pair<std::string, std::string>> expected;
    // Only the person and foreign-client cases set an origin (a country code and a flag); the rest
    // keep the default.
    DocumentStore::ClientOrigin origin{};
};

const Line kConsulting{"Servicii consultanta", "ore", "10", "1500.00", "315.00", "21% - Normala"};
const Line kBook{"Carte tehnica", "buc", "3", "136.50", "15.02", "11% - Redusa"};
const Line kCourse{"Curs instruire", "buc.", "1", "200.00", "0.00", "0% - SFDD"};
// A negative value on a positive quantity. The file turns it into quantity -1 at a positive price
// of 150.
const Line kDiscount{"Discount 10%", "buc", "1", "-150.00", "-31.50", "21% - Normala"};
const Line kMachine{"Strung CNC", "buc", "2", "50000.00", "0.00", "0% - SDD"};

// The first case's totals: VAT 315.00 + 15.02 + 0.00 − 31.50 = 298.52, and base 1500.00 + 136.50 +
// 200.00 − 150.00 = 1686.50, so payable 1985.02. The seller's city is the Bucharest sector read
// from its address. The buyer's legal id is its code without RO. The exempt course line gets
// category E with its exemption text.
std::vector<InvoiceCase> invoiceCases() {
    return {
        {"ron-rates-discount",
         [] { return invoiceRow("Factura", "101"); },
         {kConsulting, kBook, kCourse, kDiscount},
         {{"/ubl:Invoice/cbc:ID", "QRT101"},
          // The seller's values without the captions the page prints before them.
          {kSeller + kVatId, "RO31845218"},
          {kSeller + kLegalId, "J40/1234/2010"},
          {kSeller + kStreet, "Str. Traian nr. 17, et. 2, ap. 5"},
          {kSeller + kCity, "SECTOR3"},
          {kSeller + kCounty, "RO-B"},
          {kSeller + kCountry, "RO"},
          {kSeller + "/cac:Contact/cbc:Telephone", "021 318 45 70"},
          {kSeller + "/cac:Contact/cbc:ElectronicMail", "office@dacoprint.ro"},
          {"/ubl:Invoice/cac:PaymentMeans/cac:PayeeFinancialAccount/cbc:ID",
           "RO85BTRLRONCRT0298471201"},
          {kBuyer + kVatId, "RO14273906"},
          {kBuyer + kLegalId, "14273906"},
          {kBuyer + kCounty, "RO-CJ"},
          {kBuyer + kCity, "Cluj-Napoca"},
          {kLine + "[4]/cbc:InvoicedQuantity", "-1"},
          {kLine + "[4]/cbc:InvoicedQuantity/@unitCode", "H87"},
          {kLine + "[4]/cac:Price/cbc:PriceAmount", "150"},
          {kLine + "[3]/cac:Item/cac:ClassifiedTaxCategory/cbc:ID", "E"},
          {"/ubl:Invoice/cac:TaxTotal/cac:TaxSubtotal[cac:TaxCategory/cbc:ID='E']"
           "/cac:TaxCategory/cbc:TaxExemptionReason",
           "Scutit fara drept de deducere"},
          {"/ubl:Invoice/cac:TaxTotal/cbc:TaxAmount", "298.52"},
          {"/ubl:Invoice/cac:LegalMonetaryTotal/cbc:PayableAmount", "1985.02"}}},
        {"eur-bucharest-client",
         [] {
             // In EUR at rate 4.9712, the RON VAT is 210.00 × 4.9712 = 1043.952, written as
             // 1043.95. The unit price is 1000.00 / 4 = 250, and "zile" maps to DAY.
             DocumentRow row = invoiceRow("Factura", "102");
             row.Moneda = "EUR";
             row.CursValutar = "4.9712";
             row.ClientNume = "Client Sector Doi SRL";
             // The sector is read from the abbreviated form in the address, giving SECTOR2.
             row.ClientSediu = "Sos. Stefan cel Mare nr. 10, sect. 2";
             row.ClientJudet = "Municipiul București";
             // A code without RO goes into the legal id, and no VAT id is written.
             row.ClientCodFiscal = "22398145";
             return row;
         },
         {{"Inchiriere echipament", "zile", "4", "1000.00", "210.00", "21% - Normala"}},
         {{"/ubl:Invoice/cbc:DocumentCurrencyCode", "EUR"},
          {"/ubl:Invoice/cbc:TaxCurrencyCode", "RON"},
          {"/ubl:Invoice/cac:TaxTotal/cbc:TaxAmount[@currencyID='RON']", "1043.95"},
          {kBuyer + kCity, "SECTOR2"},
          {kBuyer + kLegalId, "22398145"},
          {kBuyer + kVatId, "<none>"},
          {kLine + "/cbc:InvoicedQuantity/@unitCode", "DAY"},
          {kLine + "/cac:Price/cbc:PriceAmount", "250"}}},
        {"non-payer",
         [] {
             DocumentRow row = invoiceRow("Factura", "103");
             // A seller that does not pay VAT puts its lines under category O with VATEX-EU-O. The
             // seller loses its VAT id, and the payable equals the base of 350.00.
             row.FurnizorPlatitorTVA = false;
             row.FurnizorCodFiscal = "Cod fiscal: 31845218";
             row.CotaTVA = "0";
             return row;
         },
         {{"Produs artizanal", "buc", "7", "350.00", "0", "0%"}},
         {{kLine + "/cac:Item/cac:ClassifiedTaxCategory/cbc:ID", "O"},
          {"/ubl:Invoice/cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:TaxExemptionReasonCode",
           "VATEX-EU-O"},
          {kSeller + kLegalId, "31845218"},
          {kSeller + kVatId, "<none>"},
          {kBuyer + kVatId, "<none>"},
          {"/ubl:Invoice/cac:LegalMonetaryTotal/cbc:PayableAmount", "350.00"}}},
        {"advance",
         [] { return invoiceRow("Factura avans", "104"); },
         {{"Avans conform contract 7/2026", "buc", "1", "1000.00", "210.00", "21% - Normala"}},
         {{"/ubl:Invoice/cbc:InvoiceTypeCode", "380"},
          {"/ubl:Invoice/cbc:Note[1]", "Factura de avans"}}},
        {"vat-on-collection",
         [] {
             // VAT on collection adds description code 432 and a note. The delivery date comes
             // from the delivery field because its check box is set.
             DocumentRow row = invoiceRow("Factura", "105");
             row.FacturaCuTvaLaIncasare = true;
             row.FTLIcheckDataAvans = true;
             row.FTLIDataAvans = "2026-12-01 00:00:00";
             row.FTLICotaTVA = "21%";
             row.FTLIAvansBazaIncasat = "82.64";
             row.FTLIAvansTvaIncasat = "17.36";
             row.FTLIcheckDataLivrare = true;
             row.FTLIDataLivrare = "2026-12-08 00:00:00";
             return row;
         },
         {kConsulting},
         {{"/ubl:Invoice/cac:InvoicePeriod/cbc:DescriptionCode", "432"},
          {"/ubl:Invoice/cbc:Note[1]", "TVA la incasare"},
          {"/ubl:Invoice/cac:Delivery/cbc:ActualDeliveryDate", "2026-12-08"}}},
        {"reverse-charge",
         [] { return invoiceRow("Factura", "106"); },
         {{"Deseuri feroase", "kg", "1200", "1800.00", "0.00", "0% - T.Inversa"}},
         {{kLine + "/cac:Item/cac:ClassifiedTaxCategory/cbc:ID", "AE"},
          {kBuyer + kVatId, "RO14273906"}}},
        // The printed unit price, not the value over the quantity to the last decimal.
        {"unit-price-as-printed",
         [] { return invoiceRow("Factura", "107"); },
         {{"Cablu", "m", "2.47", "30.88", "6.48", "21% - Normala"}},
         {{kLine + "/cac:Price/cbc:PriceAmount", "12.5"},
          {kLine + "/cbc:LineExtensionAmount", "30.88"}}},
        {"person-without-code",
         [] {
             // A person with no code gets a legal id of thirteen zeros and no VAT id, which the
             // origin's flag allows. Without that flag, a missing code is a fault, as a later test
             // shows.
             DocumentRow row = invoiceRow("Factura", "108");
             row.ClientNume = "Ionescu Maria";
             row.ClientSediu = "Str. Florilor nr. 3, Brasov";
             row.ClientJudet = "Brasov";
             row.ClientCodFiscal = "";
             row.ClientNrRegCom = "";
             return row;
         },
         {kConsulting},
         {{kBuyer + kLegalId, "0000000000000"}, {kBuyer + kVatId, "<none>"}},
         {"RO", true}},
        {"person-with-personal-code",
         [] {
             // The personal numeric code goes into the legal id as typed, and not into a VAT id.
             DocumentRow row = invoiceRow("Factura", "109");
             row.ClientNume = "Popescu Ion";
             row.ClientCodFiscal = "1850615123456";
             return row;
         },
         {kConsulting},
         {{kBuyer + kLegalId, "1850615123456"}, {kBuyer + kVatId, "<none>"}},
         {"RO", true}},
        {"intra-community-goods",
         [] {
             // A foreign buyer of machinery at 0% gets category K with VATEX-EU-IC. The delivery
             // date equals the document date, and the delivery location is in the buyer's country.
             // The VAT id loses its blanks, and the foreign county is written as typed.
             DocumentRow row = invoiceRow("Factura", "110");
             row.Moneda = "EUR";
             row.CursValutar = "4.9712";
             row.ClientNume = "Maschinenbau Weber GmbH";
             // The postal code before the city name is left out of CityName, and the street is the
             // text before the comma.
             row.ClientSediu = "Industriestrasse 12, 70565 Stuttgart";
             row.ClientJudet = "Baden-Württemberg";
             row.ClientCodFiscal = "DE 812 345 678";
             return row;
         },
         {kMachine},
         {{kBuyer + kCountry, "DE"},
          {kBuyer + kCity, "Stuttgart"},
          {kBuyer + kStreet, "Industriestrasse 12"},
          {kBuyer + kCounty, "Baden-Württemberg"},
          {kBuyer + kVatId, "DE812345678"},
          {kLine + "/cac:Item/cac:ClassifiedTaxCategory/cbc:ID", "K"},
          {"/ubl:Invoice/cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:TaxExemptionReasonCode",
           "VATEX-EU-IC"},
          {"/ubl:Invoice/cac:Delivery/cbc:ActualDeliveryDate", "2026-12-10"},
          {"/ubl:Invoice/cac:Delivery/cac:DeliveryLocation/cac:Address/cac:Country/"
           "cbc:IdentificationCode",
           "DE"},
          {"/ubl:Invoice/cac:Delivery/cac:DeliveryLocation/cac:Address/cbc:CityName", "Stuttgart"}},
         {"DE", false}},
        // A person abroad has no county either; a sale at the normal rate stays one.
        {"person-abroad",
         [] {
             // With no code and an empty county field, the country comes from the origin and the
             // city is read past the postal code.
             DocumentRow row = invoiceRow("Factura", "112");
             row.ClientNume = "Anna Kovacs";
             row.ClientSediu = "Fo utca 3, 1011 Budapest";
             row.ClientJudet = "";
             row.ClientCodFiscal = "";
             return row;
         },
         {kConsulting},
         {{kBuyer + kCountry, "HU"},
          {kBuyer + kCity, "Budapest"},
          {kBuyer + kCounty, "<none>"},
          {kBuyer + kLegalId, "0000000000000"},
          {kLine + "/cac:Item/cac:ClassifiedTaxCategory/cbc:ID", "S"}},
         {"HU", true}},
        {"export-outside-the-union",
         [] {
             // A sale outside the union at 0% gets category G with VATEX-EU-G. The foreign tax
             // number stays as typed in the legal id, and no VAT id is written.
             DocumentRow row = invoiceRow("Factura", "111");
             row.Moneda = "USD";
             row.CursValutar = "4.3120";
             row.ClientNume = "Northwind Tools Inc.";
             row.ClientSediu = "500 Market Street, Suite 4, San Francisco CA 94105";
             row.ClientJudet = "California";
             row.ClientCodFiscal = "94-1234567";
             return row;
         },
         {kMachine},
         {{kBuyer + kCountry, "US"},
          {kBuyer + kCity, "San Francisco CA"},
          {kBuyer + kCounty, "California"},
          {kBuyer + kLegalId, "94-1234567"},
          {kBuyer + kVatId, "<none>"},
          {kLine + "/cac:Item/cac:ClassifiedTaxCategory/cbc:ID", "G"},
          {"/ubl:Invoice/cac:TaxTotal/cac:TaxSubtotal/cac:TaxCategory/cbc:TaxExemptionReasonCode",
           "VATEX-EU-G"}},
         {"US", false}},
    };
}

TEST_P(ElectronicInvoiceTest, WritesInvoicesTheNationalRulesAccept) {
    for (const InvoiceCase& c : invoiceCases()) {
        // c.row() builds a fresh row for each case, and every case has its own document number, so
        // all of them share one database.
        const auto xml = values(store(c.row(), c.lines, c.origin), c.name);
        // On refusal, the prompter's last message tells why.
        ASSERT_TRUE(xml.has_value()) << c.name << ": " << prompter_.messages().back();
        for (const auto& [xpath, value] : c.expected) {
            EXPECT_EQ(xml->one(xpath), value) << c.name << ": " << xpath;
        }
        expectValid(c.name);
    }
}

TEST_P(ElectronicInvoiceTest, TextsAFileCannotHoldAreCleanedNeverCut) {
    DocumentRow row = invoiceRow("Factura", "120");
    using namespace std::string_literals;
    // A word processor's line break, a stray control, a tab and a NUL inside texts.
    row.FurnizorNume = "Dacoprint\vServicii\x01 Grafice SRL";
    row.FurnizorTelefon = "Telefon: 021\t318 45 70";
    row.ClientNume = "Agroverde\0 Prod SRL"s;
    // The vertical tab becomes a space beside the blank already there, giving two spaces. The unit
    // separator before the comma is dropped.
    row.ClientSediu = "Str. Fabricii\v nr. 12\x1f, Cluj-Napoca";
    row.ClientEmail = "contact\x7f@agroverde.ro";
    // CR and LF each become a space, giving the two spaces expected in the note. The trailing
    // control byte is dropped.
    row.Observatii = "Livrare\r\nla depozit\x02";
    // c_str() ends at the embedded NUL, so the stored name is only the text before it. The
    // temporary string lives until store returns, within the same expression.
    const auto xml = values(
        store(row, {{"Hartie\vA4\0 80 g"s.c_str(), "buc", "1", "10.00", "2.10", "21% - Normala"}}),
        "controls");
    ASSERT_TRUE(xml.has_value()) << prompter_.messages().back();
    const std::pair<std::string, std::string> cases[] = {
        {kSeller + "/cac:PartyLegalEntity/cbc:RegistrationName", "Dacoprint Servicii Grafice SRL"},
        {kSeller + "/cac:Contact/cbc:Telephone", "021 318 45 70"},
        {kBuyer + "/cac:PartyLegalEntity/cbc:RegistrationName", "Agroverde Prod SRL"},
        {kBuyer + kStreet, "Str. Fabricii  nr. 12"},
        {kBuyer + "/cac:Contact/cbc:ElectronicMail", "contact@agroverde.ro"},
        {"/ubl:Invoice/cbc:Note[last()]", "Livrare  la depozit"},
        {kLine + "/cac:Item/cbc:Name", "Hartie A4"},
    };
    // Line-breaking controls and tabs become a space, while other controls, DEL and NUL are
    // dropped. No visible letter is lost.
    for (const auto& [xpath, value] : cases) EXPECT_EQ(xml->one(xpath), value) << xpath;
    expectValid("controls");
}

TEST_P(ElectronicInvoiceTest, AReversalNamesTheInvoiceRecordedWithIt) {
    // Two identical monthly invoices: only the record tells which one was reversed.
    store(invoiceRow("Factura", "7"), {kConsulting, kDiscount});
    const std::int64_t older = lastId_;
    DocumentRow november = invoiceRow("Factura", "8");
    november.DataDocument = "2026-12-11 00:00:00";
    store(november, {kConsulting, kDiscount});
    DocumentRow reversal = invoiceRow("Factura storno", "9");
    reversal.DataDocument = "2026-12-12 00:00:00";
    const std::vector<Line> undo{
        {"Stornare Servicii consultanta", "ore", "-10", "-1500.00", "-315.00", "21% - Normala"},
        {"Stornare Discount 10%", "buc", "-1", "150.00", "31.50", "21% - Normala"}};
    const auto key = store(reversal, undo);
    // The explicit link decides the reference, even though the later invoice has the same lines.
    ReversalLinkStore(*db_).link(lastId_, older);

    const auto xml = values(key, "reversal");
    ASSERT_TRUE(xml.has_value()) << prompter_.messages().back();
    const std::string reference = "/ubl:Invoice/cac:BillingReference/cac:InvoiceDocumentReference";
    EXPECT_EQ(xml->one(reference + "/cbc:ID"), "QRT7");
    EXPECT_EQ(xml->one(reference + "/cbc:IssueDate"), "2026-12-10");
    EXPECT_EQ(xml->one("/ubl:Invoice/cbc:InvoiceTypeCode"), "380");
    EXPECT_EQ(xml->one(kLine + "[1]/cbc:InvoicedQuantity"), "-10");
    // The discount's reversal line has quantity -1 and value +150. The sign moves to the quantity,
    // giving 1 at a positive price. Payable: −1500 − 315 + 150 + 31.50 = −1633.50.
    EXPECT_EQ(xml->one(kLine + "[2]/cbc:InvoicedQuantity"), "1");
    EXPECT_EQ(xml->one("/ubl:Invoice/cac:LegalMonetaryTotal/cbc:PayableAmount"), "-1633.50");
    expectValid("reversal");
}

// Without a recorded link, the export searches this client's invoices whose lines the reversal
// undoes. It refers to one only when exactly one fits.
TEST_P(ElectronicInvoiceTest, AnOldReversalIsReferencedOnlyWhenOneInvoiceFitsElseTheUserChooses) {
    store(invoiceRow("Factura", "7"), {kConsulting});
    const std::int64_t first = lastId_;
    // Another client's invoice with the same lines fits no reversal of this client.
    DocumentRow other = invoiceRow("Factura", "8");
    other.ClientNume = "Alt Client SRL";
    store(other, {kConsulting});
    const std::vector<Line> undo{
        {"Stornare Servicii consultanta", "ore", "-10", "-1500.00", "-315.00", "21% - Normala"}};
    DocumentRow reversal = invoiceRow("Factura storno", "9");
    const auto single = store(reversal, undo);
    const auto xml = values(single, "single");
    ASSERT_TRUE(xml.has_value()) << prompter_.messages().back();
    EXPECT_EQ(xml->one("/ubl:Invoice/cac:BillingReference/cac:InvoiceDocumentReference/cbc:ID"),
              "QRT7");

    // A second identical invoice: the next old reversal cannot tell them apart.
    store(invoiceRow("Factura", "10"), {kConsulting});
    const auto twice = store(invoiceRow("Factura storno", "11"), undo);
    const std::int64_t twiceId = lastId_;
    // An index beyond the two offered candidates. The export refuses, and its message names both
    // candidates.
    prompter_.answerItem(99);
    EXPECT_EQ(exported(twice, "refused"), "");
    const std::string refusal = prompter_.messages().back();
    EXPECT_NE(refusal.find("mai multe facturi ale clientului au liniile stornate (QRT10 din "
                           "10.12.2026, total  RON; QRT7 din 10.12.2026, total  RON)"),
              std::string::npos)
        << refusal;
    ASSERT_EQ(prompter_.offered().size(), 1u);
    EXPECT_EQ(prompter_.offered().back().size(), 2u);

    // Chosen once, recorded: the next export asks no more.
    prompter_.answerItem(1);
    // Index 1 is the second candidate offered, which the refusal above also lists second.
    const auto chosen = values(twice, "chosen");
    ASSERT_TRUE(chosen.has_value()) << prompter_.messages().back();
    EXPECT_EQ(chosen->one("/ubl:Invoice/cac:BillingReference/cac:InvoiceDocumentReference/cbc:ID"),
              "QRT7");
    EXPECT_EQ(ReversalLinkStore(*db_).invoiceOf(twiceId), std::optional<std::int64_t>(first));
    // The link was recorded, so this export offers nothing, and the offered count stays at two.
    ASSERT_TRUE(values(twice, "again").has_value());
    EXPECT_EQ(prompter_.offered().size(), 2u);
    EXPECT_TRUE(prompter_.allAnswersUsed());
}

// Every fault is gathered before refusing, all in one warning: the seller's unreadable county, a
// Bucharest address without a sector, a company client without a code, and a unit with no UN/ECE
// code. The valid first line is not mentioned.
TEST_P(ElectronicInvoiceTest, ReportsEverythingMissingAtOnceAndWritesNothing) {
    DocumentRow row = invoiceRow("Factura", "201");
    row.ClientSediu = "Str. Traian nr. 17, Bucuresti";
    row.ClientJudet = "Bucuresti";
    row.ClientCodFiscal = "";
    row.FurnizorJudet = "Judet: Transilvania";
    row.FurnizorSediu = "Sediu: Str. Fabricii nr. 12";
    const auto key =
        store(row, {kConsulting, {"Hartie", "top", "5", "100.00", "21.00", "21% - Normala"}});

    // Neither a file nor an export record is left behind.
    EXPECT_EQ(exported(key, "refused"), "");
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "refused.xml"));
    EXPECT_FALSE(ExportStateStore(*db_).find(key).has_value());
    ASSERT_EQ(prompter_.shown().size(), 1u);
    const auto& shown = prompter_.shown().front();
    EXPECT_EQ(shown.icon, MessageIcon::Warning);
    EXPECT_EQ(shown.title, "e-Factura");
    for (const char* fault : {
             "Furnizor: judetul nu poate fi citit din campul Judet (\"Transilvania\")",
             "Client: sectorul Bucurestiului nu poate fi citit din campul Sediu",
             "Client: lipseste codul fiscal (campul Cod fiscal). Pentru o persoana fizica "
             "bifati \"Persoana fizica\"",
             "Linia 2 (\"Hartie\"): unitatea de masura \"top\" nu are cod UN/ECE",
         }) {
        EXPECT_NE(shown.text.find(fault), std::string::npos) << fault << "\n" << shown.text;
    }
    EXPECT_EQ(shown.text.find("Linia 1"), std::string::npos) << shown.text;
}

TEST_P(ElectronicInvoiceTest, RefusesWhatMustNotBeSent) {
    struct Case {
        const char* name;
        std::function<void(DocumentRow&)> change;
        DocumentStore::ClientOrigin origin;
        const char* fault;
    };
    const Case cases[] = {
        {"proforma",
         [](DocumentRow& row) { row.TipDocument = "Proforma"; },
         {},
         "Doar facturile se trimit ca e-Factura"},
        {"cancelled",
         [](DocumentRow& row) { row.Anulat = true; },
         {},
         "Factura este anulata: o factura anulata nu se trimite ca e-Factura."},
        // The header shows the bare caption when the supplier has no address.
        {"supplier-without-address",
         [](DocumentRow& row) {
             row.FurnizorSediu = "Sediu:";
             row.FurnizorJudet = "Judet:";
         },
         {},
         "Furnizor: lipseste adresa (campul Sediu)."},
        {"supplier-without-code",
         [](DocumentRow& row) { row.FurnizorCodFiscal = "Cod fiscal:"; },
         {},
         "Furnizor: lipseste codul fiscal (campul Cod fiscal)."},
        {"country-unknown",
         [](DocumentRow&) {},
         {"XX", false},
         "Client: tara \"XX\" nu este un cod ISO 3166-1 de doua litere (campul Tara)."},
        {"intra-community-without-vat-id",
         [](DocumentRow& row) {
             row.ClientSediu = "Rue de la Loi 10, 1000 Bruxelles";
             row.ClientCodFiscal = "";
         },
         {"BE", false},
         "Client: lipseste codul de identificare fiscala al clientului strain"},
    };
    int number = 300;
    // Each case gets the next document number and a cleared prompter, so its single message is the
    // one checked.
    for (const Case& c : cases) {
        prompter_.clear();
        DocumentRow row = invoiceRow("Factura", std::to_string(++number));
        c.change(row);
        const auto key = store(row, {kConsulting}, c.origin);
        EXPECT_EQ(exported(key, c.name), "") << c.name;
        ASSERT_EQ(prompter_.messages().size(), 1u) << c.name;
        EXPECT_NE(prompter_.messages().front().find(c.fault), std::string::npos)
            << c.name << "\n"
            << prompter_.messages().front();
    }
}

// Two exports of one document keep one record. The record is updated to the second file and to the
// clock time two hours later.
TEST_P(ElectronicInvoiceTest, NotesTheLastExportOfEachDocument) {
    const auto key = store(invoiceRow("Factura", "301"), {kConsulting});
    ASSERT_NE(exported(key, "first"), "");
    clock_.advance(std::chrono::hours(2));
    ASSERT_NE(exported(key, "second"), "");
    const auto state = ExportStateStore(*db_).find(key);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->DataExport, "2026-12-13 11:30:00");
    EXPECT_EQ(state->Fisier, (dir_.path() / "second.xml").string());
    EXPECT_EQ(rows("SELECT count(*) FROM qxExportEfactura").front().at(0),
              std::optional<std::string>("1"));
}

TEST_P(ElectronicInvoiceTest, AFileThatCannotBeWrittenIsReportedAndNotNoted) {
    const auto key = store(invoiceRow("Factura", "302"), {kConsulting});
    const auto file = dir_.path() / "missing-folder" / "invoice.xml";
    // The missing folder makes the write fail. The message names the file, and no export record is
    // kept.
    EXPECT_FALSE(EfacturaExport(*db_, prompter_, clock_).Exporta(key, file));
    ASSERT_EQ(prompter_.messages().size(), 1u);
    EXPECT_EQ(prompter_.messages().front(),
              "Fisierul \"" + file.string() + "\" nu a putut fi scris.");
    EXPECT_FALSE(ExportStateStore(*db_).find(key).has_value());
}

// Instantiates the parameterised cases of this fixture; without it the TEST_P cases never run.
QUORINT_ON_BOTH_ENGINES(ElectronicInvoiceTest);

}  // namespace
}  // namespace quorint::test
