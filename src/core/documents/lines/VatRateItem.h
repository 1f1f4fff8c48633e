#pragma once

#include <string>
#include <string_view>

#include "core/configuration/VatRateRow.h"
#include "core/text/Amount.h"

namespace quorint {

// A VAT rate as the rate combo offers it and as lines and products store it: the whole rate,
// "% - " and the rate's name, such as "19% - Normala".
class VatRateItem {
  public:
    // What a non-payer's line carries in place of a rate item.
    static constexpr std::string_view kNonPayerCell = "0%";

    static std::string text(const VatRateRow& rate);

    // The rate in percent: the number before the first "%" of the item, 0 when there is none.
    static Amount percent(std::string_view item);
};

}  // namespace quorint
