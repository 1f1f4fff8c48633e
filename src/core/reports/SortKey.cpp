/*
 * Builds the byte-comparable sort keys that SortKey.h describes. Numbers go through Amount and are
 * padded to fixed widths, and a negative value gets "&" and the complement of its magnitude. Dates
 * are read from either the shown or the stored form and validated before they are written as
 * digits. Both paths return an empty string for anything they do not accept.
 */
#include "core/reports/SortKey.h"

#include <charconv>
#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>

#include "core/text/AmountText.h"

namespace quorint {

namespace {

// With the integer part padded to 30 digits and the decimals to 30, every number key has 61
// characters, so byte order follows the value: 5 and 12.5 are compared with their points at the
// same offset.
constexpr std::size_t kIntegerDigits = 30;
constexpr std::size_t kDecimals = 30;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Digits with at most one "." and at least one digit, after an optional sign.
bool isNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (isDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Returns nothing when the field runs past the text or is not all digits, since from_chars must
// consume exactly `length` characters.
std::optional<unsigned> digitsAt(std::string_view text, std::size_t from, std::size_t length) {
    if (from + length > text.size()) return std::nullopt;
    unsigned value = 0;
    const char* first = text.data() + from;
    const auto [end, error] = std::from_chars(first, first + length, value);
    if (error != std::errc() || end != first + length) return std::nullopt;
    return value;
}

void appendTwo(std::string& key, unsigned value) {
    key += static_cast<char>('0' + value / 10);
    key += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string SortKey::Complement_Cifre(std::string_view key) {
    std::string result(key);
    for (char& c : result) {
        if (isDigit(c)) {
            // For example the magnitudes 2 and 10, written "…02.0…" and "…10.0…", become "…97.9…"
            // and "…89.9…", so -10 now sorts before -2.
            c = static_cast<char>('9' - (c - '0'));
        } else if (c == '-') {
            c = ' ';
        }
    }
    return result;
}

std::string SortKey::number(const Amount& value) {
    const std::string digits = (value.isNegative() ? -value : value).toString();
    const std::size_t point = digits.find('.');
    const std::string_view whole = std::string_view(digits).substr(0, point);
    const std::string_view decimals = point == std::string::npos
                                          ? std::string_view()
                                          : std::string_view(digits).substr(point + 1);
    // The integer part is padded on the left, the decimals on the right.
    std::string key(kIntegerDigits - whole.size(), '0');
    key += whole;
    key += '.';
    key += decimals;
    key.append(kDecimals - decimals.size(), '0');
    // "&" is below '0' in byte order, so every negative key sorts before every positive one; the
    // empty key still sorts before both.
    return value.isNegative() ? "&" + Complement_Cifre(key) : key;
}

std::string SortKey::number(std::string_view cell) {
    const std::string_view text = trimmed(cell);
    // Texts such as "1,5", "1.2.3" or "-" fail this check and get the empty key without being
    // parsed.
    if (!isNumber(text)) return {};
    try {
        return number(Amount::parse(text));
    } catch (const std::out_of_range&) {
        return {};
    }
}

std::string SortKey::amount(std::string_view text) { return number(AmountText::read(text)); }

std::string SortKey::date(std::string_view cell) {
    const std::string_view text = trimmed(cell);
    std::optional<unsigned> year;
    std::optional<unsigned> month;
    std::optional<unsigned> day;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    // For example "05.03.2024" reads as day 5, month 3 and year 2024.
    if (text.size() == 10 && text[2] == '.' && text[5] == '.') {
        day = digitsAt(text, 0, 2);
        month = digitsAt(text, 3, 2);
        year = digitsAt(text, 6, 4);
    } else if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
        year = digitsAt(text, 0, 4);
        month = digitsAt(text, 5, 2);
        day = digitsAt(text, 8, 2);
        // A stored date is either exactly 10 characters or 19 characters with " HH:MM:SS"; any
        // other length gives the empty key.
        if (text.size() != 10) {
            if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
                return {};
            }
            const auto h = digitsAt(text, 11, 2);
            const auto m = digitsAt(text, 14, 2);
            const auto s = digitsAt(text, 17, 2);
            if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return {};
            hour = *h;
            minute = *m;
            second = *s;
        }
    }
    if (!year || !month || !day) return {};
    const std::chrono::year_month_day valid{std::chrono::year(static_cast<int>(*year)),
                                            std::chrono::month(*month), std::chrono::day(*day)};
    // ok() rejects impossible days such as 31.02, and a year of 0000 is rejected as well.
    if (!valid.ok() || *year == 0) return {};
    std::string key = std::to_string(*year);
    // The year came from four digits, so padding always gives four: for example "2024-03-05
    // 14:07:09" becomes "20240305140709", and a date alone ends in "000000".
    key.insert(0, 4 - key.size(), '0');
    for (const unsigned part : {*month, *day, hour, minute, second}) appendTwo(key, part);
    return key;
}

}  // namespace quorint
