/*
 * Checks that LocalDate::today takes the calendar day from a fixed clock and that LocalDate::text
 * writes it as day.month.year with zero padding.
 */
#include <gtest/gtest.h>

#include "FixedClock.h"
#include "core/platform/LocalDate.h"

namespace quorint::test {
namespace {

using namespace std::chrono;

TEST(LocalDateTest, TodayOnTheWallAndItsText) {
    struct Case {
        int year, month, day, hour, minute;
        const char* text;
    };
    // Midnight and 23:59 must fall on the same day, and the cases also cross a year end and land
    // on 29 February of a leap year.
    const Case cases[] = {
        {2026, 12, 14, 0, 0, "14.12.2026"},
        {2026, 12, 14, 23, 59, "14.12.2026"},
        {2027, 1, 1, 0, 30, "01.01.2027"},
        {2028, 2, 29, 12, 0, "29.02.2028"},
    };
    for (const auto& c : cases) {
        const FixedClock clock(c.year, c.month, c.day, c.hour, c.minute, 0);
        const year_month_day today = LocalDate::today(clock);
        EXPECT_EQ(today, year_month_day(year{c.year}, month{static_cast<unsigned>(c.month)},
                                        day{static_cast<unsigned>(c.day)}));
        EXPECT_EQ(LocalDate::text(today), c.text);
    }
    // Days, months and years keep their leading zeros.
    EXPECT_EQ(LocalDate::text(year_month_day(year{999}, month{3}, day{5})), "05.03.0999");
}

}  // namespace
}  // namespace quorint::test
