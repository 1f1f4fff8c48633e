/*
 * Tests how SalesJournal lists the invoices of a period. The rows come in date order, and
 * foreign-currency amounts are multiplied into lei by their rate. Each amount is split into
 * per-category base and VAT columns taken from the document's lines, or from the document's own
 * rate when it has none. A blank row and a totals row follow the invoices. The fixture stores ten
 * documents out of order, and only seven of them are invoices dated in November. A helper reads
 * one column's cell from every row. A last test checks how SalesCategory classifies and orders
 * rate texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PrintCompany.h"
#include "core/documents/DocumentLineRow.h"
#include "core/documents/DocumentRow.h"
#include "core/reports/journal/SalesCategory.h"
#include "core/reports/journal/SalesJournal.h"

namespace quorint::test {
namespace {

// One stored document, with its fields as the texts written to the database. documentRate goes to
// the document's own rate field, and lines may be empty.
struct Invoice {
    const char* type;
    const char* number;
    const char* date;
    const char* client;
    const char* currency;
    const char* rate;
    const char* base;
    const char* vat;
    const char* general;
    const char* inCurrency;
    bool cancelled;
    bool vatOnCollection;
    const char* documentRate;
    std::vector<DocumentLineRow> lines;
};

// Each line is one unit of the same product, carrying the given value, VAT and rate text.
DocumentLineRow line(const char* value, const char* vat, const char* rate) {
    return PrintCompany::line("Marfa", "1", value, vat, rate);
}

// November 2026 of a small company, figures worked out by hand below each case. Stored out of
// their date order, so the journal's order is its own.
class SalesJournalTest : public ::testing::Test {
  protected:
    SalesJournalTest() {
        const Invoice invoices[] = {
            // EUR at 5.0873: 10 x 5.0873 = 50.873 -> 50.87; 2.10 x 5.0873 = 10.68333 -> 10.68;
            // 3.33 x 5.0873 = 16.940709 -> 16.94; 0.37 x 5.0873 = 1.882301 -> 1.88; the stored
            // 15.80 x 5.0873 = 80.37934 -> 80.38, a ban more than its parts.
            {"Factura",
             "2",
             "2026-11-05 00:00:00",
             "Beta SRL",
             "EUR",
             "5.0873",
             "13.33",
             "2.47",
             "80.37934",
             "15.80",
             false,
             false,
             "Multipla",
             {line("10.00", "2.10", "21% - Normala"), line("3.33", "0.37", "11% - Redusa")}},
            {"Factura",
             "1",
             "2026-11-03 00:00:00",
             "Alfa SRL",
             "RON",
             "",
             "150.00",
             "26.50",
             "176.50",
             "176.50",
             false,
             false,
             "Multipla",
             {line("100.00", "21.00", "21% - Normala"), line("50.00", "5.50", "11% - Redusa")}},
            {"Factura storno",
             "3",
             "2026-11-10 00:00:00",
             "Alfa SRL",
             "RON",
             "",
             "-100.00",
             "-21.00",
             "-121.00",
             "-121.00",
             false,
             false,
             "21% - Normala",
             {line("-100.00", "-21.00", "21% - Normala")}},
            {"Factura",
             "4",
             "2026-11-12 00:00:00",
             "Gama SRL",
             "RON",
             "",
             "200.00",
             "42.00",
             "242.00",
             "242.00",
             true,
             false,
             "21% - Normala",
             {line("200.00", "42.00", "21% - Normala")}},
            {"Factura avans",
             "5",
             "2026-11-15 00:00:00",
             "Delta SRL",
             "RON",
             "",
             "300.00",
             "63.00",
             "363.00",
             "363.00",
             false,
             true,
             "21% - Normala",
             {line("300.00", "63.00", "21% - Normala")}},
            {"Factura",
             "6",
             "2026-11-18 00:00:00",
             "Epsilon SRL",
             "RON",
             "",
             "105.00",
             "0.00",
             "105.00",
             "105.00",
             false,
             false,
             "Multipla",
             {line("80.00", "0", "0% - T.Inversa"), line("20.00", "0", "0% - SFDD"),
              line("5.00", "0", "0% - TVA inclus")}},
            // Written without lines: its stored totals count under its own rate.
            {"Factura",
             "7",
             "2026-11-20 00:00:00",
             "Zeta SRL",
             "RON",
             "",
             "10.00",
             "1.90",
             "11.90",
             "11.90",
             false,
             false,
             "19% - Normala",
             {}},
            // Outside the period, and not an invoice.
            {"Factura",
             "8",
             "2026-10-31 00:00:00",
             "Alfa SRL",
             "RON",
             "",
             "1.00",
             "0.21",
             "1.21",
             "1.21",
             false,
             false,
             "21% - Normala",
             {line("1.00", "0.21", "21% - Normala")}},
            {"Factura",
             "9",
             "2026-12-01 00:00:00",
             "Alfa SRL",
             "RON",
             "",
             "1.00",
             "0.21",
             "1.21",
             "1.21",
             false,
             false,
             "21% - Normala",
             {line("1.00", "0.21", "21% - Normala")}},
            {"Proforma",
             "1",
             "2026-11-04 00:00:00",
             "Alfa SRL",
             "RON",
             "",
             "1.00",
             "0.21",
             "1.21",
             "1.21",
             false,
             false,
             "21% - Normala",
             {line("1.00", "0.21", "21% - Normala")}},
        };
        for (const Invoice& invoice : invoices) {
            DocumentRow row = PrintCompany::invoice();
            row.TipDocument = invoice.type;
            row.SerieDocument = "A";
            row.NumarDocument = invoice.number;
            row.DataDocument = invoice.date;
            row.ClientNume = invoice.client;
            // The tax code is "RO" plus the number, so the invoices show RO1 to RO7 in date order.
            // The proforma also gets RO1.
            row.ClientCodFiscal = std::string("RO") + invoice.number;
            row.Moneda = invoice.currency;
            row.CursValutar = invoice.rate;
            row.CotaTVA = invoice.documentRate;
            row.ProdusTotalValoare = invoice.base;
            row.ProdusTotalTVA = invoice.vat;
            row.ProdusTotalGENERAL = invoice.general;
            row.TotalValoareValuta_Ron = invoice.inCurrency;
            row.Anulat = invoice.cancelled;
            row.FacturaCuTvaLaIncasare = invoice.vatOnCollection;
            // Stored in array order, not date order, so the journal's date order cannot come from
            // the order of storage.
            company.add(row, invoice.lines);
        }
    }

    // Finds the column by header; the loop does not stop, so the last match wins. A missing header
    // fails the test and yields "(none)" for every row. The cells buffer is reused for each row.
    std::vector<std::string> column(const SalesJournal& journal, const std::string& header) {
        const auto columns = journal.columns();
        std::size_t at = columns.size();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].header == header) at = i;
        }
        EXPECT_LT(at, columns.size()) << header;
        std::vector<std::string> cells;
        std::vector<std::string> shown;
        for (std::size_t row = 0; row < journal.rowCount(); ++row) {
            journal.cells(row, cells);
            shown.push_back(at < cells.size() ? cells[at] : "(none)");
        }
        return shown;
    }

    PrintCompany company;
};

TEST_F(SalesJournalTest, EveryInvoiceOfThePeriodInDateOrderWithItsFiguresInLei) {
    SalesJournal journal(company.db());
    journal.load("2026-11-01", "2026-11-30");

    std::vector<std::string> headers;
    for (const ListColumn& c : journal.columns()) headers.push_back(c.header);
    // Only categories that occur get columns, and they are ordered 21, 19, 11, then the zero-rate
    // kinds. "Scutite cu drept de deducere" is absent because no line uses it.
    EXPECT_EQ(headers, (std::vector<std::string>{"Nr.crt",
                                                 "Data",
                                                 "Document",
                                                 "Tip document",
                                                 "Client",
                                                 "Cod fiscal",
                                                 "Moneda",
                                                 "Curs",
                                                 "Total valuta",
                                                 "Total (lei)",
                                                 "Baza 21%",
                                                 "TVA 21%",
                                                 "Baza 19%",
                                                 "TVA 19%",
                                                 "Baza 11%",
                                                 "TVA 11%",
                                                 "Scutite fara drept de deducere",
                                                 "Taxare inversa",
                                                 "Neimpozabile",
                                                 "TVA la incasare",
                                                 "Stare"}));
    // Seven invoices, the empty row and the totals.
    struct Expected {
        const char* header;
        std::vector<std::string> cells;
    };
    // Totals: lei 176.50 + 80.38 - 121.00 + 363.00 + 105.00 + 11.90 = 615.78, and base 21% 100.00
    // + 50.87 - 100.00 + 300.00 = 350.87. The cancelled A4 shows 0.00 everywhere and adds nothing.
    // A2 shows its stored 80.38 in lei, not the 80.37 its parts sum to. A6's 5.00 under "0% - TVA
    // inclus" falls into "Neimpozabile". The dates outside the period and the proforma leave no
    // row.
    const Expected expected[] = {
        {"Document", {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "", ""}},
        {"Data",
         {"03.11.2026", "05.11.2026", "10.11.2026", "12.11.2026", "15.11.2026", "18.11.2026",
          "20.11.2026", "", ""}},
        {"Client",
         {"Alfa SRL", "Beta SRL", "Alfa SRL", "Gama SRL", "Delta SRL", "Epsilon SRL", "Zeta SRL",
          "", "Total:"}},
        {"Tip document",
         {"Factura", "Factura", "Factura storno", "Factura", "Factura avans", "Factura", "Factura",
          "", ""}},
        {"Moneda", {"RON", "EUR", "RON", "RON", "RON", "RON", "RON", "", ""}},
        {"Curs", {"", "5.0873", "", "", "", "", "", "", ""}},
        {"Total valuta", {"", "15.80", "", "", "", "", "", "", ""}},
        {"Total (lei)",
         {"176.50", "80.38", "-121.00", "0.00", "363.00", "105.00", "11.90", "", "615.78"}},
        {"Baza 21%",
         {"100.00", "50.87", "-100.00", "0.00", "300.00", "0.00", "0.00", "", "350.87"}},
        {"TVA 21%", {"21.00", "10.68", "-21.00", "0.00", "63.00", "0.00", "0.00", "", "73.68"}},
        {"Baza 19%", {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "10.00", "", "10.00"}},
        {"TVA 19%", {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "1.90", "", "1.90"}},
        {"Baza 11%", {"50.00", "16.94", "0.00", "0.00", "0.00", "0.00", "0.00", "", "66.94"}},
        {"TVA 11%", {"5.50", "1.88", "0.00", "0.00", "0.00", "0.00", "0.00", "", "7.38"}},
        {"Scutite fara drept de deducere",
         {"0.00", "0.00", "0.00", "0.00", "0.00", "20.00", "0.00", "", "20.00"}},
        {"Taxare inversa", {"0.00", "0.00", "0.00", "0.00", "0.00", "80.00", "0.00", "", "80.00"}},
        {"Neimpozabile", {"0.00", "0.00", "0.00", "0.00", "0.00", "5.00", "0.00", "", "5.00"}},
        {"TVA la incasare", {"", "", "", "", "da", "", "", "", ""}},
        {"Stare", {"", "", "", "anulata", "", "", "", "", ""}},
        {"Cod fiscal", {"RO1", "RO2", "RO3", "RO4", "RO5", "RO6", "RO7", "", ""}},
        {"Nr.crt", {"1", "2", "3", "4", "5", "6", "7", "", ""}},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(column(journal, e.header), e.cells) << e.header;
    }
    // Row indexes start at 0: row 3 is the cancelled A4, row 7 the blank row after the seven
    // invoices, and row 8 the totals.
    EXPECT_EQ(journal.style(3), ReportRows::Style::Cancelled);
    EXPECT_EQ(journal.style(7), ReportRows::Style::Blank);
    EXPECT_EQ(journal.style(8), ReportRows::Style::Total);
}

// Files of older installations hold texts the program no longer writes: a rate with a decimal
// comma counts up to the comma and is shown as stored, amounts without a pattern count exactly,
// and an empty grand total leaves the lei to the total in the currency.
TEST_F(SalesJournalTest, OlderStoredTextsCountByTheirLeadingNumberAndTheRateShowsAsStored) {
    // Rate "4,9750" counts as 4, and the empty grand total makes the lei total come from the
    // currency total: 14.9 x 4 = 59.60.
    DocumentRow euro = PrintCompany::invoice();
    euro.SerieDocument = "B";
    euro.NumarDocument = "1";
    euro.DataDocument = "2027-02-03 00:00:00";
    euro.Moneda = "EUR";
    euro.CursValutar = "4,9750";
    euro.CotaTVA = "19% - Normala";
    euro.ProdusTotalValoare = "12.5";
    euro.ProdusTotalTVA = "2.4";
    euro.ProdusTotalGENERAL = "";
    euro.TotalValoareValuta_Ron = "14.9";
    company.add(euro, {});
    DocumentRow lei = PrintCompany::invoice();
    lei.SerieDocument = "B";
    lei.NumarDocument = "2";
    lei.DataDocument = "2027-02-04 00:00:00";
    lei.Moneda = "RON";
    lei.CursValutar = "";
    lei.CotaTVA = "Multipla";
    lei.ProdusTotalGENERAL = "14.875";
    // The line's rate "19" has no percent sign yet still counts as 19%. Its VAT "2,375" counts
    // only 2, while its base 12.5 shows as 12.50.
    company.add(lei, {line("12.5", "2,375", "19")});

    SalesJournal journal(company.db());
    journal.load("2027-02-01", "2027-02-28");
    // EUR at 4: 14.9 x 4 = 59.60 in lei, 12.5 x 4 = 50.00 and 2.4 x 4 = 9.60; in lei the
    // line's VAT "2,375" counts 2 and the grand total 14.875 prints 14.88.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Curs", {"4,9750", "", "", ""}},
        {"Total valuta", {"14.90", "", "", ""}},
        {"Total (lei)", {"59.60", "14.88", "", "74.48"}},
        {"Baza 19%", {"50.00", "12.50", "", "62.50"}},
        {"TVA 19%", {"9.60", "2.00", "", "11.60"}},
    };
    for (const auto& [header, cells] : expected) {
        EXPECT_EQ(column(journal, header), cells) << header;
    }
    // Compared with an empty period, the only added pair is the 19% base and VAT.
    EXPECT_EQ(journal.columns().size(), SalesJournal::kFixedColumns + 2 + 2);
}

TEST_F(SalesJournalTest, APeriodWithoutInvoicesHasNoRowsAndNoAmountColumns) {
    SalesJournal journal(company.db());
    journal.load("2026-01-01", "2026-01-31");
    EXPECT_EQ(journal.rowCount(), 0u);
    // With no invoices, neither an empty or totals row nor any category column is produced.
    EXPECT_TRUE(journal.categories().empty());
    EXPECT_EQ(journal.columns().size(), SalesJournal::kFixedColumns + 2);
}

TEST_F(SalesJournalTest, OneDayPeriodsIncludeBothEnds) {
    SalesJournal journal(company.db());
    // 5 and 10 November are both included, giving A2 and A3 and then the blank and totals rows.
    journal.load("2026-11-05", "2026-11-10");
    EXPECT_EQ(column(journal, "Document"), (std::vector<std::string>{"A2", "A3", "", ""}));
    // A cancelled invoice alone brings no amount column.
    journal.load("2026-11-12", "2026-11-12");
    // rows() holds the one cancelled invoice, yet categories stays empty because a cancelled
    // invoice adds no amounts.
    EXPECT_EQ(journal.rows().size(), 1u);
    EXPECT_TRUE(journal.categories().empty());
}

// A bare "19" still counts as a rate, and "sfdd" matches whatever its case. "0%", an empty text
// and "Multipla" all count as not taxable, and only real rates have a VAT column. The ordering
// checks match the column order: higher rates first, rates before the zero-rate kinds, and reverse
// charge before not taxable.
TEST(SalesCategoryTest, RateItemsFallIntoTheirColumns) {
    using Kind = SalesCategory::Kind;
    struct Case {
        const char* item;
        Kind kind;
        int percent;
        const char* base;
    } const cases[] = {
        {"21% - Normala", Kind::Rate, 21, "Baza 21%"},
        {"19", Kind::Rate, 19, "Baza 19%"},
        {"5% - Carti", Kind::Rate, 5, "Baza 5%"},
        {"0% - SDD", Kind::ExemptWithDeduction, 0, "Scutite cu drept de deducere"},
        {"0% - sfdd", Kind::ExemptWithoutDeduction, 0, "Scutite fara drept de deducere"},
        {"0% - T.Inversa", Kind::ReverseCharge, 0, "Taxare inversa"},
        {"0% - Taxare inversa", Kind::ReverseCharge, 0, "Taxare inversa"},
        {"0% - TVA inclus", Kind::NotTaxable, 0, "Neimpozabile"},
        {"0%", Kind::NotTaxable, 0, "Neimpozabile"},
        {"", Kind::NotTaxable, 0, "Neimpozabile"},
        {"Multipla", Kind::NotTaxable, 0, "Neimpozabile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const SalesCategory category = SalesCategory::of(c.item);
        EXPECT_EQ(category.kind(), c.kind);
        EXPECT_EQ(category.percent(), Amount(c.percent));
        EXPECT_EQ(category.baseHeader(), c.base);
        EXPECT_EQ(category.hasVat(), c.kind == Kind::Rate);
    }
    EXPECT_LT(SalesCategory::of("21%"), SalesCategory::of("11%"));
    EXPECT_LT(SalesCategory::of("5%"), SalesCategory::of("0% - SDD"));
    EXPECT_LT(SalesCategory::of("0% - T.Inversa"), SalesCategory::of("0% - TVA inclus"));
}

}  // namespace
}  // namespace quorint::test
