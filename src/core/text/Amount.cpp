/*
 * Implements Amount as a signed 128-bit count of 10^-18, working on magnitude and sign separately
 * so that every rounding is half away from zero and the same for both signs. multiply forms the
 * product of two magnitudes exactly in 256 bits, and divideRounded scales it back, rounds it and
 * checks the range. Rounding to decimals and rounding to significant digits both go through
 * roundToPowerOfTen. Results beyond the range throw std::overflow_error, except in parse, which
 * throws std::out_of_range.
 */
#include "core/text/Amount.h"

#include <charconv>
#include <cstdint>
#include <ostream>
#include <stdexcept>

namespace quorint {

namespace {

__extension__ typedef __int128 Signed;
__extension__ typedef unsigned __int128 Magnitude;

constexpr int kDecimals = 18;
// This is 10^18, which still fits an unsigned 64-bit word (below about 1.8 x 10^19).
constexpr std::uint64_t kUnitsPerWhole = 1'000'000'000'000'000'000;
// The range is kept symmetric: the most negative 128-bit value is left out.
constexpr Magnitude kMaxMagnitude = (Magnitude{1} << 127) - 1;
// 10^38 is the largest power of ten below 2^128.
constexpr int kMaxPowerOfTen = 38;

constexpr Magnitude powerOfTen(int exponent) {
    Magnitude power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

std::uint64_t lowHalf(Magnitude value) { return static_cast<std::uint64_t>(value); }
std::uint64_t highHalf(Magnitude value) { return static_cast<std::uint64_t>(value >> 64); }

// A product of two magnitudes needs 256 bits before it is scaled back.
struct Wide {
    Magnitude high = 0;
    Magnitude low = 0;
};

// Schoolbook product of the 64-bit halves: each of the four partial products fits 128 bits, and
// their halves are added into place with carries.
Wide multiply(Magnitude a, Magnitude b) {
    const Magnitude lowLow = Magnitude{lowHalf(a)} * lowHalf(b);
    const Magnitude lowHigh = Magnitude{lowHalf(a)} * highHalf(b);
    const Magnitude highLow = Magnitude{highHalf(a)} * lowHalf(b);
    const Magnitude highHigh = Magnitude{highHalf(a)} * highHalf(b);
    // Each of the three terms is below 2^64, so the sum fits 128 bits; its high half is the carry
    // into the upper word.
    const Magnitude middle = Magnitude{highHalf(lowLow)} + lowHalf(lowHigh) + lowHalf(highLow);
    return {highHigh + highHalf(lowHigh) + highHalf(highLow) + highHalf(middle),
            (middle << 64) | lowHalf(lowLow)};
}

[[noreturn]] void beyondRange() { throw std::overflow_error("amount beyond range"); }

// `dividend` / `divisor` rounded half away from zero. The quotient must fit 128 bits.
Magnitude divideRounded(Wide dividend, Magnitude divisor) {
    // When the upper 128 bits are not below the divisor, the quotient would need more than 128
    // bits.
    if (dividend.high >= divisor) beyondRange();
    Magnitude quotient = 0;
    Magnitude remainder = dividend.high;
    if (highHalf(divisor) == 0) {
        // Word by word, as on paper; the common case, since the scale itself is one word.
        for (const std::uint64_t word : {highHalf(dividend.low), lowHalf(dividend.low)}) {
            // The remainder stays below a one-word divisor, so shifting it up by a word cannot
            // overflow.
            const Magnitude part = (remainder << 64) | word;
            quotient = (quotient << 64) | (part / divisor);
            remainder = part % divisor;
        }
    } else {
        // Bit by bit. The divisor is a magnitude, below 2^127, so the doubled remainder never
        // passes 128 bits.
        for (int bit = 127; bit >= 0; --bit) {
            remainder = (remainder << 1) | ((dividend.low >> bit) & 1);
            quotient <<= 1;
            if (remainder >= divisor) {
                remainder -= divisor;
                quotient |= 1;
            }
        }
    }
    if (quotient > kMaxMagnitude) beyondRange();
    // remainder >= divisor - remainder means 2 x remainder >= divisor without doubling, so a
    // remainder of at least a half rounds up: 7 / 2 leaves 1 >= 1, and 3 becomes 4.
    if (remainder >= divisor - remainder && ++quotient > kMaxMagnitude) beyondRange();
    return quotient;
}

// Counts the decimal digits, with zero counting as one: 123 gives 3. The count stops at 39, the
// most a magnitude below 2^127 can have.
int digitCount(Magnitude value) {
    int digits = 1;
    for (Magnitude power = 10; digits <= kMaxPowerOfTen && value >= power; power *= 10) ++digits;
    return digits;
}

// `magnitude` rounded half away from zero to a multiple of 10^exponent.
Magnitude roundToPowerOfTen(Magnitude magnitude, int exponent) {
    if (exponent <= 0) return magnitude;
    // Every magnitude is below half of 10^39, so rounding to any larger power of ten gives 0.
    if (exponent > kMaxPowerOfTen) return 0;
    const Magnitude power = powerOfTen(exponent);
    Magnitude quotient = magnitude / power;
    const Magnitude remainder = magnitude % power;
    if (remainder >= power - remainder) ++quotient;
    const Magnitude result = quotient * power;
    // Rounding up can still cross the range, as when an amount near R loses digits.
    if (result > kMaxMagnitude) beyondRange();
    return result;
}

void appendPadded(std::string& out, std::uint64_t value, int width) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    const auto length = static_cast<int>(end - buffer);
    // Pads with zeros on the left up to width; to_chars writes at most 20 digits for a 64-bit
    // value, so the buffer holds them.
    if (length < width) out.append(static_cast<std::size_t>(width - length), '0');
    out.append(buffer, end);
}

void appendWhole(std::string& out, Magnitude value) {
    // A whole part that fits 64 bits is written directly.
    if (highHalf(value) == 0) {
        appendPadded(out, lowHalf(value), 1);
        return;
    }
    // Below 2^127 / 10^18, so two groups of up to 18 digits hold it.
    appendPadded(out, lowHalf(value / kUnitsPerWhole), 1);
    appendPadded(out, lowHalf(value % kUnitsPerWhole), kDecimals);
}

Magnitude magnitudeOf(Signed units) {
    // The negation is done in unsigned arithmetic, where it is defined for every value.
    return units < 0 ? Magnitude{0} - static_cast<Magnitude>(units) : static_cast<Magnitude>(units);
}

// Callers have checked that `magnitude` lies in the range.
Signed withSign(Magnitude magnitude, bool negative) {
    const auto units = static_cast<Signed>(magnitude);
    return negative ? -units : units;
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

Amount Amount::fromUnits(Units units) {
    Amount amount;
    amount.units_ = units;
    return amount;
}

Amount Amount::parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The text is split at the first point; a second point lands in the fraction and fails the
    // digit check, and "." alone has no digit.
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) throw std::invalid_argument("no digit in amount");
    for (const std::string_view digits : {whole, fraction}) {
        for (char ch : digits) {
            if (!isDigit(ch)) throw std::invalid_argument("not an amount");
        }
    }

    Magnitude wholePart = 0;
    for (char ch : whole) {
        wholePart = wholePart * 10 + static_cast<unsigned>(ch - '0');
        // Checked after every digit, which keeps the next multiplication by 10 and the later
        // scaling by 10^18 within 128 bits.
        if (wholePart > kMaxMagnitude / kUnitsPerWhole) {
            throw std::out_of_range("amount beyond range");
        }
    }
    std::uint64_t fractionPart = 0;
    // Exactly 18 fraction digits are taken, and a short fraction is padded: ".5" gives
    // 500000000000000000.
    for (std::size_t i = 0; i < kDecimals; ++i) {
        fractionPart = fractionPart * 10 +
                       (i < fraction.size() ? static_cast<unsigned>(fraction[i] - '0') : 0);
    }
    Magnitude magnitude = wholePart * kUnitsPerWhole + fractionPart;
    // Only the 19th decimal decides the rounding; later digits are ignored. Adding to the
    // magnitude rounds away from zero for either sign.
    if (fraction.size() > kDecimals && fraction[kDecimals] >= '5') ++magnitude;
    // The fraction digits and that rounding can still carry past R.
    if (magnitude > kMaxMagnitude) throw std::out_of_range("amount beyond range");
    return fromUnits(withSign(magnitude, negative));
}

std::string Amount::toString() const {
    const Magnitude magnitude = magnitudeOf(units_);
    std::string out;
    if (units_ < 0) out += '-';
    appendWhole(out, magnitude / kUnitsPerWhole);
    // Trailing zeros are trimmed only when there is a fraction: 12.5 is written as
    // "12.500000000000000000" and then cut to "12.5".
    if (const std::uint64_t fraction = lowHalf(magnitude % kUnitsPerWhole); fraction != 0) {
        out += '.';
        appendPadded(out, fraction, kDecimals);
        out.erase(out.find_last_not_of('0') + 1);
    }
    return out;
}

// This cannot overflow, because units_ never holds the most negative 128-bit value.
Amount Amount::operator-() const { return fromUnits(-units_); }

Amount& Amount::operator+=(const Amount& other) {
    Units sum = 0;
    // The builtin catches 128-bit wrap-around, and the magnitude check also refuses the most
    // negative value, keeping the range symmetric.
    if (__builtin_add_overflow(units_, other.units_, &sum) || magnitudeOf(sum) > kMaxMagnitude) {
        beyondRange();
    }
    units_ = sum;
    return *this;
}

Amount& Amount::operator-=(const Amount& other) { return *this += -other; }

Amount operator*(const Amount& a, const Amount& b) {
    // Each operand carries a scale of 10^18, so the exact product carries 10^36 and is divided
    // back by 10^18: 1.5 x 2 gives 3 x 10^36, then 3 x 10^18 units.
    const Magnitude magnitude =
        divideRounded(multiply(magnitudeOf(a.units_), magnitudeOf(b.units_)), kUnitsPerWhole);
    return Amount::fromUnits(withSign(magnitude, (a.units_ < 0) != (b.units_ < 0)));
}

Amount operator/(const Amount& a, const Amount& b) {
    if (b.units_ == 0) throw std::domain_error("amount divided by zero");
    // The dividend is scaled up by 10^18 first so that the quotient comes out in units: 1 / 3
    // gives 10^36 / (3 x 10^18), or 333333333333333333 units after rounding.
    const Magnitude magnitude =
        divideRounded(multiply(magnitudeOf(a.units_), kUnitsPerWhole), magnitudeOf(b.units_));
    return Amount::fromUnits(withSign(magnitude, (a.units_ < 0) != (b.units_ < 0)));
}

Amount Amount::rounded(int decimals) const {
    // Rounds to a multiple of 10^(18 - decimals): 2 decimals keeps multiples of 10^16 units.
    if (decimals < 0 || decimals > kDecimals) throw std::invalid_argument("decimals not 0 to 18");
    return fromUnits(
        withSign(roundToPowerOfTen(magnitudeOf(units_), kDecimals - decimals), units_ < 0));
}

Amount Amount::roundedToSignificantDigits(int digits) const {
    if (digits < 1) throw std::invalid_argument("no significant digit");
    const Magnitude magnitude = magnitudeOf(units_);
    // 123456.789 is 123456789 x 10^15 units, which has 24 digits; keeping 4 digits rounds to a
    // multiple of 10^20, giving 123500. Zero counts as one digit and stays zero.
    return fromUnits(
        withSign(roundToPowerOfTen(magnitude, digitCount(magnitude) - digits), units_ < 0));
}

std::ostream& operator<<(std::ostream& out, const Amount& amount) {
    return out << amount.toString();
}

}  // namespace quorint
