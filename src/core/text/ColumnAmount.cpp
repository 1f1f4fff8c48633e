/*
 * Builds an amount column from its text and reads the amount once, at construction.
 */
#include "core/text/ColumnAmount.h"

#include <utility>

#include "core/text/AmountText.h"

namespace quorint {

// text_ is declared before amount_, so read() sees the moved-in text.
ColumnAmount::ColumnAmount(std::string text)
    : text_(std::move(text)), amount_(AmountText::read(text_)) {}

}  // namespace quorint
