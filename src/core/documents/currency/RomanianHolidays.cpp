/*
 * Decides whether a date is a Romanian legal holiday, by a fixed month/day table and by offsets
 * from that year's Orthodox Easter.
 */
#include "core/documents/currency/RomanianHolidays.h"

#include <algorithm>
#include <array>

namespace quorint {

namespace {

using namespace std::chrono;

// These are matched by month and day only, so they hold in every year.
constexpr std::array<month_day, 12> kFixed = {
    January / 1, January / 2, January / 6,   January / 7,  January / 24,  May / 1,
    June / 1,    August / 15, November / 30, December / 1, December / 25, December / 26,
};

}  // namespace

year_month_day RomanianHolidays::orthodoxEaster(year y) {
    // Meeus's rule for the Julian calendar, then the 13 days by which the Gregorian calendar
    // runs ahead from 1900 to 2099.
    const int number = static_cast<int>(y);
    const int a = number % 4;
    const int b = number % 7;
    const int c = number % 19;
    const int d = (19 * c + 15) % 30;
    const int e = (2 * a + 4 * b - d + 34) % 7;
    // For 2024: a=0, b=1, c=10, d=25 and e=6, so d+e+114=145 gives Julian month 4, day 22, and
    // adding 13 days gives 5 May.
    const int julianMonth = (d + e + 114) / 31;
    const int julianDay = (d + e + 114) % 31 + 1;
    const sys_days julian = sys_days{y / month{static_cast<unsigned>(julianMonth)} /
                                     day{static_cast<unsigned>(julianDay)}};
    return year_month_day{julian + days{13}};
}

bool RomanianHolidays::isHoliday(year_month_day date) {
    const month_day fixed = date.month() / date.day();
    if (std::find(kFixed.begin(), kFixed.end(), fixed) != kFixed.end()) return true;
    const sys_days easter{orthodoxEaster(date.year())};
    const sys_days today{date};
    // The offsets from Easter Sunday are Good Friday (-2), Easter Sunday and Monday, and Pentecost
    // Sunday (49) and Monday (50).
    for (const int offset : {-2, 0, 1, 49, 50}) {
        if (today == easter + days{offset}) return true;
    }
    return false;
}

}  // namespace quorint
