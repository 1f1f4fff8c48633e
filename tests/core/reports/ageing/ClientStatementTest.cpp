#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Receivables.h"
#include "core/platform/LocalDate.h"
#include "core/reports/ageing/ClientStatement.h"

namespace quorint::test {
namespace {

using Row = std::vector<std::string>;

std::vector<Row> shown(const ClientStatement& statement) {
    std::vector<Row> rows;
    std::vector<std::string> cells;
    for (std::size_t row = 0; row < statement.rowCount(); ++row) {
        statement.cells(row, cells);
        rows.push_back(cells);
    }
    return rows;
}

// Alfa SRL from 01.10 to 30.11.2026: before the period A1 (1000.00) was paid by CH1 and A2
// (500.00) issued, so lei open at 500.00; in it CH2 pays 200.00, A3 adds 250.00 and the
// reversal A4 takes back 100.00: 450.00. The cancelled A6 and CH3 are nowhere, OP 7 of 01.12 is
// after the period. The euro part opens and closes at A5's 100.00. The unpaid invoices follow,
// the longest past due first.
TEST(ClientStatementTest, OpeningBalanceRowsWithTheRunningBalanceAndTheUnpaidInvoices) {
    Receivables fixture;
    ClientStatement statement(fixture.db());
    statement.load("alfa srl", "2026-10-01", "2026-11-30", LocalDate::today(fixture.clock));

    std::vector<std::string> headers;
    for (const ListColumn& column : statement.columns()) headers.push_back(column.header);
    EXPECT_EQ(headers, (Row{"Moneda", "Data", "Document", "Scadenta", "Explicatii", "Debit",
                            "Credit", "Sold"}));
    EXPECT_EQ(
        shown(statement),
        (std::vector<Row>{
            {"RON", "", "", "", "Sold initial la 01.10.2026", "", "", "500.00"},
            {"RON", "20.10.2026", "Chitanta CH2", "", "A2 / 01.09.2026(partial)", "", "200.00",
             "300.00"},
            {"RON", "20.11.2026", "Factura A3", "20.12.2026", "", "250.00", "", "550.00"},
            {"RON", "25.11.2026", "Factura storno A4", "25.12.2026", "", "-100.00", "", "450.00"},
            {"RON", "", "", "", "Total rulaj", "150.00", "200.00", ""},
            {"RON", "", "", "", "Sold final la 30.11.2026", "", "", "450.00"},
            Row(8),
            {"EUR", "", "", "", "Sold initial la 01.10.2026", "", "", "100.00"},
            {"EUR", "", "", "", "Total rulaj", "0.00", "0.00", ""},
            {"EUR", "", "", "", "Sold final la 30.11.2026", "", "", "100.00"},
            Row(8),
            {"", "", "", "", "Facturi neachitate la 10.12.2026", "", "", ""},
            {"EUR", "01.06.2026", "Factura A5", "01.07.2026", "scadenta depasita cu 162 de zile",
             "100.00", "0.00", "100.00"},
            {"RON", "01.09.2026", "Factura A2", "01.10.2026", "scadenta depasita cu 70 de zile",
             "500.00", "200.00", "300.00"},
            {"RON", "20.11.2026", "Factura A3", "20.12.2026", "in termen", "250.00", "0.00",
             "250.00"},
        }));
    EXPECT_EQ(statement.overdueCount(), 2u);
    EXPECT_EQ(statement.style(0), ReportRows::Style::Total);
    EXPECT_EQ(statement.style(1), ReportRows::Style::Data);
    EXPECT_EQ(statement.style(11), ReportRows::Style::Heading);
}

TEST(ClientStatementTest, WithoutAPeriodEveryRowCountsAndTheBalanceEndsAtWhatIsOwed) {
    Receivables fixture;
    ClientStatement statement(fixture.db());
    statement.load("Alfa SRL", "", "", LocalDate::today(fixture.clock));
    ASSERT_EQ(statement.parts().size(), 2u);
    const ClientStatement::Part& lei = statement.parts()[0];
    EXPECT_EQ(lei.currency, "RON");
    EXPECT_EQ(lei.opening, Amount(0));
    std::vector<std::string> documents;
    for (const auto& entry : lei.entries) documents.push_back(entry.document);
    EXPECT_EQ(documents,
              (std::vector<std::string>{"Factura A1", "Chitanta CH1", "Factura A2", "Chitanta CH2",
                                        "Factura A3", "Factura storno A4", "Ordin de Plata 7"}));
    // 1000 - 1000 + 500 - 200 + 250 - 100 - 80.
    EXPECT_EQ(lei.closing, Amount(370));
    EXPECT_EQ(lei.debit, Amount(1650));
    EXPECT_EQ(lei.credit, Amount(1280));
    EXPECT_EQ(statement.parts()[1].closing, Amount(100));
}

TEST(ClientStatementTest, TheSameClientWhateverTheCaseOfItsName) {
    Receivables fixture;
    ClientStatement statement(fixture.db());
    statement.load("Beta SRL", "", "", LocalDate::today(fixture.clock));
    ASSERT_EQ(statement.parts().size(), 1u);
    EXPECT_EQ(statement.parts()[0].entries.size(), 2u);
    EXPECT_EQ(statement.parts()[0].closing, Amount(357));

    statement.load("Nimeni SRL", "", "", LocalDate::today(fixture.clock));
    EXPECT_EQ(statement.rowCount(), 0u);
}

TEST(ClientStatementTest, DaysAreCountedAsRomanianCountsThem) {
    const std::pair<long long, const char*> cases[] = {
        {1, "1 zi"},          {2, "2 zile"},          {19, "19 zile"},     {20, "20 de zile"},
        {70, "70 de zile"},   {100, "100 de zile"},   {101, "101 zile"},   {119, "119 zile"},
        {120, "120 de zile"}, {1000, "1000 de zile"}, {1001, "1001 zile"},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(ClientStatement::days(count), text) << count;
}

}  // namespace
}  // namespace quorint::test
