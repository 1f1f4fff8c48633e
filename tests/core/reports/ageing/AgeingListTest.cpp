#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Receivables.h"
#include "core/platform/LocalDate.h"
#include "core/reports/ageing/AgeingList.h"
#include "core/reports/ageing/ReminderStore.h"

namespace quorint::test {
namespace {

std::vector<std::vector<std::string>> shown(const AgeingList& list) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> cells;
    for (std::size_t row = 0; row < list.rowCount(); ++row) {
        list.cells(row, cells);
        rows.push_back(cells);
    }
    return rows;
}

TEST(AgeingListTest, WhatEachClientOwesSplitByDaysPastDuePerCurrency) {
    Receivables fixture;
    ReminderStore(fixture.db()).record("ALFA srl", "2026-12-02 00:00:00", "contabil@alfa.ro");
    AgeingList list(fixture.db());
    list.load(LocalDate::today(fixture.clock));

    std::vector<std::string> headers;
    for (const ListColumn& column : list.columns()) headers.push_back(column.header);
    EXPECT_EQ(headers,
              (std::vector<std::string>{"Nr.crt", "Client", "Moneda", "Facturi", "Total de incasat",
                                        "Nescadent", "1-30 zile", "31-60 zile", "61-90 zile",
                                        "Peste 90 zile", "Ultimul memento"}));
    // A2 is 70 days past due, A3 not due; A5 162 days; A7 20 days and A8 ("BETA SRL", the same
    // client, named as its newest invoice names it) 40 days; A9 not due. Cancelled A6, paid A1
    // and A10 and reversal A4 owe nothing.
    using Row = std::vector<std::string>;
    EXPECT_EQ(
        shown(list),
        (std::vector<Row>{
            {"1", "Alfa SRL", "RON", "2", "550.00", "250.00", "0.00", "0.00", "300.00", "0.00",
             "02.12.2026"},
            {"2", "Alfa SRL", "EUR", "1", "100.00", "0.00", "0.00", "0.00", "0.00", "100.00",
             "02.12.2026"},
            {"3", "BETA SRL", "RON", "2", "357.00", "0.00", "119.00", "238.00", "0.00", "0.00", ""},
            {"4", "Gama SRL", "RON", "1", "50.00", "50.00", "0.00", "0.00", "0.00", "0.00", ""},
            Row(11),
            {"", "Total RON:", "RON", "", "957.00", "300.00", "119.00", "238.00", "300.00", "0.00",
             ""},
            {"", "Total EUR:", "EUR", "", "100.00", "0.00", "0.00", "0.00", "0.00", "100.00", ""},
        }));
    EXPECT_TRUE(list.rows()[0].overdue());
    EXPECT_FALSE(list.rows()[3].overdue());
}

// An invoice falls due at its due day's end: on that day it is not yet past due, the day after
// it is 1 day past; 30 days past is still the first bucket, 31 the second, and so on. Beta owes
// 119.00 due 20.11.2026 and 238.00 due 31.10.2026.
TEST(AgeingListTest, TheBucketsTurnOnTheDayAfterEachBound) {
    Receivables fixture;
    struct Moment {
        int year;
        int month;
        int day;
        std::array<int, 5> buckets;
    } const moments[] = {
        {2026, 11, 20, {119, 238, 0, 0, 0}}, {2026, 11, 21, {0, 357, 0, 0, 0}},
        {2026, 12, 20, {0, 119, 238, 0, 0}}, {2026, 12, 21, {0, 0, 357, 0, 0}},
        {2027, 1, 19, {0, 0, 119, 238, 0}},  {2027, 1, 20, {0, 0, 0, 357, 0}},
        {2027, 2, 18, {0, 0, 0, 119, 238}},  {2027, 2, 19, {0, 0, 0, 0, 357}},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(std::to_string(moment.day) + "." + std::to_string(moment.month));
        const FixedClock clock(moment.year, moment.month, moment.day, 12, 0, 0);
        AgeingList list(fixture.db());
        list.load(LocalDate::today(clock));
        const auto beta =
            std::find_if(list.rows().begin(), list.rows().end(),
                         [](const AgeingList::Row& row) { return row.ClientNume == "BETA SRL"; });
        ASSERT_NE(beta, list.rows().end());
        for (std::size_t b = 0; b < AgeingList::kBuckets; ++b) {
            EXPECT_EQ(beta->buckets[b], Amount(moment.buckets[b])) << b;
        }
    }
}

TEST(AgeingListTest, NoOpenInvoiceNoRows) {
    PrintCompany company;
    AgeingList list(company.db());
    FixedClock clock(2026, 12, 10, 9, 0, 0);
    list.load(LocalDate::today(clock));
    EXPECT_EQ(list.rowCount(), 0u);
    EXPECT_TRUE(list.totals().empty());
}

}  // namespace
}  // namespace quorint::test
