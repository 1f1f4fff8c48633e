/*
 * Reads and writes dates in the stored "YYYY-MM-DD HH:MM:SS" form. parse checks digits and dashes
 * at fixed positions and ignores everything after the day, and text always writes a midnight time.
 */
#include "core/text/StoredDate.h"

#include <charconv>
#include <cstdio>

namespace quorint {

namespace {

// Reads the digits in [from, from + length) as a number. It gives nullopt when the range runs past
// the end or holds a non-digit, so "2024-1-05" fails at the month ("1-").
std::optional<int> digitsAt(std::string_view text, std::size_t from, std::size_t length) {
    if (from + length > text.size()) return std::nullopt;
    int value = 0;
    const char* first = text.data() + from;
    const auto [end, error] = std::from_chars(first, first + length, value);
    if (error != std::errc() || end != first + length) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::chrono::year_month_day> StoredDate::parse(std::string_view text) {
    const auto year = digitsAt(text, 0, 4);
    const auto month = digitsAt(text, 5, 2);
    const auto day = digitsAt(text, 8, 2);
    // The digit checks run first. Once the day's check has passed, the text is at least 10 bytes
    // long, so text[4] and text[7] exist.
    if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // ok() rejects a day the month lacks, such as 2023-02-29.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string StoredDate::text(std::chrono::year_month_day date) {
    // 24 bytes hold the 19 characters of a four-digit year plus the terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u 00:00:00", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace quorint
