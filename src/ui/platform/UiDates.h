#pragma once

#include <QDate>
#include <chrono>
#include <string>

namespace quorint {

// The date pickers' dates and the models' dates: calendar dates, and the "YYYY-MM-DD" texts the
// report models take.
class UiDates {
  public:
    static QDate toQDate(std::chrono::year_month_day date);
    static std::chrono::year_month_day fromQDate(const QDate& date);
    // An invalid date for a text that is not one.
    static QDate fromIso(const std::string& text);
    static std::string iso(const QDate& date);
};

}  // namespace quorint
