#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorint {

// Decides which typed keys an amount box accepts. Every box that takes an amount, price,
// quantity, rate, percentage or document number uses the numeric filter; the exchange-rate
// converter uses the light one. Keys are Unicode code points; backspace is U+0008.
class KeyFilter {
  public:
    // Backspace and 0-9 pass; "." only while the text has no "."; "-" only while the text has
    // no "-" and the caret stands at the start (0 = before the first character). Everything
    // else, "," included, is refused.
    static bool acceptNumeric(char32_t key, std::string_view text, std::size_t caret);

    // Backspace, 0-9 and one "."; "-" only into an empty box.
    static bool acceptLight(char32_t key, std::string_view text);

    // The text an empty numeric box ends up holding when `keys` are typed into it one by one,
    // the caret staying at the end: refused keys are dropped and a backspace removes the last
    // character. Typing "12,5" gives "125". Each byte of `keys` is one key.
    static std::string typeNumeric(std::string_view keys);
};

}  // namespace quorint
