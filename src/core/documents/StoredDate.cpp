/*
 * Converts between calendar dates and the stored text, writing the time part as midnight and
 * reading back only the leading date.
 */
#include "core/documents/StoredDate.h"

#include <stdexcept>

namespace quorint {

namespace {

// Pads one-digit values: 7 becomes "07", while 12 stays "12".
std::string twoDigits(unsigned value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

std::string StoredDate::text(std::chrono::year_month_day date) {
    return std::to_string(static_cast<int>(date.year())) + "-" +
           twoDigits(static_cast<unsigned>(date.month())) + "-" +
           twoDigits(static_cast<unsigned>(date.day())) + " 00:00:00";
}

std::optional<std::chrono::year_month_day> StoredDate::parse(const std::string& text) {
    // A slash in place of either dash is refused. Text after the tenth character, such as the
    // time, is ignored.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // std::stoi throws invalid_argument or out_of_range, both logic_errors, when a field holds no
    // number.
    try {
        const std::chrono::year_month_day date{
            std::chrono::year{std::stoi(text.substr(0, 4))},
            std::chrono::month{static_cast<unsigned>(std::stoi(text.substr(5, 2)))},
            std::chrono::day{static_cast<unsigned>(std::stoi(text.substr(8, 2)))}};
        // ok() refuses a month of 13, or day 31 in a thirty-day month.
        if (date.ok()) return date;
    } catch (const std::logic_error&) {
        // Not a date.
    }
    return std::nullopt;
}

}  // namespace quorint
