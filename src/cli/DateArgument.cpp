/*
 * Reads the dates a script gives, in two ways. iso accepts only the exact shape YYYY-MM-DD, reads
 * each part with from_chars and keeps the result only if it is a real calendar day. isoDay leaves
 * the accepted formats to SortKey::date and puts dashes into the first eight characters of its
 * key.
 */
#include "cli/DateArgument.h"

#include <charconv>

#include "core/reports/SortKey.h"

namespace quorint {

std::optional<std::chrono::year_month_day> DateArgument::iso(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto number = [text](std::size_t from, std::size_t length) -> std::optional<unsigned> {
        unsigned value = 0;
        const char* first = text.data() + from;
        const auto [end, error] = std::from_chars(first, first + length, value);
        // A part must be all digits and fill its whole width, so "2024-1a-05" stops from_chars at
        // the letter and is refused.
        if (error != std::errc() || end != first + length) return std::nullopt;
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)),
                                           std::chrono::month(*month), std::chrono::day(*day)};
    // ok() refuses days the calendar lacks, so "2023-02-29" gives nullopt rather than a
    // neighbouring day.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string DateArgument::isoDay(const std::string& text) {
    const std::string key = SortKey::date(text);
    if (key.empty()) return key;
    return key.substr(0, 4) + "-" + key.substr(4, 2) + "-" + key.substr(6, 2);
}

}  // namespace quorint
