#pragma once

#include <string>
#include <string_view>

#include "core/text/Amount.h"

namespace quorint {

// Amounts, prices, quantities and rates are kept and shown as text. This is the one place that
// turns amounts into such text and back, with "." as decimal separator whatever the locale.
//
// A value is first brought to 15 significant digits and only then rounded to a pattern, as the
// program has always written numbers: a quotient such as 10 / 3 x 3 = 9.999999999999999999
// shows as 10.00, and 0.12499999999999999 rounds to 0.13.
class AmountText {
  public:
    // Writes `value` rounded half away from zero to the decimals of `pattern` ("0", "0.0", ...
    // "0.000000"), every decimal printed, no thousands separator, "-" in front of a negative
    // result; a result that rounds to zero carries no sign. The decimals are the count of "0"
    // after the first "." of the pattern, at most 6; a pattern without "." has none.
    static std::string format(const Amount& value, std::string_view pattern);

    // format(value, "0.00").
    static std::string fmt2(const Amount& value);

    // The value format(value, pattern) writes, without the text: read() of that text gives it
    // back.
    static Amount rounded(const Amount& value, std::string_view pattern);

    // format(read(stored), pattern), without the arithmetic when `stored` is already written
    // that way, as the program writes amounts: a list shows hundreds of thousands of them.
    static std::string reformat(std::string_view stored, std::string_view pattern);

    // The value of the leading number of `text`, exactly: an optional "+" or "-", digits and at
    // most one ".", with blanks (spaces and tabs) skipped wherever they stand in it; the first
    // other character ends the number. No digit before that character reads as 0. "12.50 lei"
    // reads 12.5, "1,5" reads 1, "1 234.5" reads 1234.5. Decimals beyond the 18th are rounded
    // half away from zero at the 18th. A number beyond the range of Amount reads as 0, as any
    // other text that holds no amount does: reading never fails, and the program itself never
    // writes such a number, since its arithmetic stops there.
    static Amount read(std::string_view text);

    // A number written without a pattern, as a unit price computed by division is: 15
    // significant digits, no trailing zeros, never an exponent (so read() gives it back).
    // 10 / 3 gives "3.33333333333333", 30 / 3 gives "10".
    static std::string plain(const Amount& value);
};

}  // namespace quorint
