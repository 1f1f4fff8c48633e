#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/foundation/storage/TextAggregate.h"
#include "core/text/Amount.h"

namespace quorint {

// The exact sum of amounts stored as text, as SQL's qxAmountSum(column): each cell counts with
// the value AmountText::read finds in it (an empty cell or one without a number counts 0), and
// the sum is written without a pattern, never through binary floating point.
class AmountSum : public TextAggregate {
  public:
    static constexpr const char* kName = "qxAmountSum";

    static std::unique_ptr<TextAggregate> start();

    void add(std::string_view text) override;
    std::string result() const override;

  private:
    Amount sum_{};
};

}  // namespace quorint
