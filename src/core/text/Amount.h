#pragma once

#include <compare>
#include <concepts>
#include <iosfwd>
#include <string>
#include <string_view>

namespace quorint {

// An exact decimal number: money, prices, quantities, rates and every result computed from
// them. It is a whole count of 10^-18, so amounts read from text add and subtract without the
// residues binary floating point leaves (0.1 + 0.2 - 0.3 is 0 here), and 18 decimals hold every
// value the program writes, including the 15 significant digits of an unrounded quotient.
//
// The range is symmetric, -R to R with R = 170141183460469231731.687303715884105727 (about
// 1.7 x 10^20), so negation never fails. An operation whose exact or rounded result lies beyond
// it throws std::overflow_error rather than give a wrong number.
//
// Stored and typed amount texts are read and written by AmountText, which applies the
// program's rules for them; parse() and toString() below are the exact, strict conversions.
class Amount {
  public:
    constexpr Amount() = default;

    // Whole numbers, every 64-bit one included; implicit, so that `rest > 0` and `price * 3`
    // read as they would on paper.
    template <std::integral Whole>
    requires(!std::same_as<Whole, bool>) constexpr Amount(Whole whole)
        : units_(static_cast<Units>(whole) * kScale) {}

    // Binary floating point never becomes an amount: it would bring its rounding errors along.
    template <std::floating_point Float>
    Amount(Float) = delete;

    // The number written in `text`: an optional "+" or "-", then digits with at most one ".",
    // at least one digit, nothing else. Digits beyond the 18th decimal are rounded half away
    // from zero at the 18th. Throws std::invalid_argument for any other text and
    // std::out_of_range for a number beyond the range.
    static Amount parse(std::string_view text);

    // Every digit of the value, "." as decimal point, "-" in front of a negative value, no
    // trailing zeros after the point and never an exponent: -12.5, 0, 3.333333333333333333.
    // parse() gives the same amount back.
    std::string toString() const;

    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }
    bool isPositive() const { return units_ > 0; }

    Amount operator-() const;
    Amount& operator+=(const Amount& other);
    Amount& operator-=(const Amount& other);
    friend Amount operator+(Amount a, const Amount& b) { return a += b; }
    friend Amount operator-(Amount a, const Amount& b) { return a -= b; }

    // Rounded half away from zero at the 18th decimal.
    friend Amount operator*(const Amount& a, const Amount& b);
    // Rounded half away from zero at the 18th decimal; a zero divisor throws std::domain_error.
    friend Amount operator/(const Amount& a, const Amount& b);

    friend constexpr bool operator==(const Amount&, const Amount&) = default;
    friend constexpr std::strong_ordering operator<=>(const Amount&, const Amount&) = default;

    // Rounded half away from zero to `decimals` decimals (0 to 18; others throw
    // std::invalid_argument).
    Amount rounded(int decimals) const;
    // Rounded half away from zero to `digits` significant digits (at least 1, else
    // std::invalid_argument): 123456.789 to 4 digits is 123500.
    Amount roundedToSignificantDigits(int digits) const;

    // Writes toString().
    friend std::ostream& operator<<(std::ostream& out, const Amount& amount);

  private:
    __extension__ using Units = __int128;
    static constexpr Units kScale = 1'000'000'000'000'000'000;

    static Amount fromUnits(Units units);

    Units units_ = 0;
};

}  // namespace quorint
