#include "core/reports/AmountSum.h"

#include "core/text/AmountText.h"

namespace quorint {

namespace {

constexpr int kDecimals = 18;
constexpr int kWholeDigits = 18;

template <typename Units>
constexpr Units powerOfTen(int exponent) {
    Units value = 1;
    for (int i = 0; i < exponent; ++i) value *= 10;
    return value;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::unique_ptr<TextAggregate> AmountSum::start() { return std::make_unique<AmountSum>(); }

void AmountSum::add(std::string_view text) {
    if (!addPlain(text)) sum_ += AmountText::read(text);
}

std::string AmountSum::result() const { return sum().toString(); }

Amount AmountSum::sum() const { return sum_ + amountOf(units_); }

bool AmountSum::addPlain(std::string_view text) {
    if (text.empty()) return true;
    std::size_t at = 0;
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') ++at;
    Units whole = 0;
    int wholeDigits = 0;
    for (; at < text.size() && isDigit(text[at]); ++at, ++wholeDigits) {
        if (wholeDigits == kWholeDigits) return false;
        whole = whole * 10 + (text[at] - '0');
    }
    Units fraction = 0;
    int decimals = 0;
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && isDigit(text[at]); ++at, ++decimals) {
            if (decimals == kDecimals) return false;
            fraction = fraction * 10 + (text[at] - '0');
        }
    }
    if (at != text.size() || wholeDigits + decimals == 0) return false;
    const Units value =
        whole * powerOfTen<Units>(kDecimals) + fraction * powerOfTen<Units>(kDecimals - decimals);
    units_ += negative ? -value : value;
    // Each plain amount is below 10^36 units, so the pending sum stays far from 2^127.
    constexpr Units kCarryAt = powerOfTen<Units>(37);
    if (units_ > kCarryAt || units_ < -kCarryAt) {
        sum_ += amountOf(units_);
        units_ = 0;
    }
    return true;
}

Amount AmountSum::amountOf(Units units) {
    constexpr Units kScale = powerOfTen<Units>(kDecimals);
    const bool negative = units < 0;
    const Units magnitude = negative ? -units : units;
    Units whole = magnitude / kScale;
    Units fraction = magnitude % kScale;
    std::string decimals(kDecimals, '0');
    for (auto digit = decimals.rbegin(); digit != decimals.rend(); ++digit, fraction /= 10) {
        *digit = static_cast<char>('0' + static_cast<int>(fraction % 10));
    }
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole > 0);
    return Amount::parse((negative ? "-" : "") + text + "." + decimals);
}

}  // namespace quorint
