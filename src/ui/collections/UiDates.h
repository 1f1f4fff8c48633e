#pragma once

#include <QDate>
#include <chrono>

namespace quorint {

// The date pickers' dates and the models' calendar dates.
class UiDates {
  public:
    static QDate toQDate(std::chrono::year_month_day date);
    static std::chrono::year_month_day fromQDate(const QDate& date);
};

}  // namespace quorint
