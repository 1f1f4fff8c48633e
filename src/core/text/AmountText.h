#pragma once

#include <string>
#include <string_view>

namespace quorint {

// Amounts, prices, quantities and rates are kept and shown as text. This is the one place that
// turns numbers into such text and back, with "." as decimal separator whatever the locale.
//
// A number is first written with 15 significant digits and only then rounded, on that decimal
// text, so that a value the user sees as 0.125 rounds to 0.13 even though the nearest double is
// a little below it.
class AmountText {
  public:
    // Writes `value` rounded half away from zero to the decimals of `pattern` ("0", "0.0", ...
    // "0.000000"), every decimal printed, no thousands separator, "-" in front of a negative
    // result; a result that rounds to zero carries no sign. The decimals are the count of "0"
    // after the first "." of the pattern, at most 6; a pattern without "." has none. NaN and
    // infinities are written as zero: they can only come from a faulty division, and "inf"
    // would anyway read back as 0.
    static std::string format(double value, std::string_view pattern);

    // format(value, "0.00").
    static std::string fmt2(double value);

    // The value of the leading number of `text`: an optional "+" or "-", digits and at most one
    // ".", with blanks (spaces and tabs) skipped wherever they stand in it; the first other
    // character ends the number. No digit before that character, or a number beyond the range
    // of double, reads as 0. "12.50 lei" reads 12.5, "1,5" reads 1, "1 234.5" reads 1234.5.
    static double read(std::string_view text);

    // A number written without a pattern, as a unit price computed by division is: 15
    // significant digits, no trailing zeros, never an exponent (so read() gives it back).
    // 10 / 3 gives "3.33333333333333", 30 / 3 gives "10". NaN and infinities give "0".
    static std::string plain(double value);
};

}  // namespace quorint
