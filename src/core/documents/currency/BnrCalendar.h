#pragma once

#include <chrono>

namespace quorint {

// When the National Bank's reference rates come out: every working day around 13:00, Romania
// time; weekends and legal holidays have none, so the rate of the last working day stays the
// current one until the next is published. Romania keeps Eastern European time, summer time
// from the last Sunday of March to the last Sunday of October (01:00 UTC both), whatever
// time zone the computer is set to.
class BnrCalendar {
  public:
    // The day's rates are taken as out from this time, Romania time: half an hour after the
    // bank's usual time, so that a publication a few minutes late is not called missing.
    static constexpr std::chrono::minutes kPublishedBy{13 * 60 + 30};

    // The date in Romania at `now`.
    static std::chrono::year_month_day today(std::chrono::system_clock::time_point now);
    // The minutes since midnight in Romania at `now`.
    static std::chrono::minutes timeOfDay(std::chrono::system_clock::time_point now);
    // A working day: neither Saturday, Sunday nor a legal holiday.
    static bool publishes(std::chrono::year_month_day day);
    // The last working day before `day`.
    static std::chrono::year_month_day publishingDayBefore(std::chrono::year_month_day day);
    // The day of the newest rates that ought to be out at `now`.
    static std::chrono::year_month_day lastPublished(std::chrono::system_clock::time_point now);
};

}  // namespace quorint
