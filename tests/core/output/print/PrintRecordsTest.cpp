/*
 * Checks what PrintRecords reads back from documents stored through PrintCompany. It covers the
 * record's texts, amounts and flags, the numbered and formatted lines, the VAT totals per rate,
 * and the reversed invoice a link points to. It also covers lookups by id and by type, series and
 * number, and the client snapshot by name. Every test adds rows to the fixture's company database,
 * and records_ is bound to that same database, so each read sees all earlier adds. Document
 * numbers are varied inside loops so that rows added in one test do not collide.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrintCompany.h"
#include "core/documents/ReversalLinkStore.h"
#include "core/output/records/PrintRecords.h"

namespace quorint::test {
namespace {

// Collects the line names in order, so a test can compare exactly which lines a document received.
std::vector<std::string> namesOf(const PrintRecords::Document& document) {
    std::vector<std::string> names;
    for (const PrintLine& line : document.lines) names.push_back(line.ProdusDenumire);
    return names;
}

class PrintRecordsTest : public ::testing::Test {
  protected:
    PrintCompany company_;
    // Declared after company_, so it is built from a database that already exists; members are
    // initialised in declaration order.
    PrintRecords records_{company_.db()};
};

TEST_F(PrintRecordsTest, RecordHoldsTheStoredTextsAmountsAndFlags) {
    DocumentRow row = PrintCompany::invoice();
    row.Anulat = true;
    row.ClientAfisazaObservatii = true;
    row.FacturaCuTvaLaIncasare = true;
    row.FTLIcheckDataAvans = true;
    row.FTLIDataAvans = "2026-02-28 00:00:00";
    row.CursValutar = "4.9712";
    row.FTLIAvansBazaIncasat = "100";
    const auto document = records_.document(company_.add(row, {}));

    ASSERT_TRUE(document);
    const DocumentRecord& record = document->record;
    EXPECT_EQ(record.TipDocument, "Factura");
    EXPECT_EQ(record.SerieDocument, "AB");
    EXPECT_EQ(record.NumarDocument, "12");
    EXPECT_EQ(record.FurnizorTelefon, "Telefon: 0722 000 111");
    EXPECT_EQ(record.ClientEmail, "client@alfa.ro");
    // The amounts come from the row PrintCompany::invoice returns: the general total is base plus
    // VAT, 50 + 9.5 = 59.5, and RestDePlata is expected to equal it.
    EXPECT_EQ(record.ProdusTotalValoare, Amount(50));
    EXPECT_EQ(record.ProdusTotalTVA, Amount::parse("9.5"));
    EXPECT_EQ(record.ProdusTotalGENERAL, Amount::parse("59.5"));
    EXPECT_EQ(record.RestDePlata, Amount::parse("59.5"));
    // The exchange rate keeps both its parsed amount and the text as stored, so it prints with its
    // four decimals unchanged.
    EXPECT_EQ(record.CursValutar.amount(), Amount::parse("4.9712"));
    EXPECT_EQ(record.CursValutar.text(), "4.9712");
    EXPECT_EQ(record.FTLIAvansBazaIncasat, Amount(100));
    // This column is never set in the row, and it reads back as zero rather than failing.
    EXPECT_TRUE(record.FTLIAvansTvaIncasat.isZero());
    EXPECT_TRUE(record.FurnizorPlatitorTVA);
    EXPECT_TRUE(record.Anulat);
    EXPECT_TRUE(record.ClientAfisazaObservatii);
    EXPECT_TRUE(record.FacturaCuTvaLaIncasare);
    EXPECT_TRUE(record.FTLIcheckDataAvans);
    // A flag that is left unset reads false, while the flags set above read true.
    EXPECT_FALSE(record.FTLIcheckDataLivrare);
}

TEST_F(PrintRecordsTest, DatesPrintAsDayMonthYear) {
    DocumentRow row = PrintCompany::invoice();
    row.FTLIDataAvans = "2026-02-28 00:00:00";
    row.FTLIDataLivrare = "2026-03-01 14:30:00";
    const auto record = records_.document(company_.add(row, {}))->record;

    // These two dates come from the default invoice row; stored date-times print as day.month.year
    // without a time.
    EXPECT_EQ(record.DataDocument, "05.03.2026");
    EXPECT_EQ(record.ScadentaDocument, "20.03.2026");
    EXPECT_EQ(record.FTLIDataAvans, "28.02.2026");
    // Only the delivery date keeps its time of day in the printed form, as this expectation shows.
    EXPECT_EQ(record.FTLIDataLivrare, "01.03.2026 14:30:00");
}

// The phone and the flags of the bare document must read empty or false rather than keep the
// values of the document read just before it.
TEST_F(PrintRecordsTest, EmptyColumnsAndNullFlagsReadEmptyAfterAFilledDocument) {
    const std::int64_t withPhone = company_.add(PrintCompany::invoice(), {});
    DocumentRow bare = PrintCompany::invoice();
    bare.NumarDocument = "13";
    bare.FurnizorTelefon = "";
    bare.FurnizorPlatitorTVA = std::nullopt;
    bare.Anulat = std::nullopt;
    const std::int64_t withoutPhone = company_.add(bare, {});

    // A stored phone prints with its "Telefon: " caption, but an empty phone prints as nothing,
    // not as a bare caption.
    EXPECT_EQ(records_.document(withPhone)->record.FurnizorTelefon, "Telefon: 0722 000 111");
    const DocumentRecord record = records_.document(withoutPhone)->record;
    EXPECT_EQ(record.FurnizorTelefon, "");
    EXPECT_FALSE(record.FurnizorPlatitorTVA);
    EXPECT_FALSE(record.Anulat);
}

// Only RON is renamed, to Lei; other codes and an empty currency print as stored. Each loop run
// gets its own number from the currency text.
TEST_F(PrintRecordsTest, CurrencyRonReadsLeiOthersStay) {
    for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
             {"RON", "Lei"}, {"EUR", "EUR"}, {"USD", "USD"}, {"", ""}}) {
        DocumentRow row = PrintCompany::invoice();
        row.NumarDocument = "N" + stored;
        row.Moneda = stored;
        EXPECT_EQ(records_.document(company_.add(row, {}))->record.Moneda, shown) << stored;
    }
}

// Quantities print with three decimals and amounts with two. The unit price is value divided by
// quantity: 10/4 = 2.50, 10/3 = 3.33, and -5/-1 = 5.00 for the discount line.
TEST_F(PrintRecordsTest, LinesAreNumberedAndFormattedWithTheCompanyPatterns) {
    const auto document = records_.document(company_.add(
        PrintCompany::invoice(), {PrintCompany::line("Surub", "4", "10", "1.9", "19"),
                                  PrintCompany::line("Piulita", "3", "10", "0.9", "9"),
                                  PrintCompany::line("Discount", "-1", "-5", "-0.95")}));

    ASSERT_EQ(document->lines.size(), 3u);
    const PrintLine& first = document->lines[0];
    EXPECT_EQ(first.number, 1);
    EXPECT_EQ(first.ProdusDenumire, "Surub");
    // "buc" is the unit PrintCompany::line gives when none is passed.
    EXPECT_EQ(first.ProdusUM, "buc");
    EXPECT_EQ(first.cantitate, "4.000");
    EXPECT_EQ(first.pretUnitar, "2.50");
    EXPECT_EQ(first.valoare, "10.00");
    EXPECT_EQ(first.valoareTVA, "1.90");
    EXPECT_EQ(first.cotaTVA, "19.00");
    EXPECT_EQ(document->lines[1].number, 2);
    EXPECT_EQ(document->lines[1].pretUnitar, "3.33");
    EXPECT_EQ(document->lines[2].pretUnitar, "5.00");
    EXPECT_EQ(document->lines[2].valoareTVA, "-0.95");
}

// The base and the VAT of each rate add the lines of that rate exactly, a rate item and a bare
// rate alike, the highest rate first.
TEST_F(PrintRecordsTest, BaseAndVatAddUpPerRate) {
    // Worked sums. For rate 21, the base is B 10 + D -5 = 5 and the VAT is 2.10 - 1.05 = 1.05. For
    // rate 9, the base is A 0.10 + C 0.20 = 0.30 and the VAT is 0.01 + 0.02 = 0.03, with "9% -
    // Redusa" grouped with the bare "9". Both sums must come out exact.
    const auto document = records_.document(company_.add(
        PrintCompany::invoice(), {PrintCompany::line("A", "1", "0.10", "0.01", "9"),
                                  PrintCompany::line("B", "1", "10", "2.10", "21"),
                                  PrintCompany::line("C", "1", "0.20", "0.02", "9% - Redusa"),
                                  PrintCompany::line("D", "-1", "-5", "-1.05", "21")}));
    // Only two groups result, with 21 placed before 9.
    ASSERT_EQ(document->vatByRate.size(), 2u);
    EXPECT_EQ(document->vatByRate[0].rate, Amount(21));
    EXPECT_EQ(document->vatByRate[0].base, Amount(5));
    EXPECT_EQ(document->vatByRate[0].vat, Amount::parse("1.05"));
    EXPECT_EQ(document->vatByRate[1].rate, Amount(9));
    EXPECT_EQ(document->vatByRate[1].base, Amount::parse("0.3"));
    EXPECT_EQ(document->vatByRate[1].vat, Amount::parse("0.03"));
}

// The record of a reversal names the invoice the kept link points to, its date as printed.
TEST_F(PrintRecordsTest, AReversalNamesTheInvoiceItsLinkPointsTo) {
    DocumentRow invoice = PrintCompany::invoice();
    invoice.SerieDocument = "FX";
    invoice.NumarDocument = "7";
    const std::int64_t invoiceId = company_.add(invoice, {});
    DocumentRow reversal = PrintCompany::invoice();
    reversal.TipDocument = "Factura storno";
    const std::int64_t reversalId = company_.add(reversal, {});
    // Without a link, a reversal cites no invoice, even though its type is a reversal.
    EXPECT_FALSE(records_.document(reversalId)->record.reversedInvoice);

    ReversalLinkStore(company_.db()).link(reversalId, invoiceId);
    const auto cited = records_.document(reversalId)->record.reversedInvoice;
    ASSERT_TRUE(cited);
    EXPECT_EQ(cited->SerieDocument, "FX");
    EXPECT_EQ(cited->NumarDocument, "7");
    EXPECT_EQ(cited->DataDocument, "05.03.2026");
    // The link works one way only: the invoice it points to cites nothing itself.
    EXPECT_FALSE(records_.document(invoiceId)->record.reversedInvoice);
}

// Numeric rates print with two decimals. Anything that does not read as one plain number,
// including an empty rate, a dash or "1.2.3", prints exactly as stored.
TEST_F(PrintRecordsTest, RateItemsPrintAsStoredNumbersWithThePattern) {
    for (const auto& [stored, shown] :
         std::vector<std::pair<std::string, std::string>>{{"19", "19.00"},
                                                          {"9.5", "9.50"},
                                                          {"19% - Normala", "19% - Normala"},
                                                          {"", ""},
                                                          {"-", "-"},
                                                          {"1.2.3", "1.2.3"}}) {
        DocumentRow row = PrintCompany::invoice();
        row.NumarDocument = "R" + stored;
        const auto document = records_.document(
            company_.add(row, {PrintCompany::line("Surub", "1", "1", "0", stored)}));
        // at(0) throws, and so fails the test, if the line was not read back.
        EXPECT_EQ(document->lines.at(0).cotaTVA, shown) << stored;
    }
}

// With a quantity of zero the unit price would be a division by zero, so it is left empty; the
// line value still prints.
TEST_F(PrintRecordsTest, ZeroQuantityLeavesTheUnitPriceEmpty) {
    const auto document = records_.document(
        company_.add(PrintCompany::invoice(), {PrintCompany::line("Taxa", "0", "10")}));
    EXPECT_EQ(document->lines.at(0).pretUnitar, "");
    EXPECT_EQ(document->lines.at(0).valoare, "10.00");
}

// Every kind of invoice of one series shares the number sequence, so an invoice, its advance
// invoice and a reversal may hold the same series and number; and series and number glued
// together ("A1" + "2", "A" + "12") may repeat across documents.
TEST_F(PrintRecordsTest, LinesBelongToTheDocumentsOwnTypeSeriesAndNumber) {
    struct Case {
        const char* type;
        const char* series;
        const char* number;
        const char* line;
    };
    const std::vector<Case> cases{{"Factura", "A", "12", "factura A 12"},
                                  {"Factura avans", "A", "12", "avans A 12"},
                                  {"Factura storno", "A", "12", "storno A 12"},
                                  {"Factura", "A1", "2", "factura A1 2"},
                                  {"Factura", "a", "12", "factura a 12"}};
    std::vector<std::int64_t> ids;
    for (const Case& c : cases) {
        DocumentRow row = PrintCompany::invoice();
        row.TipDocument = c.type;
        row.SerieDocument = c.series;
        row.NumarDocument = c.number;
        ids.push_back(company_.add(row, {PrintCompany::line(c.line, "1", "1")}));
    }

    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each document is looked up first by its id and then by its type, series and number key.
        // Both lookups must give only its own line, even where series and number glued together
        // match another document. The series "a" and "A" also stay apart.
        EXPECT_EQ(namesOf(*records_.document(ids[i])), std::vector<std::string>{cases[i].line})
            << cases[i].line;
        EXPECT_EQ(namesOf(*records_.document(
                      DocumentStore::Key{cases[i].type, cases[i].series, cases[i].number})),
                  std::vector<std::string>{cases[i].line})
            << cases[i].line;
    }
}

TEST_F(PrintRecordsTest, MissingDocumentGivesNothing) {
    // Neither id 99 nor number 99 was ever added, so both lookups give an empty result rather than
    // a default record.
    EXPECT_FALSE(records_.document(99));
    EXPECT_FALSE(records_.document(DocumentStore::Key{"Factura", "AB", "99"}));
}

// The name match ignores case. The name and e-mail come from the newest row of that client. The
// phone falls back to the older "0268 111 222" because the newest row leaves it empty. The other
// client's e-mail is never taken, and RO7 comes from the default invoice row.
TEST_F(PrintRecordsTest, ClientSnapshotTakesTheNewestFilledColumnOfThatClientOnly) {
    DocumentRow first = PrintCompany::invoice();
    first.ClientNume = "Alfa Beta SRL";
    first.ClientTelefon = "0268 111 222";
    first.ClientEmail = "vechi@alfa.ro";
    company_.add(first, {});
    DocumentRow other = PrintCompany::invoice();
    other.NumarDocument = "13";
    other.ClientNume = "Gama SRL";
    other.ClientEmail = "gama@gama.ro";
    company_.add(other, {});
    DocumentRow later = PrintCompany::invoice();
    later.NumarDocument = "14";
    later.ClientNume = "ALFA beta srl";
    later.ClientTelefon = "";
    later.ClientEmail = "nou@alfa.ro";
    company_.add(later, {});

    const ClientRow snapshot = records_.client("alfa BETA SRL");

    EXPECT_EQ(snapshot.ClientNume, "ALFA beta srl");
    EXPECT_EQ(snapshot.ClientEmail, "nou@alfa.ro");
    EXPECT_EQ(snapshot.ClientTelefon, "0268 111 222");
    EXPECT_EQ(snapshot.ClientCodFiscal, "RO7");
    // An unknown name gives a snapshot whose fields read empty.
    EXPECT_EQ(records_.client("Nimeni").ClientNume, "");
}

// Asks SQLite to plan a case-insensitive lookup of ClientNume ordered by ID. Column 3 of each
// EXPLAIN QUERY PLAN row is its detail text, which must name the client index and not describe a
// full table scan alone.
TEST_F(PrintRecordsTest, ClientSnapshotReadsThroughTheClientIndex) {
    auto plan = company_.db().prepare(
        "EXPLAIN QUERY PLAN SELECT ClientNume FROM tblDocumente "
        "WHERE ClientNume = ? COLLATE NOCASE ORDER BY ID");
    plan.bindAll("Alfa");
    std::string details;
    while (plan.step()) details += plan.text(3) + "\n";
    EXPECT_NE(details.find("idx_tblDocumente_ClientNume"), std::string::npos) << details;
}

}  // namespace
}  // namespace quorint::test
