/*
 * Sums amount texts along two paths: a plain text becomes a 128-bit count of 10^-18 units in
 * units_, and any other text goes through AmountText::read into the Amount sum_. The pending count
 * is moved into sum_ when it grows large, and sum() joins the two through amountOf, which writes
 * the count as decimal text for Amount::parse.
 */
#include "core/reports/AmountSum.h"

#include <array>
#include <cstdint>

#include "core/text/AmountText.h"

namespace quorint {

namespace {

constexpr std::size_t kDecimals = 18;
constexpr std::size_t kWholeDigits = 18;

template <typename Units>
constexpr Units powerOfTen(std::size_t exponent) {
    Units value = 1;
    for (std::size_t i = 0; i < exponent; ++i) value *= 10;
    return value;
}

// 10^0 to 10^18, each within 64 bits.
constexpr std::array<std::uint64_t, kDecimals + 1> kPowersOfTen = [] {
    std::array<std::uint64_t, kDecimals + 1> powers{};
    for (std::size_t i = 0; i < powers.size(); ++i) powers[i] = powerOfTen<std::uint64_t>(i);
    return powers;
}();

// ASCII digits only, whatever the locale.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
std::uint64_t digitOf(char c) { return static_cast<std::uint64_t>(c - '0'); }

}  // namespace

std::unique_ptr<TextAggregate> AmountSum::start() { return std::make_unique<AmountSum>(); }

void AmountSum::add(std::string_view text) {
    if (!addPlain(text)) sum_ += AmountText::read(text);
}

std::string AmountSum::result() const { return sum().toString(); }

Amount AmountSum::sum() const { return sum_ + amountOf(units_); }

bool AmountSum::addPlain(std::string_view text) {
    // An empty cell counts 0 and is taken here, so it never reaches AmountText::read.
    if (text.empty()) return true;
    std::size_t at = 0;
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') ++at;
    // At most 18 digits on each side of the point fit a 64-bit count, so the digits are
    // gathered without 128-bit arithmetic.
    std::uint64_t whole = 0;
    const std::size_t wholeStart = at;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        // A 19th whole digit sends the text to AmountText::read.
        if (at - wholeStart == kWholeDigits) return false;
        whole = whole * 10 + digitOf(text[at]);
    }
    const std::size_t wholeDigits = at - wholeStart;
    std::uint64_t fraction = 0;
    std::size_t decimals = 0;
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && isDigit(text[at]); ++at, ++decimals) {
            if (decimals == kDecimals) return false;
            fraction = fraction * 10 + digitOf(text[at]);
        }
    }
    // Trailing text, or no digits at all as in "-" or ".", is refused; "5." and ".5" are accepted.
    if (at != text.size() || wholeDigits + decimals == 0) return false;
    constexpr Units kScale = powerOfTen<Units>(kDecimals);
    // "12.5" gives whole 12, fraction 5 and one decimal: 12·10^18 + 5·10^17 units.
    const Units value = static_cast<Units>(whole) * kScale +
                        static_cast<Units>(fraction * kPowersOfTen[kDecimals - decimals]);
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
    // -1.5·10^18 units give whole 1 and fraction 5·10^17, written as "-1.500000000000000000"; the
    // do-while writes "0" for a zero whole part.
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
