#pragma once

#include <chrono>

namespace quorint {

// The legal holidays of Romania, on which neither the National Bank nor the other banks work:
// 1, 2, 6, 7 and 24 January, Good Friday, Easter Sunday and Monday, 1 May, 1 June, Pentecost
// Sunday and Monday, 15 August, 30 November, 1 December, 25 and 26 December. Easter and
// Pentecost follow the Orthodox calendar.
class RomanianHolidays {
  public:
    static bool isHoliday(std::chrono::year_month_day day);
    // Orthodox Easter Sunday of `year` in the Gregorian calendar, for the years 1900 to 2099.
    static std::chrono::year_month_day orthodoxEaster(std::chrono::year year);
};

}  // namespace quorint
