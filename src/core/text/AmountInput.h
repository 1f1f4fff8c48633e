#pragma once

#include <optional>
#include <string_view>

#include "core/text/Amount.h"

namespace quorint {

// Amounts, quantities, percentages and rates as they enter the program: typed into a box of a
// model or given in a script's JSON. Stored texts keep the lenient reading rule of AmountText,
// which takes the leading number of whatever a row holds; what enters is held to the one form
// that rule reads back as the same number, so nothing is stored that would later read as
// another ("12,5" as 12, "1e3" as 1, "3abc" as 3, "abc" as 0).
class AmountInput {
  public:
    // The number `text` writes when it is a plain decimal number: an optional "-", then
    // digits with at most one "." among or after them, at least one digit and at most 18
    // decimals, within the range of Amount. Nothing else is part of it: no blank, no "+", no
    // "," (a Romanian decimal comma is refused, never read as the number before it), no
    // exponent. "12.5", "-3", ".5" and "007" are numbers; "12,5", "1e3", " 1", "-" and "" are
    // not.
    static std::optional<Amount> read(std::string_view text);

    // read() of a number above 0, as an exchange rate or a fixed discount is.
    static std::optional<Amount> positive(std::string_view text);

    // read() of a percentage of something: above 0 and at most 100.
    static std::optional<Amount> percentage(std::string_view text);
};

}  // namespace quorint
