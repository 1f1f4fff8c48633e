/*
 * Works out Romania's date and clock time from a UTC moment, and from them the day whose rates
 * should already be out. romania() adds two or three hours depending on summer time. today() and
 * timeOfDay() read that shifted moment. lastPublished() combines them with publishes() and
 * publishingDayBefore() to step back over weekends and holidays.
 */
#include "core/documents/currency/BnrCalendar.h"

#include "core/documents/currency/RomanianHolidays.h"

namespace quorint {

namespace {

using namespace std::chrono;

// The moment as Romania's clocks show it, counted as if it were UTC.
sys_seconds romania(system_clock::time_point now) {
    const sys_seconds utc = floor<seconds>(now);
    const year y = year_month_day{floor<days>(utc)}.year();
    // Both switches fall at 01:00 UTC, so the comparison is made on the unshifted UTC moment:
    // 00:59 UTC on the last Sunday of March still gets +2, and 01:00 gets +3.
    const sys_seconds summerFrom = sys_days{y / March / Sunday[last]} + hours{1};
    const sys_seconds summerTo = sys_days{y / October / Sunday[last]} + hours{1};
    return utc + (utc >= summerFrom && utc < summerTo ? hours{3} : hours{2});
}

}  // namespace

year_month_day BnrCalendar::today(system_clock::time_point now) {
    return year_month_day{floor<days>(romania(now))};
}

minutes BnrCalendar::timeOfDay(system_clock::time_point now) {
    const sys_seconds local = romania(now);
    // Subtracting the shifted moment's own midnight leaves the local time of day: 11:45 UTC in
    // summer becomes 14:45, which is 885 minutes.
    return floor<minutes>(local - floor<days>(local));
}

bool BnrCalendar::publishes(year_month_day day) {
    const weekday dayOfWeek{sys_days{day}};
    return dayOfWeek != Saturday && dayOfWeek != Sunday && !RomanianHolidays::isHoliday(day);
}

year_month_day BnrCalendar::publishingDayBefore(year_month_day day) {
    sys_days candidate = sys_days{day} - days{1};
    while (!publishes(year_month_day{candidate})) candidate -= days{1};
    return year_month_day{candidate};
}

year_month_day BnrCalendar::lastPublished(system_clock::time_point now) {
    const year_month_day date = today(now);
    // kPublishedBy is 810 minutes. A working Monday at 13:29 gives the working day before it
    // (Friday, unless that is a holiday); at 13:30 it gives Monday itself.
    if (publishes(date) && timeOfDay(now) >= kPublishedBy) return date;
    return publishingDayBefore(date);
}

}  // namespace quorint
