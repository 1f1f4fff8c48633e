#pragma once

#include <string>

namespace quorint {

// A line of a recurring invoice's template (qxFacturaRecurentaLinie), members named after the
// columns: what is typed into the editor's entry row at every issue.
struct RecurringLineRow {
    std::string ProdusDenumire{};
    std::string ProdusUM{};
    std::string ProdusCantitate{};
    // The unit price as the entry row takes it: with VAT when ProdusPretUnitarIncExcTVA.
    std::string ProdusPretUnitar{};
    bool ProdusPretUnitarIncExcTVA = false;
    // A rate item such as "19% - Normala".
    std::string ProdusCotaTVA{};

    friend bool operator==(const RecurringLineRow&, const RecurringLineRow&) = default;
};

}  // namespace quorint
