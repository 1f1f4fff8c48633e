/*
 * Converts amounts to and from the texts stored in rows and shown in boxes. format rounds to 15
 * significant digits, then to the decimals a pattern asks for, and pads with zeros. read takes the
 * leading number of any text and yields zero when there is none. reformat keeps a stored text that
 * already has exactly the form format writes, and otherwise reads and formats it again; plain
 * writes the 15-digit value without padding.
 */
#include "core/text/AmountText.h"

#include <stdexcept>

namespace quorint {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kMaxDecimals = 6;

// Counts every '0' after the first point, at most 6: "0.00" gives 2, and a pattern without a point
// gives 0.
int decimalsOf(std::string_view pattern) {
    const auto point = pattern.find('.');
    if (point == std::string_view::npos) return 0;
    int zeros = 0;
    for (char ch : pattern.substr(point + 1)) {
        if (ch == '0') ++zeros;
    }
    return zeros < kMaxDecimals ? zeros : kMaxDecimals;
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Whether format() would write `text` as it is: an optional "-", digits without a leading zero
// (a lone "0" aside), ".", exactly `decimals` digits, at most kSignificantDigits digits in
// all, and no negative zero.
bool writtenAsFormatted(std::string_view text, int decimals) {
    // Without decimals the text always goes through format, since the checks below require a
    // point.
    if (decimals == 0) return false;
    std::size_t at = 0;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) ++at;
    const std::size_t integerStart = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    const std::size_t integerDigits = at - integerStart;
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0')) return false;
    if (at >= text.size() || text[at] != '.') return false;
    const std::size_t decimalStart = ++at;
    while (at < text.size() && isDigit(text[at])) ++at;
    if (at != text.size() || at - decimalStart != static_cast<std::size_t>(decimals)) return false;
    if (integerDigits + static_cast<std::size_t>(decimals) >
        static_cast<std::size_t>(kSignificantDigits)) {
        return false;
    }
    // A negative value needs a nonzero digit: "-0.00" goes through format, which writes it as
    // "0.00".
    return !negative || text.find_first_not_of("0.", integerStart) != std::string_view::npos;
}

}  // namespace

std::string AmountText::reformat(std::string_view stored, std::string_view pattern) {
    // With the pattern "0.00", "12.50" is returned as it is, while "12.5" is read and written as
    // "12.50".
    if (writtenAsFormatted(stored, decimalsOf(pattern))) return std::string(stored);
    return format(read(stored), pattern);
}

Amount AmountText::rounded(const Amount& value, std::string_view pattern) {
    return value.roundedToSignificantDigits(kSignificantDigits).rounded(decimalsOf(pattern));
}

std::string AmountText::format(const Amount& value, std::string_view pattern) {
    const int decimals = decimalsOf(pattern);
    std::string out = rounded(value, pattern).toString();
    if (decimals > 0) {
        auto point = out.find('.');
        if (point == std::string::npos) {
            point = out.size();
            out += '.';
        }
        // After rounding, the value has at most `decimals` decimals, so the count is never
        // negative: "3" becomes "3." and then "3.00".
        out.append(point + 1 + static_cast<std::size_t>(decimals) - out.size(), '0');
    }
    return out;
}

std::string AmountText::fmt2(const Amount& value) { return format(value, "0.00"); }

Amount AmountText::read(std::string_view text) {
    std::string number;
    bool pointSeen = false;
    bool digitSeen = false;
    for (char ch : text) {
        // Blanks are skipped anywhere, and the first other character ends the number: "1 234"
        // reads as 1234, "12,5" as 12 and "1-2" as 1.
        if (ch == ' ' || ch == '\t') continue;
        if (ch >= '0' && ch <= '9') {
            number += ch;
            digitSeen = true;
        } else if (ch == '.' && !pointSeen) {
            number += ch;
            pointSeen = true;
        } else if ((ch == '-' || ch == '+') && number.empty()) {
            number += ch;
        } else {
            break;
        }
    }
    // A text with no digit, such as "", "-" or "abc", reads as zero, and so does a number beyond
    // the range.
    if (!digitSeen) return Amount();
    try {
        return Amount::parse(number);
    } catch (const std::out_of_range&) {
        return Amount();
    }
}

std::string AmountText::plain(const Amount& value) {
    return value.roundedToSignificantDigits(kSignificantDigits).toString();
}

}  // namespace quorint
