/*
 * Exercises ListModel against a company database. Documents, collections and e-Factura states are
 * written through DocumentStore, CollectionStore and SpvInvoiceStore. A model built from a
 * ListWindows query and a ListFilter is then refreshed and read back through rows, totalsRows,
 * positionOf or forEachRow. The cases cover newest-first order and numbering, filters, the accent-
 * and case-blind search, column sorts that leave the blank and totals rows last, totals split by
 * currency, and the e-Factura column. Every test runs through QUORINT_ON_BOTH_ENGINES.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CompanyDatabase.h"
#include "core/collections/CollectionStore.h"
#include "core/documents/DocumentRow.h"
#include "core/documents/DocumentStore.h"
#include "core/efactura/spv/SpvInvoiceStore.h"
#include "core/foundation/storage/Transaction.h"
#include "core/reports/ListModel.h"
#include "core/reports/ListWindows.h"

namespace quorint::test {
namespace {

using Paid = ListFilter::Paid;
using Cancelled = ListFilter::Cancelled;
using Period = ListFilter::Period;
using Kind = ListModel::Row::Kind;

// Column positions of the reports window's documents list.
constexpr std::size_t kNrCrt = 2;
constexpr std::size_t kClient = 3;
constexpr std::size_t kSerie = 5;
constexpr std::size_t kDataEmiterii = 6;
// totalsOf reads the four sums as kFaraTva and the three positions after it, so kFaraTva,
// kValoare, kValoareRon and kRest must stay adjacent.
constexpr std::size_t kFaraTva = 8;
constexpr std::size_t kValoare = 9;
constexpr std::size_t kValoareRon = 10;
constexpr std::size_t kRest = 11;
constexpr std::size_t kCurs = 13;
constexpr std::size_t kEFactura = 14;

// Builds a RON "Factura" with fixed issue and due dates, not cancelled, whose value, general total
// and rest to pay all equal total. By default it is unpaid in full and counts in every lei sum.
DocumentRow invoice(std::string client, std::string series, std::string number,
                    std::string total = "100.00") {
    DocumentRow row;
    row.TipDocument = "Factura";
    row.ClientNume = std::move(client);
    row.SerieDocument = std::move(series);
    row.NumarDocument = std::move(number);
    row.DataDocument = "2024-03-05 00:00:00";
    row.ScadentaDocument = "2024-04-05 00:00:00";
    row.Moneda = "RON";
    row.ProdusTotalValoare = total;
    row.ProdusTotalGENERAL = total;
    row.RestDePlata = total;
    row.Anulat = false;
    return row;
}

// CompanyDatabase supplies db_, which every store and model here is built on.
class ListModelTest : public CompanyDatabase {
  protected:
    // Returns the id DocumentStore gives the new document; later steps use it for e-Factura
    // states, deletes and positionOf.
    std::int64_t add(const DocumentRow& row) { return DocumentStore(*db_).addDocument(row); }

    // Every row shown, totals rows included.
    std::vector<ListModel::Row> shown(ListModel& list) { return list.rows(0, list.rowCount()); }

    // Keeps only Data rows, so the blank and totals rows never reach the compared vectors. at()
    // throws if a window has fewer cells than position.
    std::vector<std::string> column(ListModel& list, std::size_t position) {
        std::vector<std::string> cells;
        for (const auto& row : shown(list)) {
            if (row.kind == Kind::Data) cells.push_back(row.cells.at(position));
        }
        return cells;
    }

    // The filter's paid choice goes both into the reports query and into the model. The model is
    // refreshed before it is returned, so callers can read rows at once.
    ListModel invoices(ListFilter filter = {}) {
        ListModel list(*db_, ListWindows::reportsDocuments("Factura", false, filter.paid, false),
                       filter);
        list.refresh();
        return list;
    }
};

// Beta was added last and is shown first with number 1. Series and number share one cell, "FCT" +
// "1" giving "FCT1".
TEST_P(ListModelTest, NewestFirstNumberedWithTheTotalsRowsLast) {
    add(invoice("Alfa SRL", "FCT", "1", "10.00"));
    add(invoice("Beta SRL", "FCT", "2", "20.50"));
    ListModel list = invoices();
    const auto rows = shown(list);
    // Two data rows, one blank row and a single totals row because there is one currency. The lei
    // sum is 10.00 + 20.50 = 30.50.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].cells[kClient], "Beta SRL");
    EXPECT_EQ(rows[0].cells[kNrCrt], "1");
    EXPECT_EQ(rows[1].cells[kSerie], "FCT1");
    EXPECT_EQ(rows[1].cells[kNrCrt], "2");
    EXPECT_EQ(rows[2].kind, Kind::Blank);
    EXPECT_EQ(rows[3].kind, Kind::Totals);
    EXPECT_EQ(rows[3].cells[kClient], "Total:");
    EXPECT_EQ(rows[3].cells[kValoareRon], "30.50");
}

TEST_P(ListModelTest, AnEmptyListHasNoTotalsRows) {
    ListModel list = invoices();
    // With no data there is no blank row and no totals row either.
    EXPECT_EQ(list.rowCount(), 0u);
    EXPECT_TRUE(shown(list).empty());
}

// What a totals row shows: its caption, the currency cell, and the sums.
struct Totals {
    // caption comes from the client column, currencyCell from the currency column, and the four
    // sums from consecutive positions.
    std::string caption;
    std::string currencyCell;
    std::string faraTva, valoare, valoareRon, rest;
    // The currency of the rows it adds, whether or not the row shows it.
    std::string currency;

    // The defaulted equality compares every field, so one EXPECT_EQ on a vector checks captions,
    // currencies and sums together.
    bool operator==(const Totals&) const = default;
};

// Lets gtest print a Totals in failure messages.
std::ostream& operator<<(std::ostream& out, const Totals& t) {
    return out << "{" << t.caption << " | " << t.currencyCell << " | " << t.faraTva << " "
               << t.valoare << " " << t.valoareRon << " " << t.rest << " | " << t.currency << "}";
}

// Each window passes its own column positions: the reports list uses kClient, kMoneda and
// kFaraTva, and the selector uses 2, 11 and 7.
Totals totalsOf(const ListModel::Row& row, std::size_t caption, std::size_t currency,
                std::size_t faraTva) {
    return {row.cells.at(caption),
            row.cells.at(currency),
            row.cells.at(faraTva),
            row.cells.at(faraTva + 1),
            row.cells.at(faraTva + 2),
            row.cells.at(faraTva + 3),
            row.currency};
}

// Lei and euro in one list, and rows that are cancelled: a total adds only the rows that stand,
// and only those of one currency. (Seen: a "Rest de plata" total that added euro to lei.)
TEST_P(ListModelTest, TotalsAddTheRowsThatStandOneCurrencyAtATime) {
    add(invoice("Alfa SRL", "FCT", "1", "100.00"));
    // A row that names no currency still counts in lei: the lei sums are 100.00 + 20.50 = 120.50.
    DocumentRow noCurrency = invoice("Beta SRL", "FCT", "2", "20.50");
    noCurrency.Moneda = "";
    add(noCurrency);
    // The first euro row. Its four sums feed the EUR totals row together with the second euro row
    // added below.
    DocumentRow euro = invoice("Gama SRL", "FCT", "3", "50.25");
    euro.Moneda = "EUR";
    euro.CursValutar = "4.9752";
    euro.TotalValoareValuta_Ron = "10.10";
    euro.ProdusTotalValoare = "8.49";
    euro.RestDePlata = "10.10";
    add(euro);
    // The second euro row reuses the first with another number and amounts. EUR sums are 8.49 +
    // 0.20 = 8.69, 10.10 + 0.20 = 10.30, 50.25 + 1.00 = 51.25 and 10.10 + 0 = 10.10. Its rest of 0
    // drops it from the "rest to pay" case.
    euro.NumarDocument = "4";
    euro.TotalValoareValuta_Ron = "0.20";
    euro.ProdusTotalValoare = "0.20";
    euro.ProdusTotalGENERAL = "1.00";
    euro.RestDePlata = "0";
    add(euro);
    // Cancelled: it is listed, but its 500.00 is in no total.
    DocumentRow cancelled = invoice("Delta SRL", "FCT", "5", "500.00");
    cancelled.Anulat = true;
    add(cancelled);
    // The only dollar row is cancelled, so no USD totals row ever appears.
    DocumentRow dollars = invoice("Alfa Usd SRL", "FCT", "6", "30.00");
    dollars.Moneda = "USD";
    dollars.TotalValoareValuta_Ron = "7.00";
    dollars.ProdusTotalValoare = "7.00";
    dollars.RestDePlata = "7.00";
    dollars.Anulat = true;
    add(dollars);

    const Totals lei{"Total RON:", "RON", "120.50", "120.50", "120.50", "120.50", "RON"};
    const Totals eur{"Total EUR:", "EUR", "8.69", "10.30", "51.25", "10.10", "EUR"};
    struct Case {
        const char* name;
        ListFilter filter;
        std::size_t dataRows;
        std::vector<Totals> totals;
    };
    // With one currency chosen, or only one left, the caption is plain "Total:" and the currency
    // cell is empty, while Totals.currency still names the rows' currency. The search "alfa" also
    // finds the cancelled dollar row, yet one totals row remains. Only-cancelled rows give zero
    // sums with no currency. "With a rest to pay" keeps five rows, because the cancelled ones
    // still carry a rest.
    const std::vector<Case> cases = {
        {"lei first, the dollars only cancelled", {}, 6, {lei, eur}},
        {"one currency chosen",
         {.currency = "EUR"},
         2,
         {{"Total:", "", "8.69", "10.30", "51.25", "10.10", "EUR"}}},
        {"lei without the cancelled invoice",
         {.currency = "RON"},
         2,
         {{"Total:", "", "100.00", "100.00", "100.00", "100.00", "RON"}}},
        {"a cancelled row of another currency does not split the totals",
         {.search = "alfa"},
         2,
         {{"Total:", "", "100.00", "100.00", "100.00", "100.00", "RON"}}},
        {"only cancelled rows",
         {.cancelled = Cancelled::Anulate},
         2,
         {{"Total:", "", "0.00", "0.00", "0.00", "0.00", ""}}},
        {"with a rest to pay",
         {.paid = Paid::CuRestDePlata},
         5,
         {lei, {"Total EUR:", "EUR", "8.49", "10.10", "50.25", "10.10", "EUR"}}},
    };
    // The position of the currency column in the reports documents list.
    constexpr std::size_t kMoneda = 12;
    for (const Case& c : cases) {
        ListModel list = invoices(c.filter);
        // dataRowCount leaves out the blank and totals rows.
        ASSERT_EQ(list.dataRowCount(), c.dataRows) << c.name;
        const auto rows = shown(list);
        // The expected shape is the data rows, then exactly one blank row, then one row per totals
        // entry.
        ASSERT_EQ(rows.size(), c.dataRows + 1 + c.totals.size()) << c.name;
        EXPECT_EQ(rows[c.dataRows].kind, Kind::Blank) << c.name;
        std::vector<Totals> totals;
        for (std::size_t i = c.dataRows + 1; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].kind, Kind::Totals) << c.name;
            totals.push_back(totalsOf(rows[i], kClient, kMoneda, kFaraTva));
        }
        EXPECT_EQ(totals, c.totals) << c.name;
        // totalsRows must give the same totals as the rows shown after the blank row.
        std::vector<Totals> held;
        for (const auto& row : list.totalsRows())
            held.push_back(totalsOf(row, kClient, kMoneda, kFaraTva));
        EXPECT_EQ(held, c.totals) << c.name;
    }

    // A click sorts the rows, never the totals, which stay last in their order.
    ListModel sorted = invoices();
    // Six data rows, the blank row and the lei and euro totals make 9 rows. The sort leaves the
    // totals at positions 7 and 8, lei first.
    sorted.Sorteaza_Coloana(kMoneda);
    const auto rows = shown(sorted);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(totalsOf(rows[7], kClient, kMoneda, kFaraTva), lei);
    EXPECT_EQ(totalsOf(rows[8], kClient, kMoneda, kFaraTva), eur);

    // The selectors list no cancelled document and split their totals alike.
    ListModel selector(*db_, ListWindows::modificationSelector("Factura"));
    selector.refresh();
    std::vector<Totals> totals;
    for (const auto& row : selector.totalsRows()) totals.push_back(totalsOf(row, 2, 11, 7));
    EXPECT_EQ(totals, (std::vector<Totals>{lei, eur}));
}

TEST_P(ListModelTest, TheSearchFindsSeriesAndNumberRunTogetherAndClientNames) {
    add(invoice("Alfa SRL", "FCT", "12"));
    add(invoice("Beta SRL", "FCT", "100"));
    add(invoice("SC FCT1 SRL", "A", "5"));
    add(invoice("Gama SRL", "FCT", "2"));
    add(invoice("ŞTEFAN ŢESĂTORIE SRL", "B", "1"));
    add(invoice("O'Brien 100% SRL", "C", "1"));
    add(invoice("Ștefănești Brașov SRL", "E", "1"));
    add(invoice("Back\\slash SRL", "D", "1"));
    struct Case {
        const char* search;
        std::vector<std::string> clients;
    };
    const std::vector<Case> cases = {
        {"fct1", {"SC FCT1 SRL", "Beta SRL", "Alfa SRL"}},
        {"FcT2", {"Gama SRL"}},
        {"ștefan țesătorie", {"ŞTEFAN ŢESĂTORIE SRL"}},
        // Without the marks, in any case, the Romanian letters are found too.
        {"stefan tesatorie", {"ŞTEFAN ŢESĂTORIE SRL"}},
        {"stefan", {"Ștefănești Brașov SRL", "ŞTEFAN ŢESĂTORIE SRL"}},
        {"BRASOV", {"Ștefănești Brașov SRL"}},
        {"stefanesti", {"Ștefănești Brașov SRL"}},
        {"ȚESĂTORIE", {"ŞTEFAN ŢESĂTORIE SRL"}},
        {"'brien", {"O'Brien 100% SRL"}},
        {"0%", {"O'Brien 100% SRL"}},
        {"k\\s", {"Back\\slash SRL"}},
        {"\\", {"Back\\slash SRL"}},
        {"_", {}},
        {"nimeni", {}},
    };
    for (const Case& c : cases) {
        ListModel list = invoices({.search = c.search});
        EXPECT_EQ(column(list, kClient), c.clients) << c.search;
    }
}

TEST_P(ListModelTest, ANumberColumnSortsByValueWithNonNumbersFirst) {
    // Each rate is also the document number, so every row is distinct. "x" is the one cell that is
    // not a number.
    for (const char* rate : {"-5", "12", "-100", "0", "3.5", "x"}) {
        DocumentRow row = invoice("Alfa SRL", "FCT", rate);
        row.CursValutar = rate;
        add(row);
    }
    ListModel list = invoices();
    // The first click sorts descending, which puts the non-number "x" last.
    list.Sorteaza_Coloana(kCurs);
    EXPECT_EQ(column(list, kCurs), (std::vector<std::string>{"12", "3.5", "0", "-5", "-100", "x"}));
    // The second click flips to ascending, and "x" moves first.
    list.Sorteaza_Coloana(kCurs);
    EXPECT_EQ(column(list, kCurs), (std::vector<std::string>{"x", "-100", "-5", "0", "3.5", "12"}));
    // Renumbered after the sort, the totals rows still last.
    const auto rows = shown(list);
    // The row numbers follow the new order, 1 to 6 from the top.
    EXPECT_EQ(column(list, kNrCrt), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(rows.back().cells[kClient], "Total:");
}

// A window that chooses the direction of its clicks sorts that way at once, whatever the list's
// own direction was; the list's next click flips it.
TEST_P(ListModelTest, ASortInAGivenDirectionIsTakenAsItIs) {
    for (const char* rate : {"2", "3", "1"}) {
        DocumentRow row = invoice("Alfa SRL", "FCT", rate);
        row.CursValutar = rate;
        add(row);
    }
    ListModel list = invoices();
    for (const auto direction : {ListSort::Direction::Ascending, ListSort::Direction::Ascending,
                                 ListSort::Direction::Descending}) {
        // sortBy applies the given direction as it is: asking for Ascending twice keeps ascending
        // instead of toggling.
        list.sortBy(kCurs, direction);
        EXPECT_EQ(column(list, kCurs), direction == ListSort::Direction::Ascending
                                           ? (std::vector<std::string>{"1", "2", "3"})
                                           : (std::vector<std::string>{"3", "2", "1"}));
    }
    // After an explicit Descending, a click flips to ascending.
    list.Sorteaza_Coloana(kCurs);
    EXPECT_EQ(column(list, kCurs), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_P(ListModelTest, ADateColumnSortsChronologicallyWithEmptyAndInvalidDatesFirst) {
    // The values are two ISO dates, an empty date, an impossible day of February and a dotted
    // day.month.year text.
    for (const char* date :
         {"2015-03-05 00:00:00", "", "2014-12-01 00:00:00", "2015-02-31", "05.01.2015"}) {
        DocumentRow row = invoice("Alfa SRL", "FCT", "1");
        row.DataDocument = date;
        add(row);
    }
    ListModel list = invoices();
    list.Sorteaza_Coloana(kDataEmiterii);
    // Two clicks give ascending order. The empty and the invalid date take the first two places in
    // an unchecked order, and the three readable dates follow in time order, the dotted one among
    // them.
    list.Sorteaza_Coloana(kDataEmiterii);
    const auto dates = column(list, kDataEmiterii);
    ASSERT_EQ(dates.size(), 5u);
    EXPECT_EQ((std::vector<std::string>{dates[2], dates[3], dates[4]}),
              (std::vector<std::string>{"01.12.2014", "05.01.2015", "05.03.2015"}));
    // A third click turns the order back to descending, so the latest date leads.
    list.Sorteaza_Coloana(kDataEmiterii);
    EXPECT_EQ(column(list, kDataEmiterii).front(), "05.03.2015");
}

TEST_P(ListModelTest, FiltersKeepTheRowsTheirChoicesName) {
    DocumentRow paid = invoice("Achitat SRL", "FCT", "1");
    paid.RestDePlata = "0.00";
    add(paid);
    DocumentRow cancelled = invoice("Anulat SRL", "FCT", "2");
    cancelled.Anulat = true;
    add(cancelled);
    DocumentRow march = invoice("Martie SRL", "FCT", "3");
    march.DataDocument = "2024-03-31 18:30:00";
    march.ScadentaDocument = "2024-05-01 00:00:00";
    add(march);
    DocumentRow euro = invoice("Euro SRL", "FCT", "4");
    euro.Moneda = "EUR";
    euro.DataDocument = "2024-04-01 00:00:00";
    add(euro);
    DocumentRow noCurrency = invoice("Fara Moneda SRL", "FCT", "5");
    noCurrency.Moneda = "";
    noCurrency.DataDocument = "2024-02-29 00:00:00";
    add(noCurrency);
    // A reversal has a negative rest of -100.00. It shows up under "paid in full", so a rest below
    // zero counts as paid.
    DocumentRow reversal = invoice("Storno SRL", "FCT", "6", "-100.00");
    reversal.TipDocument = "Factura storno";
    add(reversal);

    struct Case {
        const char* name;
        ListFilter filter;
        std::vector<std::string> clients;
    };
    // The currency filter leaves out the row with no currency, although the totals count such rows
    // as lei. The March case keeps an invoice issued at 18:30 on the last day, so the upper bound
    // covers that whole day. The due-in-May case keeps only the row whose due date lies in May.
    const std::vector<Case> cases = {
        {"RON leaves out the row without a currency",
         {.currency = "RON"},
         {"Storno SRL", "Martie SRL", "Anulat SRL", "Achitat SRL"}},
        {"EUR", {.currency = "EUR"}, {"Euro SRL"}},
        {"paid in full", {.paid = Paid::AchitateIntegral}, {"Storno SRL", "Achitat SRL"}},
        {"with a rest to pay",
         {.paid = Paid::CuRestDePlata},
         {"Fara Moneda SRL", "Euro SRL", "Martie SRL", "Anulat SRL"}},
        {"cancelled", {.cancelled = Cancelled::Anulate}, {"Anulat SRL"}},
        {"issued in March, last day included",
         {.period = Period::Issued, .from = "2024-03-01", .to = "2024-03-31"},
         {"Storno SRL", "Martie SRL", "Anulat SRL", "Achitat SRL"}},
        {"issued in a leap February",
         {.period = Period::Issued, .from = "2024-02-01", .to = "2024-02-29"},
         {"Fara Moneda SRL"}},
        {"due in May",
         {.period = Period::Due, .from = "2024-05-01", .to = "2024-05-31"},
         {"Martie SRL"}},
    };
    for (const Case& c : cases) {
        ListModel list = invoices(c.filter);
        EXPECT_EQ(column(list, kClient), c.clients) << c.name;
    }
}

TEST_P(ListModelTest, ACancelledRowIsMarkedInTheReportsAndAbsentFromTheSelectors) {
    DocumentRow cancelled = invoice("Anulat SRL", "FCT", "1");
    cancelled.Anulat = true;
    add(cancelled);
    add(invoice("Activ SRL", "FCT", "2"));
    ListModel reports = invoices();
    const auto rows = shown(reports);
    // Activ SRL is newer, so it comes first, followed by the cancelled row, the blank row and the
    // totals.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows[0].cancelled);
    EXPECT_EQ(rows[0].cells.back(), "");
    EXPECT_TRUE(rows[1].cancelled);
    // The last cell of a cancelled row reads "Anulat !", and the row's cancelled flag is set.
    EXPECT_EQ(rows[1].cells.back(), "Anulat !");

    for (const ListQuery& query :
         {ListWindows::modificationSelector("Factura"), ListWindows::derivedSelector("Factura")}) {
        // Even a filter asking for cancelled rows keeps the selectors' fixed choice.
        ListModel selector(*db_, query, {.cancelled = Cancelled::Anulate});
        selector.refresh();
        // In both selector layouts the client sits at position 2.
        EXPECT_EQ(column(selector, 2), std::vector<std::string>{"Activ SRL"});
    }
}

TEST_P(ListModelTest, InvoicesShowTheirEFacturaStateAndAreFilteredByIt) {
    // The five invoices end up in five e-Factura states: never begun, uploaded without a decision,
    // accepted, refused, and begun without an upload.
    const std::int64_t unsent = add(invoice("Netrimis SRL", "FCT", "1"));
    const std::int64_t pending = add(invoice("Prelucrare SRL", "FCT", "2"));
    const std::int64_t accepted = add(invoice("Primit SRL", "FCT", "3"));
    const std::int64_t refused = add(invoice("Respins SRL", "FCT", "4"));
    const std::int64_t lost = add(invoice("Pierdut SRL", "FCT", "5"));
    // A proforma stays out of the "Factura" list and is checked on its own at the end.
    DocumentRow proforma = invoice("Proforma SRL", "PRF", "1");
    proforma.TipDocument = "Proforma";
    add(proforma);
    SpvInvoiceStore states(*db_);
    for (const std::int64_t id : {pending, accepted, refused, lost}) {
        states.beginUpload(id, "2026-12-10 09:00:00");
    }
    for (const std::int64_t id : {pending, accepted, refused}) {
        // The second argument is an index built from the id, so each upload carries a distinct
        // value.
        states.uploaded(id, std::to_string(5000 + id), "2026-12-10 09:00:01");
    }
    states.decided(accepted, SpvInvoiceStore::kAccepted, "2026-12-11 16:20:00", "77", "");
    states.decided(refused, SpvInvoiceStore::kRefused, "2026-12-11 16:21:00", "78", "E: BR-RO");
    // A state row whose invoice is gone is never a row of the list.
    states.beginUpload(unsent + 1000, "2026-12-10 09:00:00");

    ListModel all = invoices();
    EXPECT_EQ(column(all, kClient),
              (std::vector<std::string>{"Pierdut SRL", "Respins SRL", "Primit SRL",
                                        "Prelucrare SRL", "Netrimis SRL"}));
    // An accepted invoice shows "ok" with its decision day as day.month.year. A begun but never
    // uploaded invoice shows "necunoscut".
    EXPECT_EQ(column(all, kEFactura),
              (std::vector<std::string>{"necunoscut", "nok", "ok 11.12.2026", "in prelucrare",
                                        "netrimis"}));
    EXPECT_EQ(all.columns()[kEFactura].header, "e-Factura");

    using Spv = ListFilter::Spv;
    // Each e-Factura filter keeps exactly the one invoice in that state.
    const std::pair<Spv, std::vector<std::string>> cases[] = {
        {Spv::Netrimis, {"Netrimis SRL"}},  {Spv::InPrelucrare, {"Prelucrare SRL"}},
        {Spv::Ok, {"Primit SRL"}},          {Spv::Nok, {"Respins SRL"}},
        {Spv::Necunoscut, {"Pierdut SRL"}},
    };
    for (const auto& [spv, clients] : cases) {
        ListModel list = invoices({.spv = spv});
        EXPECT_EQ(column(list, kClient), clients) << clients.front();
        // The totals add what the filter keeps.
        EXPECT_EQ(list.totalsRows().front().cells[kValoareRon], "100.00") << clients.front();
    }

    // A click on the column sorts by its text, the first one descending.
    all.Sorteaza_Coloana(kEFactura);
    // The column sorts as plain text, descending on the first click.
    EXPECT_EQ(column(all, kEFactura), (std::vector<std::string>{"ok 11.12.2026", "nok", "netrimis",
                                                                "necunoscut", "in prelucrare"}));

    // Other documents never go to the system: no state, and the filter does not apply.
    ListModel proformas(*db_, ListWindows::reportsDocuments("Proforma", false, Paid::Toate, false),
                        {.spv = Spv::Ok});
    proformas.refresh();
    EXPECT_EQ(column(proformas, kClient), std::vector<std::string>{"Proforma SRL"});
    EXPECT_EQ(column(proformas, kEFactura), std::vector<std::string>{""});
    EXPECT_EQ(proformas.columns()[kEFactura].width, 0);
}

TEST_P(ListModelTest, TheSelectorsListTheirTypes) {
    for (const char* type : {"Factura", "Factura storno", "Factura avans", "Proforma", "Aviz"}) {
        // Each row uses its type as its client name, so the listed clients show which types a
        // query keeps. The reversal gets a negative total.
        DocumentRow row =
            invoice(type, "S", "1", type == std::string("Factura storno") ? "-5" : "5");
        row.TipDocument = type;
        add(row);
    }
    // A "Factura" with a zero total. The modification selector and the exact-type reports list
    // show it, and the derived selector does not.
    DocumentRow zero = invoice("Zero", "S", "2", "0.00");
    add(zero);
    struct Case {
        ListQuery query;
        std::vector<std::string> clients;
    };
    // modificationSelector("Factura") takes the reversal, the advance and the zero invoice.
    // derivedSelector("Factura") drops the reversal and the zero invoice. With true as its second
    // argument, reportsDocuments keeps only the exact type named.
    const std::vector<Case> cases = {
        {ListWindows::modificationSelector("Factura"),
         {"Zero", "Factura avans", "Factura storno", "Factura"}},
        {ListWindows::modificationSelector("Proforma"), {"Proforma"}},
        {ListWindows::modificationSelector("Aviz"), {"Aviz"}},
        {ListWindows::derivedSelector("Factura"), {"Factura avans", "Factura"}},
        {ListWindows::derivedSelector("Proforma"), {"Proforma"}},
        {ListWindows::derivedSelector("Aviz"), {"Aviz"}},
        {ListWindows::reportsDocuments("Factura", true, Paid::Toate, false), {"Zero", "Factura"}},
        {ListWindows::reportsDocuments("Factura storno", true, Paid::Toate, false),
         {"Factura storno"}},
    };
    for (const Case& c : cases) {
        ListModel list(*db_, c.query);
        list.refresh();
        // When a query sets totalsLabel, its caption column is also where the client name sits.
        // Otherwise the reports position 3 is used.
        const std::size_t client = c.query.totalsLabel.value_or(3);
        EXPECT_EQ(column(list, client), c.clients) << c.query.type;
    }
}

TEST_P(ListModelTest, RowsAreReadAScreenAtATime) {
    for (int i = 1; i <= 5; ++i)
        add(invoice("Client " + std::to_string(i), "FCT", std::to_string(i)));
    ListModel list = invoices();
    // Five data rows, one blank row and one totals row make 7.
    ASSERT_EQ(list.rowCount(), 7u);
    // rows(start, count) starts at a position in display order: position 2 is the third newest
    // client, numbered 3.
    const auto middle = list.rows(2, 2);
    ASSERT_EQ(middle.size(), 2u);
    EXPECT_EQ(middle[0].cells[kClient], "Client 3");
    EXPECT_EQ(middle[0].cells[kNrCrt], "3");
    EXPECT_EQ(middle[1].cells[kNrCrt], "4");
    // A count past the end is cut to what remains: one data row, the blank row and the totals row.
    const auto tail = list.rows(4, 10);
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_EQ(tail[0].cells[kClient], "Client 1");
    EXPECT_EQ(tail[1].kind, Kind::Blank);
    EXPECT_EQ(tail[2].kind, Kind::Totals);
    // A start at rowCount gives nothing.
    EXPECT_TRUE(list.rows(7, 3).empty());
}

TEST_P(ListModelTest, ALongListIsReadByItsIdsInTheOrderShown) {
    constexpr int kCount = 1100;
    {
        // All 1100 inserts are committed together by the one transaction.
        Transaction transaction(*db_);
        for (int i = 1; i <= kCount; ++i) add(invoice("Client", "FCT", std::to_string(i)));
        transaction.commit();
    }
    ListModel list = invoices();
    const auto rows = list.rows(0, kCount);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kCount));
    for (int p = 0; p < kCount; ++p) {
        const auto& row = rows[static_cast<std::size_t>(p)];
        // Newest first, position p holds document 1100 - p. For example, position 0 shows
        // "FCT1100" numbered 1.
        ASSERT_EQ(row.cells[kSerie], "FCT" + std::to_string(kCount - p)) << p;
        ASSERT_EQ(row.cells[kNrCrt], std::to_string(p + 1)) << p;
        // positionOf maps a row's id back to where it is shown.
        ASSERT_EQ(list.positionOf(row.id), static_cast<std::size_t>(p));
    }
    // No document has id 0, so it has no position.
    EXPECT_EQ(list.positionOf(0), std::nullopt);
}

// Gives a readable line for a failing row: its kind as a number, id, a cancelled mark, currency
// and every cell.
std::string described(const ListModel::Row& row) {
    std::string text = std::to_string(static_cast<int>(row.kind)) + " #" + std::to_string(row.id) +
                       (row.cancelled ? " x" : "") + " [" + row.currency + "]";
    for (const std::string& cell : row.cells) text += " | " + cell;
    return text;
}

// Compares every Row field this test reads, since Row's own equality is not used here.
bool sameRow(const ListModel::Row& a, const ListModel::Row& b) {
    return a.kind == b.kind && a.id == b.id && a.cancelled == b.cancelled && a.cells == b.cells &&
           a.currency == b.currency;
}

// A list streamed as it is read (an export, a script) passes exactly the rows the window shows
// after a refresh, in the same order, numbered and totalled alike: in lei and euro, cancelled
// rows, empty and odd cells, every filter and every column clicked once and twice.
TEST_P(ListModelTest, AStreamedListIsTheListShown) {
    // The 40 rows cycle through these values at different periods, so their combinations vary. For
    // example, row 0 is "Țară SRL", series "A", number "0", "100.00", in euro, with a rest of 0.
    // Every fifth row is in euro, rows divisible by 7 but not by 5 have no currency, and rows with
    // i % 6 == 1 are cancelled.
    const char* clients[] = {"Țară SRL", "alfa", "", "Beta SRL", "beta srl", "Zeta"};
    const char* totals[] = {"100.00", "5", "", "abc", "-20.50", "1e3", "0.10"};
    const char* dates[] = {"2024-03-05 00:00:00", "", "05.03.2023", "2025-12-31 10:00:00"};
    for (int i = 0; i < 40; ++i) {
        DocumentRow row =
            invoice(clients[i % 6], i % 4 == 0 ? "A" : "FCT", std::to_string(i % 9), totals[i % 7]);
        row.DataDocument = dates[i % 4];
        row.Moneda = i % 5 == 0 ? "EUR" : (i % 7 == 0 ? "" : "RON");
        row.CursValutar = i % 5 == 0 ? "4.97" : "";
        row.TotalValoareValuta_Ron = i % 5 == 0 ? "12.34" : "";
        row.RestDePlata = i % 3 == 0 ? "0" : totals[i % 7];
        row.Anulat = i % 6 == 1;
        row.TipDocument = i % 8 == 3 ? "Factura storno" : "Factura";
        add(row);
    }
    struct Case {
        const char* what;
        ListFilter filter;
    } const cases[] = {
        {"everything", {}},
        {"cancelled", {.cancelled = Cancelled::Anulate}},
        {"with a rest", {.paid = Paid::CuRestDePlata}},
        {"in euro", {.currency = "EUR"}},
        {"a search", {.search = "beta"}},
        {"nothing found", {.search = "nimic"}},
        {"a period", {.period = Period::Issued, .from = "2024-01-01", .to = "2025-12-31"}},
    };
    // The loop runs clicked up to columns inclusive. The last value clicks nothing, so the
    // unsorted order is compared too.
    const std::size_t columns = invoices().columns().size();
    for (const Case& c : cases) {
        for (std::size_t clicked = 0; clicked <= columns; ++clicked) {
            for (const int clicks : {1, 2}) {
                SCOPED_TRACE(std::string(c.what) + ", column " + std::to_string(clicked) + " x" +
                             std::to_string(clicks));
                ListModel window = invoices(c.filter);
                // The stream is built from the window's query and filter and is never refreshed.
                // Its rows come only from forEachRow.
                ListModel stream(*db_, window.query(), c.filter);
                // The window and the stream get the same clicks, so both apply the same sort
                // state.
                for (int n = 0; n < clicks && clicked < columns; ++n) {
                    window.Sorteaza_Coloana(clicked);
                    stream.Sorteaza_Coloana(clicked);
                }
                std::vector<ListModel::Row> streamed;
                stream.forEachRow([&](const ListModel::Row& row) { streamed.push_back(row); });
                const auto expected = shown(window);
                ASSERT_EQ(streamed.size(), expected.size());
                for (std::size_t r = 0; r < expected.size(); ++r) {
                    EXPECT_TRUE(sameRow(streamed[r], expected[r]))
                        << "row " << r << "\n  streamed " << described(streamed[r])
                        << "\n  shown    " << described(expected[r]);
                }
                // forEachRow must not fill the model it streams from: the stream still holds no
                // rows afterwards.
                EXPECT_EQ(stream.rowCount(), 0u) << "the stream changed what a window shows";
            }
        }
    }
}

TEST_P(ListModelTest, ARowRemovedSinceTheRefreshIsNoLongerShown) {
    add(invoice("Alfa SRL", "FCT", "1"));
    const std::int64_t removed = add(invoice("Beta SRL", "FCT", "2"));
    add(invoice("Gama SRL", "FCT", "3"));
    ListModel list = invoices();
    // No second refresh follows the delete. The list must still leave the deleted row out when its
    // rows are read.
    db_->execute("DELETE FROM tblDocumente WHERE ID = ?", removed);
    EXPECT_EQ(column(list, kClient), (std::vector<std::string>{"Gama SRL", "Alfa SRL"}));
}

TEST_P(ListModelTest, CollectionsFilterByKindAndSearchThePaidInvoices) {
    CollectionStore store(*db_);
    // A receipt in lei whose series and number join to "CHT4". It pays invoice FCT7 per its
    // invoice text.
    store.addCollection({.TipIncasare = "Chitanta",
                         .DataIncasare = "2024-03-06 00:00:00",
                         .SerieChitanta = "CHT",
                         .NumarDocument = "4",
                         .Date_Factura = "FCT7 / 05.03.2024, ",
                         .ClientNume = "Alfa SRL",
                         .ValoareIncasare = "10.00",
                         .Moneda = "RON"});
    // A cancelled cheque in euro that pays FCT8 and has 24.50 in lei.
    store.addCollection({.TipIncasare = "CEC",
                         .DataIncasare = "2024-03-07 00:00:00",
                         .NumarDocument = "9",
                         .Date_Factura = "FCT8 / 05.03.2024, ",
                         .ClientNume = "Beta SRL",
                         .ValoareIncasare = "5.00",
                         .Anulat = true,
                         .Moneda = "EUR",
                         .TotalValoare_Ron = "24.50"});
    struct Case {
        const char* name;
        ListFilter filter;
        std::vector<std::string> clients;
    };
    // The kind is compared with its letter case, so "cec" finds nothing. The search also matches
    // the paid invoice text, as with "fct8". The issue period filters by the collection date.
    const std::vector<Case> cases = {
        {"all", {}, {"Beta SRL", "Alfa SRL"}},
        {"receipts", {.collectionKind = "Chitanta"}, {"Alfa SRL"}},
        {"cheques", {.collectionKind = "CEC"}, {"Beta SRL"}},
        {"kind compared with its case", {.collectionKind = "cec"}, {}},
        {"paid invoice", {.search = "fct8"}, {"Beta SRL"}},
        {"receipt series", {.search = "cht4"}, {"Alfa SRL"}},
        {"not cancelled", {.cancelled = Cancelled::Neanulate}, {"Alfa SRL"}},
        {"collected on the 6th",
         {.period = Period::Issued, .from = "2024-03-06", .to = "2024-03-06"},
         {"Alfa SRL"}},
    };
    for (const Case& c : cases) {
        ListModel list(*db_, ListWindows::reportsCollections(), c.filter);
        list.refresh();
        // In the collections list the client sits at position 4.
        EXPECT_EQ(column(list, 4), c.clients) << c.name;
    }
    ListModel all(*db_, ListWindows::reportsCollections());
    all.refresh();
    // The cancelled cheque in euro adds nothing, so the one currency left keeps "Total:".
    ASSERT_EQ(all.totalsRows().size(), 1u);
    EXPECT_EQ(all.totalsRows()[0].cells[4], "Total:");
    EXPECT_EQ(all.totalsRows()[0].cells[9], "10.00");
    EXPECT_EQ(all.totalsRows()[0].cells[10], "10.00");
    // The newest row, the cancelled cheque, carries the cancelled mark in its last cell.
    EXPECT_EQ(shown(all)[0].cells.back(), "Anulat !");

    // A collection in euro that stands, and one that names no currency, counted in lei.
    store.addCollection({.TipIncasare = "Chitanta",
                         .DataIncasare = "2024-03-08 00:00:00",
                         .ClientNume = "Gama SRL",
                         .ValoareIncasare = "2.00",
                         .Moneda = "EUR",
                         .TotalValoare_Ron = "9.90"});
    store.addCollection({.TipIncasare = "CEC",
                         .DataIncasare = "2024-03-09 00:00:00",
                         .ClientNume = "Delta SRL",
                         .ValoareIncasare = "1.50"});
    all.refresh();
    std::vector<std::vector<std::string>> totals;
    for (const auto& row : all.totalsRows()) {
        totals.push_back({row.cells[4], row.cells[9], row.cells[10], row.cells[11], row.currency});
    }
    EXPECT_EQ(totals, (std::vector<std::vector<std::string>>{
                          {"Total RON:", "11.50", "11.50", "RON", "RON"},
                          {"Total EUR:", "2.00", "9.90", "EUR", "EUR"}}));
    // Four collections, one blank row and two totals rows make 7.
    EXPECT_EQ(all.rowCount(), 7u);
}

// The collection window finds a client's invoices through the client index: its choice is a
// name the documents hold, so letter case alone is ignored, and a name that differs in a mark
// is another client's.
TEST_P(ListModelTest, TheCollectionWindowComparesTheClientAsTheClientIndexDoes) {
    add(invoice("Brașov SRL", "FCT", "1"));
    add(invoice("BRAșOV srl", "FCT", "2"));
    add(invoice("Brasov SRL", "FCT", "3"));
    const struct {
        const char* chosen;
        std::vector<std::string> listed;
    } cases[] = {
        {"brașov srl", {"FCT2", "FCT1"}},
        {"Brasov SRL", {"FCT3"}},
        {"Brașov", {}},
    };
    for (const auto& c : cases) {
        ListModel list(*db_, ListWindows::invoicesToCollect(),
                       {.currency = "RON", .client = std::string(c.chosen)});
        list.refresh();
        EXPECT_EQ(column(list, 5), c.listed) << c.chosen;
    }
}

// Its cells past the table's: the amount to collect, which the window fills, then the series,
// the number and the issue date as stored; a value the invoice lacks in its currency is no 0.
TEST_P(ListModelTest, TheCollectionWindowsRowsCarryWhatARegistrationReads) {
    DocumentRow euro = invoice("Alfa SRL", "FCT", "12", "119");
    euro.Moneda = "EUR";
    euro.TotalValoareValuta_Ron = "";
    add(euro);
    // The invoicesToCollect list with currency EUR.
    ListModel list(*db_, ListWindows::invoicesToCollect(), {.currency = "EUR"});
    list.refresh();
    const auto rows = shown(list);
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<std::string> cells(rows[0].cells.begin() + 9, rows[0].cells.end());
    // The value with no figure in lei stays empty instead of "0.00", while 119 is shown as
    // "119.00". The amount to collect starts empty, and the series, number and date are kept as
    // stored.
    EXPECT_EQ(cells, (std::vector<std::string>{"EUR", "", "119.00", "", "FCT", "12",
                                               "2024-03-05 00:00:00"}));
}

TEST_P(ListModelTest, TheCollectionWindowListsTheOpenInvoicesOfOneClient) {
    add(invoice("Alfa SRL", "FCT", "1"));
    add(invoice("ALFA srl", "FCT", "2"));
    DocumentRow paid = invoice("Alfa SRL", "FCT", "3");
    paid.RestDePlata = "0";
    add(paid);
    add(invoice("Beta SRL", "FCT", "4"));
    DocumentRow proforma = invoice("Alfa SRL", "PF", "5");
    proforma.TipDocument = "Proforma";
    add(proforma);
    // Only unpaid invoices of the chosen client are kept: the one paid in full, the proforma and
    // the other client are left out. The name matches regardless of letter case, so "ALFA srl" is
    // listed too.
    ListModel list(*db_, ListWindows::invoicesToCollect(),
                   {.currency = "RON", .client = std::string("alfa SRL")});
    list.refresh();
    EXPECT_EQ(column(list, 5), (std::vector<std::string>{"FCT2", "FCT1"}));
    EXPECT_EQ(list.rowCount(), 2u);
    // Series and number only: the client's name is no search.
    list.setFilter({.currency = "RON", .search = "alfa", .client = std::string("Alfa SRL")});
    list.refresh();
    EXPECT_EQ(list.rowCount(), 0u);
}

// Instantiates every TEST_P of ListModelTest through QUORINT_ON_BOTH_ENGINES.
QUORINT_ON_BOTH_ENGINES(ListModelTest);

}  // namespace
}  // namespace quorint::test
