#include "core/text/AmountText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace quorint {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kMaxDecimals = 6;

// |value| = d1.d2...d15 x 10^exponent, the digits as to_chars rounds them.
struct SignificantDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

SignificantDigits significantDigits(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));

    SignificantDigits out;
    if (text.front() == '-') {
        out.negative = true;
        text.remove_prefix(1);
    }
    const auto e = text.find('e');
    for (char ch : text.substr(0, e)) {
        if (ch != '.') out.digits += ch;
    }
    std::string_view exponent = text.substr(e + 1);
    const bool negativeExponent = exponent.front() == '-';
    exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), out.exponent);
    if (negativeExponent) out.exponent = -out.exponent;
    return out;
}

int decimalsOf(std::string_view pattern) {
    const auto point = pattern.find('.');
    if (point == std::string_view::npos) return 0;
    int zeros = 0;
    for (char ch : pattern.substr(point + 1)) {
        if (ch == '0') ++zeros;
    }
    return zeros < kMaxDecimals ? zeros : kMaxDecimals;
}

void addOneUnit(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

bool isZero(const std::string& digits) {
    return digits.find_first_not_of('0') == std::string::npos;
}

}  // namespace

std::string AmountText::format(double value, std::string_view pattern) {
    if (!std::isfinite(value)) value = 0;
    const int decimals = decimalsOf(pattern);
    const SignificantDigits number = significantDigits(value);

    // units = |value| x 10^decimals rounded half away from zero, taken from the decimal digits.
    const int shift = number.exponent - (kSignificantDigits - 1) + decimals;
    std::string units;
    if (shift >= 0) {
        units = number.digits + std::string(static_cast<std::size_t>(shift), '0');
    } else if (const int kept = kSignificantDigits + shift; kept >= 0) {
        units = number.digits.substr(0, static_cast<std::size_t>(kept));
        if (units.empty()) units = "0";
        if (number.digits[static_cast<std::size_t>(kept)] >= '5') addOneUnit(units);
    } else {
        units = "0";
    }

    const auto firstNonZero = units.find_first_not_of('0');
    units.erase(0, firstNonZero == std::string::npos ? units.size() : firstNonZero);
    const auto width = static_cast<std::size_t>(decimals) + 1;
    if (units.size() < width) units.insert(0, width - units.size(), '0');

    std::string out;
    if (number.negative && !isZero(units)) out += '-';
    out.append(units, 0, units.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0) {
        out += '.';
        out.append(units, units.size() - static_cast<std::size_t>(decimals));
    }
    return out;
}

std::string AmountText::fmt2(double value) { return format(value, "0.00"); }

double AmountText::read(std::string_view text) {
    std::string number = "0";
    bool negative = false;
    bool signSeen = false;
    bool pointSeen = false;
    bool digitSeen = false;
    for (char ch : text) {
        if (ch == ' ' || ch == '\t') continue;
        if (ch >= '0' && ch <= '9') {
            number += ch;
            digitSeen = true;
        } else if (ch == '.' && !pointSeen) {
            number += ch;
            pointSeen = true;
        } else if ((ch == '-' || ch == '+') && !signSeen && !digitSeen && !pointSeen) {
            negative = ch == '-';
            signSeen = true;
        } else {
            break;
        }
    }
    if (!digitSeen) return 0;

    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::fixed);
    if (result.ec != std::errc()) return 0;
    return negative && value != 0 ? -value : value;
}

std::string AmountText::plain(double value) {
    if (!std::isfinite(value) || value == 0) return "0";
    SignificantDigits number = significantDigits(value);
    number.digits.erase(number.digits.find_last_not_of('0') + 1);

    const int beforePoint = number.exponent + 1;
    const auto length = static_cast<int>(number.digits.size());
    std::string out = number.negative ? "-" : "";
    if (beforePoint <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-beforePoint), '0');
        out += number.digits;
    } else if (beforePoint >= length) {
        out += number.digits;
        out.append(static_cast<std::size_t>(beforePoint - length), '0');
    } else {
        out.append(number.digits, 0, static_cast<std::size_t>(beforePoint));
        out += '.';
        out.append(number.digits, static_cast<std::size_t>(beforePoint));
    }
    return out;
}

}  // namespace quorint
