/*
 * Checks how RecurringSchedule turns a day of the month, an interval in months, a start and an
 * optional end into occurrence dates, through its due, next and coveringMonthOf queries. The first
 * test runs a table of cases through due with no mark. The second replays scattered runs, passing
 * each issued date back as the mark so that nothing is issued twice. The third maps days to the
 * occurrence that covers their month.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/recurring/RecurringSchedule.h"
#include "core/platform/LocalDate.h"

namespace quorint::test {
namespace {

using std::chrono::year_month_day;

// Builds a calendar date from plain numbers so the case tables stay short.
year_month_day date(int year, unsigned month, unsigned day) {
    return year_month_day{std::chrono::year{year}, std::chrono::month{month},
                          std::chrono::day{day}};
}

// Turns dates into ISO text, so a mismatch prints readable dates such as "2024-02-29".
std::vector<std::string> texts(const std::vector<year_month_day>& dates) {
    std::vector<std::string> result;
    for (const auto& one : dates) result.push_back(LocalDate::iso(one));
    return result;
}

// A day past the month's length falls on its last day: the 31st gives 29 February in 2024 and 30
// April.
TEST(RecurringScheduleTest, OccurrencesFallOnTheDayOrTheMonthsLastDay) {
    struct Case {
        const char* what;
        int day;
        int interval;
        year_month_day start;
        std::optional<year_month_day> end;
        year_month_day today;
        std::vector<std::string> expected;
    };
    // Quarterly case: the start 20 November is past the 15th, so the first date is 15 December,
    // and each later one is three months on.
    const Case cases[] = {
        {"monthly on the 31st",
         31,
         1,
         date(2024, 1, 1),
         std::nullopt,
         date(2024, 5, 1),
         {"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30"}},
        {"a start after the day begins next month",
         5,
         1,
         date(2025, 1, 6),
         std::nullopt,
         date(2025, 3, 5),
         {"2025-02-05", "2025-03-05"}},
        {"a start on the day counts",
         6,
         1,
         date(2025, 1, 6),
         std::nullopt,
         date(2025, 1, 6),
         {"2025-01-06"}},
        {"quarterly across a year",
         15,
         3,
         date(2024, 11, 20),
         std::nullopt,
         date(2025, 12, 31),
         {"2024-12-15", "2025-03-15", "2025-06-15", "2025-09-15", "2025-12-15"}},
        {"the end bounds them",
         28,
         1,
         date(2025, 1, 1),
         date(2025, 3, 27),
         date(2025, 12, 31),
         {"2025-01-28", "2025-02-28"}},
        {"an end on the day counts",
         28,
         1,
         date(2025, 1, 1),
         date(2025, 2, 28),
         date(2025, 12, 31),
         {"2025-01-28", "2025-02-28"}},
        {"nothing yet", 10, 1, date(2025, 3, 11), std::nullopt, date(2025, 4, 9), {}},
        {"yearly on the 29th of February",
         29,
         12,
         date(2024, 2, 1),
         std::nullopt,
         date(2028, 3, 1),
         {"2024-02-29", "2025-02-28", "2026-02-28", "2027-02-28", "2028-02-29"}},
    };
    for (const Case& c : cases) {
        // With no mark, due lists every occurrence from the start through today, stopping at the
        // end date, which counts.
        const RecurringSchedule schedule(c.day, c.interval, c.start, c.end);
        EXPECT_EQ(texts(schedule.due(std::nullopt, c.today)), c.expected) << c.what;
    }
}

// Every two months on the 31st from 10 January 2024: 31 Jan, 31 Mar, 31 May, 31 Jul, then 30 Sep
// and 30 Nov, until 30 Nov 2025. The next one, 31 Jan 2026, is past the end.
TEST(RecurringScheduleTest, WhatWasIssuedIsNeverDueAgain) {
    const RecurringSchedule schedule(31, 2, date(2024, 1, 10), date(2025, 12, 31));
    // Runs on scattered days issue every occurrence once, whatever was missed between them.
    std::vector<std::string> issued;
    // The last date issued so far; empty until the first one.
    std::optional<year_month_day> upTo;
    // The 30 January run finds nothing yet. The first 1 June run catches up 31 Mar and 31 May. The
    // repeated 1 June run gets nothing. The 2027 run gets only 30 Nov 2025, because of the end.
    for (const auto today :
         {date(2024, 1, 30), date(2024, 1, 31), date(2024, 6, 1), date(2024, 6, 1),
          date(2024, 7, 31), date(2025, 9, 30), date(2027, 1, 1)}) {
        for (const auto one : schedule.due(upTo, today)) {
            issued.push_back(LocalDate::iso(one));
            upTo = one;
        }
    }
    EXPECT_EQ(issued,
              (std::vector<std::string>{"2024-01-31", "2024-03-31", "2024-05-31", "2024-07-31",
                                        "2024-09-30", "2024-11-30", "2025-01-31", "2025-03-31",
                                        "2025-05-31", "2025-07-31", "2025-09-30", "2025-11-30"}));
    // Past the last date before the end, nothing follows.
    EXPECT_EQ(schedule.next(upTo), std::nullopt);
    EXPECT_EQ(schedule.next(std::nullopt), date(2024, 1, 31));
    // A mark between occurrences, as a template started later than its first one has.
    EXPECT_EQ(schedule.next(date(2024, 4, 15)), date(2024, 5, 31));
}

// An occurrence covers a whole month even before its own day comes round: 5 May maps to 20 May. 30
// April maps back to 20 February, and a day before the first occurrence maps to nothing.
TEST(RecurringScheduleTest, TheMonthOfADayIsCoveredByItsOccurrenceOrTheLastBefore) {
    // Every three months on the 20th from February: 20 Feb, 20 May, 20 Aug…
    const RecurringSchedule quarterly(20, 3, date(2025, 2, 1), std::nullopt);
    EXPECT_EQ(quarterly.coveringMonthOf(date(2025, 1, 31)), std::nullopt);
    EXPECT_EQ(quarterly.coveringMonthOf(date(2025, 2, 1)), date(2025, 2, 20));
    EXPECT_EQ(quarterly.coveringMonthOf(date(2025, 4, 30)), date(2025, 2, 20));
    EXPECT_EQ(quarterly.coveringMonthOf(date(2025, 5, 5)), date(2025, 5, 20));
    // Started past its day, the first occurrence is the next month's.
    const RecurringSchedule monthly(5, 1, date(2025, 3, 6), std::nullopt);
    EXPECT_EQ(monthly.coveringMonthOf(date(2025, 3, 31)), std::nullopt);
    EXPECT_EQ(monthly.coveringMonthOf(date(2026, 2, 1)), date(2026, 2, 5));
}

}  // namespace
}  // namespace quorint::test
