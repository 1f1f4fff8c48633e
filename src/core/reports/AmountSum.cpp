#include "core/reports/AmountSum.h"

#include "core/text/AmountText.h"

namespace quorint {

std::unique_ptr<TextAggregate> AmountSum::start() { return std::make_unique<AmountSum>(); }

void AmountSum::add(std::string_view text) { sum_ += AmountText::read(text); }

std::string AmountSum::result() const { return sum_.toString(); }

}  // namespace quorint
