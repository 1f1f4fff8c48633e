#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CompanyFile.h"
#include "core/documents/DocumentRow.h"
#include "core/documents/DocumentStore.h"
#include "core/reports/ListModel.h"
#include "core/reports/ListWindows.h"

namespace quorint::test {
namespace {

using Kind = ListModel::Row::Kind;

// Column positions of the reports window's documents list.
constexpr std::size_t kTotalLabel = 3;
constexpr std::size_t kValoare = 9;

DocumentRow invoice(std::string number, std::string currency, std::string total) {
    DocumentRow row;
    row.TipDocument = "Factura";
    row.ClientNume = "Alfa SRL";
    row.SerieDocument = "FCT";
    row.NumarDocument = std::move(number);
    row.DataDocument = "2024-03-05 00:00:00";
    row.Moneda = std::move(currency);
    row.ProdusTotalValoare = total;
    row.ProdusTotalGENERAL = total;
    row.TotalValoareValuta_Ron = total;
    row.RestDePlata = total;
    row.Anulat = false;
    return row;
}

class ListTotalsTest : public CompanyFile {
  protected:
    std::int64_t add(const DocumentRow& row) { return DocumentStore(*db_).addDocument(row); }

    ListModel invoices() {
        ListModel list(*db_, ListWindows::reportsDocuments("Factura", false, {}, false));
        list.refresh();
        return list;
    }

    static std::vector<std::vector<std::string>> totalsOf(const std::vector<ListModel::Row>& rows) {
        std::vector<std::vector<std::string>> totals;
        for (const auto& row : rows) {
            if (row.kind == Kind::Totals)
                totals.push_back({row.cells[kTotalLabel], row.cells[kValoare]});
        }
        return totals;
    }
};

// The sums are read when the list's end is first shown, not at the refresh: whichever way the
// end is reached, they add every kept row.
TEST_F(ListTotalsTest, TheEndOfTheListShowsTheSumsOfTheRowsKept) {
    add(invoice("1", "RON", "10.25"));
    add(invoice("2", "EUR", "3.00"));
    add(invoice("3", "RON", "0.75"));
    const std::vector<std::vector<std::string>> expected{{"Total RON:", "11.00"},
                                                         {"Total EUR:", "3.00"}};

    ListModel scrolled = invoices();
    ASSERT_EQ(scrolled.rowCount(), 6u);
    EXPECT_EQ(totalsOf(scrolled.rows(0, 3)), (std::vector<std::vector<std::string>>{}));
    EXPECT_EQ(totalsOf(scrolled.rows(4, 2)), expected);
    EXPECT_EQ(totalsOf(scrolled.totalsRows()), expected);

    ListModel asked = invoices();
    EXPECT_EQ(totalsOf(asked.totalsRows()), expected);
}

// A save between the refresh and the first look at the totals (another user's, on a server)
// neither changes how many rows the list said it has nor puts one currency's sums under
// another's caption; the next refresh counts it.
TEST_F(ListTotalsTest, ASaveBeforeTheSumsAreReadKeepsTheRowsCounted) {
    add(invoice("1", "RON", "10.00"));
    ListModel list = invoices();
    const std::size_t counted = list.rowCount();
    add(invoice("2", "EUR", "5.00"));
    add(invoice("3", "RON", "2.50"));

    EXPECT_EQ(totalsOf(list.rows(0, counted)),
              (std::vector<std::vector<std::string>>{{"Total:", "12.50"}}));
    EXPECT_EQ(list.rowCount(), counted);

    list.refresh();
    EXPECT_EQ(
        totalsOf(list.rows(0, list.rowCount())),
        (std::vector<std::vector<std::string>>{{"Total RON:", "12.50"}, {"Total EUR:", "5.00"}}));
}

}  // namespace
}  // namespace quorint::test
