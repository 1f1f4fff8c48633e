#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorint {

// A line of a document (tblProduse), members named after the columns; the type, series and
// number tie it to its document. Quantities, prices and values are text.
struct DocumentLineRow {
    std::string TipDocument{};
    std::string SerieDocument{};
    std::string NumarDocument{};
    std::int64_t FurnizorID = 0;
    std::string ProdusDenumire{};
    std::string ProdusUM{};
    std::string ProdusCantitate{};
    std::string ProdusPretUnitar{};
    // The unit price includes VAT.
    std::optional<bool> ProdusPretUnitarIncExcTVA{};
    std::string ProdusValoareFaraTVA{};
    std::string ProdusValoareTVA{};
    std::string ProdusCotaTVA{};
};

}  // namespace quorint
