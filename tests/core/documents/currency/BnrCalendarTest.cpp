/*
 * Checks the Romanian calendar helpers that decide when the bank publishes its rates. The helpers
 * are the Orthodox Easter date, the list of legal holidays and the rule for the last publishing
 * day. Each test walks a table of dates through one of RomanianHolidays::orthodoxEaster,
 * RomanianHolidays::isHoliday, BnrCalendar::lastPublished or BnrCalendar::publishingDayBefore.
 * Moments are built in Bucharest wall-clock time with an explicit UTC offset, so one table can
 * cover both winter and summer time.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/documents/currency/BnrCalendar.h"
#include "core/documents/currency/RomanianHolidays.h"
#include "core/platform/LocalDate.h"

namespace quorint::test {
namespace {

using namespace std::chrono;

// A moment given as Romania's clocks show it, with the offset from UTC they keep that day.
system_clock::time_point inRomania(year_month_day date, minutes time, hours offset) {
    // Subtracting the offset turns local wall time into UTC: 14 December at 10:00 with a two-hour
    // offset becomes 08:00 UTC on the same day.
    return sys_days{date} + time - offset;
}

// Each entry is the expected Easter date, and its own year is the input, so the table needs only
// one column.
TEST(BnrCalendarTest, OrthodoxEaster) {
    const year_month_day cases[] = {
        2023y / April / 16, 2024y / May / 5, 2025y / April / 20,
        2026y / April / 12, 2027y / May / 2, 2028y / April / 16,
    };
    for (const year_month_day easter : cases) {
        EXPECT_EQ(RomanianHolidays::orthodoxEaster(easter.year()), easter)
            << LocalDate::text(easter);
    }
}

TEST(BnrCalendarTest, LegalHolidaysAndWorkingDays) {
    struct Case {
        year_month_day day;
        bool holiday;
    };
    // The moving holidays follow Easter: in 2026 Easter is 12 April, so Good Friday is 10 April,
    // Easter Monday is 13 April, and Pentecost falls 49 days later on 31 May with its Monday on 1
    // June. In 2027, Easter on 2 May gives Pentecost on 20 June. Christmas Eve and New Year's Eve
    // are working days.
    const Case cases[] = {
        {2026y / January / 1, true},    {2026y / January / 2, true},
        {2026y / January / 6, true},    {2026y / January / 7, true},
        {2026y / January / 8, false},   {2026y / January / 24, true},
        {2026y / April / 9, false},     {2026y / April / 10, true},  // Good Friday
        {2026y / April / 12, true},     {2026y / April / 13, true},
        {2026y / April / 14, false},    {2025y / April / 18, true},
        {2025y / April / 21, true},     {2026y / May / 1, true},
        {2026y / May / 31, true},       {2026y / June / 1, true},   // Pentecost, Children's day
        {2027y / June / 20, true},      {2027y / June / 21, true},  // Pentecost 2027
        {2026y / June / 2, false},      {2026y / August / 15, true},
        {2026y / November / 30, true},  {2026y / December / 1, true},
        {2026y / December / 24, false}, {2026y / December / 25, true},
        {2026y / December / 26, true},  {2026y / December / 31, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RomanianHolidays::isHoliday(c.day), c.holiday) << LocalDate::text(c.day);
    }
}

// Publication counts from 13:30 local time, with 13:30 itself already published. The summer and
// winter boundary cases prove that the offset is taken per date. At 13:45 summer time, 10:45 UTC
// would read as 12:45 under a winter offset and wrongly give 27 March. At 13:15 winter time, the
// same mistake in reverse would read as 14:15 and wrongly give 26 October.
TEST(BnrCalendarTest, TheLastPublishingDayIsTodayOnlyAfterPublication) {
    struct Case {
        const char* name;
        system_clock::time_point now;
        year_month_day published;
    };
    // On 14 April 2026 at 09:00 nothing is out yet, and the days before it are Easter Monday,
    // Easter, Saturday and Good Friday, so the answer falls back to 9 April.
    const Case cases[] = {
        {"Monday morning", inRomania(2026y / December / 14, 10h, 2h), 2026y / December / 11},
        {"Monday just before", inRomania(2026y / December / 14, 13h + 29min, 2h),
         2026y / December / 11},
        {"Monday after", inRomania(2026y / December / 14, 13h + 30min, 2h), 2026y / December / 14},
        {"Saturday", inRomania(2026y / December / 12, 15h, 2h), 2026y / December / 11},
        {"Sunday", inRomania(2026y / December / 13, 23h, 2h), 2026y / December / 11},
        // Past midnight in Bucharest while it is still Monday in UTC.
        {"Tuesday after midnight", inRomania(2026y / December / 15, 1h, 2h), 2026y / December / 14},
        // 30 November and 1 December are both holidays.
        {"1 December", inRomania(2026y / December / 1, 16h, 2h), 2026y / November / 27},
        {"2 December morning", inRomania(2026y / December / 2, 9h, 2h), 2026y / November / 27},
        {"after Easter", inRomania(2026y / April / 14, 9h, 3h), 2026y / April / 9},
        {"after the January holidays", inRomania(2026y / January / 8, 11h, 2h),
         2026y / January / 5},
        // Summer time starts on 29 March 2026 and ends on 25 October 2026.
        {"first summer Monday", inRomania(2026y / March / 30, 13h + 45min, 3h), 2026y / March / 30},
        {"first summer Monday, before", inRomania(2026y / March / 30, 13h + 15min, 3h),
         2026y / March / 27},
        {"first winter Monday", inRomania(2026y / October / 26, 13h + 15min, 2h),
         2026y / October / 23},
        {"first winter Monday, after", inRomania(2026y / October / 26, 13h + 45min, 2h),
         2026y / October / 26},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BnrCalendar::lastPublished(c.now), c.published) << c.name;
    }
}

// The previous publishing day skips weekends and holidays, even across a year boundary. From
// Monday 28 December it skips Sunday, Saturday and Christmas and its second day to reach the 24th.
// From Monday 5 January it skips the weekend and 1 and 2 January to reach 31 December 2025.
TEST(BnrCalendarTest, ThePublishingDayBefore) {
    struct Case {
        year_month_day day;
        year_month_day before;
    };
    const Case cases[] = {
        {2026y / December / 15, 2026y / December / 14},
        {2026y / December / 14, 2026y / December / 11},
        {2026y / December / 28, 2026y / December / 24},
        {2026y / June / 2, 2026y / May / 29},
        {2026y / January / 5, 2025y / December / 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BnrCalendar::publishingDayBefore(c.day), c.before) << LocalDate::text(c.day);
    }
}

}  // namespace
}  // namespace quorint::test
