#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "CompanyFile.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "UblValidator.h"
#include "core/documents/DocumentStore.h"
#include "core/efactura/EfacturaExport.h"
#include "core/efactura/ExportStateStore.h"
#include "core/foundation/storage/SchemaUpgrade.h"

namespace quorint::test {
namespace {

struct Line {
    const char* name;
    const char* unit;
    const char* quantity;
    const char* value;
    const char* vat;
    const char* rate;
};

DocumentRow invoiceRow(const std::string& type, const std::string& number) {
    DocumentRow row;
    row.TipDocument = type;
    row.SerieDocument = "QRT";
    row.NumarDocument = number;
    row.DataDocument = "2026-12-10 00:00:00";
    row.ScadentaDocument = "2026-12-25 00:00:00";
    row.FurnizorNume = "Dacoprint Servicii Grafice SRL";
    row.FurnizorSediu = "Str. Traian nr. 17, et. 2, ap. 5, Sector 3, Bucuresti";
    row.FurnizorJudet = "Bucuresti";
    row.FurnizorCodFiscal = "RO31845218";
    row.FurnizorNrRegCom = "J40/1234/2010";
    row.FurnizorIban = "RO85 BTRL RONC RT02 9847 1201";
    row.FurnizorPlatitorTVA = true;
    row.FurnizorTelefon = "021 318 45 70";
    row.FurnizorEmail = "office@dacoprint.ro";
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

class ElectronicInvoiceTest : public CompanyFile {
  protected:
    ElectronicInvoiceTest() { SchemaUpgrade::bringUpToDate(*db_); }

    DocumentStore::Key store(const DocumentRow& row, const std::vector<Line>& lines) {
        DocumentStore documents(*db_);
        documents.addDocument(row);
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
        if (!EfacturaExport(*db_, prompter_, clock_).Exporta(key, file)) return {};
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    ScriptedPrompter prompter_;
    FixedClock clock_{2026, 12, 13, 9, 30, 0};
};

struct InvoiceCase {
    const char* name;
    std::function<DocumentRow()> row;
    std::vector<Line> lines;
    // Texts the XML must hold.
    std::vector<std::string> expected;
};

const Line kConsulting{"Servicii consultanta", "ore", "10", "1500.00", "315.00", "21% - Normala"};
const Line kBook{"Carte tehnica", "buc", "3", "136.50", "15.02", "11% - Redusa"};
const Line kCourse{"Curs instruire", "buc.", "1", "200.00", "0.00", "0% - SFDD"};
const Line kDiscount{"Discount 10%", "buc", "1", "-150.00", "-31.50", "21% - Normala"};

std::vector<InvoiceCase> invoiceCases() {
    return {
        {"ron-rates-discount",
         [] { return invoiceRow("Factura", "101"); },
         {kConsulting, kBook, kCourse, kDiscount},
         {"<cbc:ID>QRT101</cbc:ID>", "<cbc:CityName>SECTOR3</cbc:CityName>",
          "<cbc:CountrySubentity>RO-CJ</cbc:CountrySubentity>",
          "<cbc:CompanyID>RO31845218</cbc:CompanyID>", "<cbc:ID>RO85BTRLRONCRT0298471201</cbc:ID>",
          "<cbc:InvoicedQuantity unitCode=\"H87\">-1</cbc:InvoicedQuantity>",
          "<cbc:PriceAmount currencyID=\"RON\">150</cbc:PriceAmount>",
          "<cbc:TaxExemptionReason>Scutit fara drept de deducere</cbc:TaxExemptionReason>",
          "<cbc:TaxAmount currencyID=\"RON\">298.52</cbc:TaxAmount>",
          "<cbc:PayableAmount currencyID=\"RON\">1985.02</cbc:PayableAmount>"}},
        {"eur-bucharest-client",
         [] {
             DocumentRow row = invoiceRow("Factura", "102");
             row.Moneda = "EUR";
             row.CursValutar = "4.9712";
             row.ClientNume = "Client Sector Doi SRL";
             row.ClientSediu = "Sos. Stefan cel Mare nr. 10, sect. 2";
             row.ClientJudet = "Municipiul București";
             row.ClientCodFiscal = "22398145";
             return row;
         },
         {{"Inchiriere echipament", "zile", "4", "1000.00", "210.00", "21% - Normala"}},
         {"<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>",
          "<cbc:TaxCurrencyCode>RON</cbc:TaxCurrencyCode>",
          "<cbc:TaxAmount currencyID=\"RON\">1043.95</cbc:TaxAmount>",
          "<cbc:CityName>SECTOR2</cbc:CityName>",
          "<cbc:InvoicedQuantity unitCode=\"DAY\">4</cbc:InvoicedQuantity>"}},
        {"non-payer",
         [] {
             DocumentRow row = invoiceRow("Factura", "103");
             row.FurnizorPlatitorTVA = false;
             row.CotaTVA = "0";
             return row;
         },
         {{"Produs artizanal", "buc", "7", "350.00", "0", "0%"}},
         {"<cbc:ID>O</cbc:ID>",
          "<cbc:TaxExemptionReasonCode>VATEX-EU-O</cbc:TaxExemptionReasonCode>",
          "<cbc:CompanyID>31845218</cbc:CompanyID>",
          "<cbc:PayableAmount currencyID=\"RON\">350.00</cbc:PayableAmount>"}},
        {"advance",
         [] { return invoiceRow("Factura avans", "104"); },
         {{"Avans conform contract 7/2026", "buc", "1", "1000.00", "210.00", "21% - Normala"}},
         {"<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>",
          "<cbc:Note>Factura de avans</cbc:Note>"}},
        {"vat-on-collection",
         [] {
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
         {"<cbc:DescriptionCode>432</cbc:DescriptionCode>", "<cbc:Note>TVA la incasare</cbc:Note>",
          "<cbc:ActualDeliveryDate>2026-12-08</cbc:ActualDeliveryDate>"}},
        {"reverse-charge",
         [] { return invoiceRow("Factura", "106"); },
         {{"Deseuri feroase", "kg", "1200", "1800.00", "0.00", "0% - T.Inversa"}},
         {"<cbc:ID>AE</cbc:ID>", "<cbc:CompanyID>RO14273906</cbc:CompanyID>"}},
    };
}

TEST_F(ElectronicInvoiceTest, WritesInvoicesTheNationalRulesAccept) {
    if (!UblValidator::script()) GTEST_SKIP() << "the e-Factura reference folder is missing";
    for (const InvoiceCase& c : invoiceCases()) {
        const std::string xml = exported(store(c.row(), c.lines), c.name);
        ASSERT_FALSE(xml.empty()) << c.name << ": " << prompter_.messages().back();
        for (const std::string& text : c.expected) {
            EXPECT_NE(xml.find(text), std::string::npos) << c.name << " lacks " << text;
        }
        const UblValidator::Verdict verdict =
            UblValidator::check(dir_.path() / (std::string(c.name) + ".xml"));
        EXPECT_TRUE(verdict.valid) << c.name << "\n" << verdict.report << "\n" << xml;
    }
}

TEST_F(ElectronicInvoiceTest, ReversalRefersToTheInvoiceItCancelsAndPassesNationalRules) {
    if (!UblValidator::script()) GTEST_SKIP() << "the e-Factura reference folder is missing";
    store(invoiceRow("Factura", "7"), {kConsulting, kDiscount});
    // An invoice of another client with the same lines is not the one reversed.
    DocumentRow other = invoiceRow("Factura", "8");
    other.ClientNume = "Alt Client SRL";
    store(other, {kConsulting, kDiscount});
    DocumentRow reversal = invoiceRow("Factura storno", "9");
    reversal.DataDocument = "2026-12-12 00:00:00";
    const auto key = store(
        reversal,
        {{"Stornare Servicii consultanta", "ore", "-10", "-1500.00", "-315.00", "21% - Normala"},
         {"Stornare Discount 10%", "buc", "-1", "150.00", "31.50", "21% - Normala"}});

    const std::string xml = exported(key, "reversal");
    ASSERT_FALSE(xml.empty()) << prompter_.messages().back();
    for (const char* text : {
             "<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>",
             "<cac:InvoiceDocumentReference>\n      <cbc:ID>QRT7</cbc:ID>\n"
             "      <cbc:IssueDate>2026-12-10</cbc:IssueDate>",
             "<cbc:InvoicedQuantity unitCode=\"HUR\">-10</cbc:InvoicedQuantity>",
             "<cbc:InvoicedQuantity unitCode=\"H87\">1</cbc:InvoicedQuantity>",
             "<cbc:PayableAmount currencyID=\"RON\">-1633.50</cbc:PayableAmount>",
         }) {
        EXPECT_NE(xml.find(text), std::string::npos) << "lacks " << text << "\n" << xml;
    }
    const UblValidator::Verdict verdict = UblValidator::check(dir_.path() / "reversal.xml");
    EXPECT_TRUE(verdict.valid) << verdict.report << "\n" << xml;
}

TEST_F(ElectronicInvoiceTest, ReportsEverythingMissingAtOnceAndWritesNothing) {
    DocumentRow row = invoiceRow("Factura", "201");
    row.ClientSediu = "Str. Traian nr. 17, Bucuresti";
    row.ClientJudet = "Bucuresti";
    row.ClientCodFiscal = "";
    row.FurnizorJudet = "Transilvania";
    row.FurnizorSediu = "Str. Fabricii nr. 12";
    const auto key =
        store(row, {kConsulting, {"Hartie", "top", "5", "100.00", "21.00", "21% - Normala"}});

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
             "Client: lipseste codul fiscal (campul Cod fiscal).",
             "Linia 2 (\"Hartie\"): unitatea de masura \"top\" nu are cod UN/ECE",
         }) {
        EXPECT_NE(shown.text.find(fault), std::string::npos) << fault << "\n" << shown.text;
    }
    EXPECT_EQ(shown.text.find("Linia 1"), std::string::npos) << shown.text;
}

TEST_F(ElectronicInvoiceTest, RefusesDocumentsThatAreNotInvoices) {
    const auto key = store(invoiceRow("Proforma", "1"), {kConsulting});
    EXPECT_EQ(exported(key, "proforma"), "");
    ASSERT_EQ(prompter_.messages().size(), 1u);
    EXPECT_NE(prompter_.messages().front().find("Doar facturile"), std::string::npos);
}

TEST_F(ElectronicInvoiceTest, NotesTheLastExportOfEachDocument) {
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

TEST_F(ElectronicInvoiceTest, AFileThatCannotBeWrittenIsReportedAndNotNoted) {
    const auto key = store(invoiceRow("Factura", "302"), {kConsulting});
    const auto file = dir_.path() / "missing-folder" / "invoice.xml";
    EXPECT_FALSE(EfacturaExport(*db_, prompter_, clock_).Exporta(key, file));
    ASSERT_EQ(prompter_.messages().size(), 1u);
    EXPECT_EQ(prompter_.messages().front(),
              "Fisierul \"" + file.string() + "\" nu a putut fi scris.");
    EXPECT_FALSE(ExportStateStore(*db_).find(key).has_value());
}

}  // namespace
}  // namespace quorint::test
