/*
 * Turns a Clock's moment into the local calendar date and formats dates for display, for filters
 * and for file names. today and stamp convert through localtime_r, so the machine's time zone
 * decides the day. text and iso only format a date they are given.
 */
#include "core/platform/LocalDate.h"

#include <cstdio>
#include <ctime>

#include "core/platform/Clock.h"

namespace quorint {

std::chrono::year_month_day LocalDate::today(const Clock& clock) {
    const std::time_t now = std::chrono::system_clock::to_time_t(clock.now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 2026 stored as 126 with month 2 gives
    // 2026-03.
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::string LocalDate::text(std::chrono::year_month_day date) {
    char out[32];
    // 5 March 2026 gives "05.03.2026"; iso gives "2026-03-05".
    std::snprintf(out, sizeof out, "%02u.%02u.%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return out;
}

std::string LocalDate::iso(std::chrono::year_month_day date) {
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return out;
}

std::string LocalDate::stamp(const Clock& clock) {
    const std::time_t now = std::chrono::system_clock::to_time_t(clock.now());
    std::tm local{};
    localtime_r(&now, &local);
    char out[16];
    // Two-digit year. 13:05:09 on 5 March 2026 gives "050326130509", 12 characters, which fit in
    // 16 with the terminator.
    std::strftime(out, sizeof out, "%d%m%y%H%M%S", &local);
    return out;
}

}  // namespace quorint
