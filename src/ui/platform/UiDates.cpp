/*
 * Converts dates between std::chrono, QDate and "yyyy-MM-dd" text, field by field.
 */
#include "ui/platform/UiDates.h"

namespace quorint {

namespace {

const QString kIso = QStringLiteral("yyyy-MM-dd");

}  // namespace

QDate UiDates::toQDate(std::chrono::year_month_day date) {
    // A day that does not exist in the calendar gives an invalid QDate.
    return QDate(static_cast<int>(date.year()),
                 static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())));
}

std::chrono::year_month_day UiDates::fromQDate(const QDate& date) {
    return std::chrono::year_month_day{std::chrono::year{date.year()},
                                       std::chrono::month{static_cast<unsigned>(date.month())},
                                       std::chrono::day{static_cast<unsigned>(date.day())}};
}

QDate UiDates::fromIso(const std::string& text) {
    // Text in any other form, or naming a day that does not exist, gives an invalid date.
    return QDate::fromString(QString::fromStdString(text), kIso);
}

// An invalid date gives an empty text.
std::string UiDates::iso(const QDate& date) { return date.toString(kIso).toStdString(); }

}  // namespace quorint
