#pragma once

#include <chrono>
#include <string>

namespace quorint {

class Clock;

// The calendar date on the computer's own time zone, as the user reads it off the wall.
class LocalDate {
  public:
    static std::chrono::year_month_day today(const Clock& clock);
    // dd.MM.yyyy, the form every date is shown in.
    static std::string text(std::chrono::year_month_day date);
    // yyyy-MM-dd, the form filters compare stored dates with.
    static std::string iso(std::chrono::year_month_day date);
    // The moment as ddmmyyhhmmss in local time, the stamp in the names of written files.
    static std::string stamp(const Clock& clock);
};

}  // namespace quorint
