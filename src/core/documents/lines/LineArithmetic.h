#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/documents/lines/DocumentLine.h"
#include "core/text/Amount.h"

namespace quorint {

// The arithmetic of one line, shared by the entry row and the line edit window.
class LineArithmetic {
  public:
    struct Values {
        // Two decimals, as the read-only value and VAT boxes show them.
        std::string valoare;
        std::string valoareTVA;
    };

    // Value without VAT and VAT of `quantity` x `price` at `ratePercent`. A price that includes
    // VAT is split so that value + VAT is always the rounded product; a non-payer's VAT is "0"
    // whatever rate or choice was left selected. Empty when the product lies beyond what an
    // amount holds, so no box ever shows a wrong number.
    static std::optional<Values> compute(std::string_view quantity, std::string_view price,
                                         const Amount& ratePercent, bool priceIncludesVat,
                                         bool payer);

    struct Entry {
        std::string_view name{};
        std::string_view unit{};
        std::string_view quantity{};
        std::string_view price{};
        // The rate item chosen; ignored for a non-payer.
        std::string_view rateItem{};
        bool priceIncludesVat = false;
        bool payer = true;
    };

    // The line an entry makes: the quantity as typed, value and VAT as compute() gives them,
    // the unit price without VAT derived as value / quantity. Empty for a zero quantity and
    // where compute() is.
    static std::optional<DocumentLine> line(const Entry& entry);

    // The unit price the line was typed with: the price without VAT for a "nu" line, and
    // (value + VAT) / quantity for a "da" line, written without a pattern. A quantity that the
    // quantity pattern has rounded to zero leaves only the unit price cell to go by.
    static std::string typedUnitPrice(const DocumentLine& line);
};

}  // namespace quorint
