#pragma once

#include <string>
#include <string_view>

#include "core/text/Amount.h"

namespace quorint {

// The texts a list sorts by in place of a cell, built so that comparing two keys as plain byte
// strings compares the values: dates chronologically, numbers by value with the negative ones
// first. A cell that holds no date or no number gets the empty key, which sorts before every
// other.
class SortKey {
  public:
    // Each digit d becomes 9 - d and "-" a blank; anything else (the decimal point) stays.
    // Applied to a negative number's digits, it turns the largest magnitude into the smallest
    // key.
    static std::string Complement_Cifre(std::string_view key);

    // A cell that is a number (blanks around it, an optional sign, digits with at most one
    // ".", nothing else): 30 integer digits, ".", 30 decimals; a negative value is "&" and the
    // complement of its magnitude so written, and "&" sorts before every digit. Any other text
    // gives the empty key.
    static std::string number(std::string_view cell);
    static std::string number(const Amount& value);

    // The number key of the value AmountText::read finds at the start of `text`; a text without
    // a leading number counts as 0, so this key is never empty. Price bounds compare by it.
    static std::string amount(std::string_view text);

    // A cell that is a valid date, as a list shows it (dd.MM.yyyy) or as the database stores it
    // (yyyy-MM-dd, optionally followed by HH:MM:SS): the date as yyyyMMddHHmmss. Any other text
    // gives the empty key.
    static std::string date(std::string_view cell);
};

}  // namespace quorint
