/*
 * Picks the line list's column widths, in twips, for a VAT mode. Each mode's table holds one width
 * per header, and a zero width hides a column. Single-rate hides the last two columns,
 * multiple-rates only the last one, and non-payer the last three.
 */
#include "core/documents/lines/LineColumns.h"

namespace quorint {

const std::array<int, LineColumns::kCount>& LineColumns::widths(VatMode mode) {
    // The name column widens into the room the hidden VAT columns leave.
    static constexpr std::array<int, kCount> singleRate{680,  6460, 1000, 1450, 1450,
                                                        1450, 1450, 0,    0};
    static constexpr std::array<int, kCount> multipleRates{680,  5760, 1000, 1450, 1450,
                                                           1450, 1450, 700,  0};
    static constexpr std::array<int, kCount> nonPayer{680, 7935, 1000, 1450, 1450, 1450, 0, 0, 0};
    switch (mode) {
        case VatMode::SingleRate:
            return singleRate;
        case VatMode::MultipleRates:
            return multipleRates;
        case VatMode::NonPayer:
            return nonPayer;
    }
    // Reached only for a value outside the three enumerators.
    return singleRate;
}

}  // namespace quorint
