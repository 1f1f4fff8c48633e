#pragma once

#include <string>

#include "core/text/Amount.h"

namespace quorint {

// An amount column of a stored row: the value, read once by the reading rule of stored texts
// (AmountText::read), beside the exact text the column holds. The text is written back byte for
// byte, since older installations sharing the file read it as they wrote it, and it is what a
// box or a print shows of the stored amount ("12.5" stays "12.5", "19% - Normala" keeps its
// name); everything that computes uses amount().
class ColumnAmount {
  public:
    ColumnAmount() = default;
    // Implicit: a box's text and a stored column's text become the column as they are.
    ColumnAmount(std::string text);
    ColumnAmount(const char* text) : ColumnAmount(std::string(text)) {}

    const Amount& amount() const { return amount_; }
    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }

  private:
    std::string text_;
    Amount amount_;
};

}  // namespace quorint
