#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/foundation/storage/engines/TextAggregate.h"
#include "core/text/Amount.h"

namespace quorint {

// The exact sum of amounts stored as text, as SQL's qxAmountSum(column) or fed row by row: each
// cell counts with the value AmountText::read finds in it (an empty cell or one without a
// number counts 0), and the sum is written without a pattern, never through binary floating
// point.
//
// The program writes its amounts plainly ("119.00", "-12.5"); such a cell is added as a whole
// count of 10^-18 without building an Amount, which keeps a sum over a hundred thousand rows
// within a few milliseconds. Any other cell goes through AmountText::read.
class AmountSum : public TextAggregate {
  public:
    static constexpr const char* kName = "qxAmountSum";

    static std::unique_ptr<TextAggregate> start();

    void add(std::string_view text) override;
    std::string result() const override;
    Amount sum() const;

  private:
    __extension__ using Units = __int128;

    // Adds a plain amount (a sign, at most 18 digits, a point, at most 18 decimals, nothing
    // else); false for any other text, which is left to AmountText::read.
    bool addPlain(std::string_view text);
    static Amount amountOf(Units units);

    Amount sum_{};
    // Plain amounts not yet carried into sum_, in 10^-18; carried before they could overflow.
    Units units_ = 0;
};

}  // namespace quorint
