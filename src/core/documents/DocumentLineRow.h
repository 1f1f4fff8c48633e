#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/foundation/storage/MappedColumn.h"
#include "core/text/ColumnAmount.h"

namespace quorint {

// A line of a document (tblProduse), members named after the columns (kDocumentLineColumns maps
// them); the type, series and number tie it to its document.
struct DocumentLineRow {
    std::string TipDocument{};
    std::string SerieDocument{};
    std::string NumarDocument{};
    std::int64_t FurnizorID = 0;
    std::string ProdusDenumire{};
    std::string ProdusUM{};
    ColumnAmount ProdusCantitate{};
    ColumnAmount ProdusPretUnitar{};
    // The unit price includes VAT.
    std::optional<bool> ProdusPretUnitarIncExcTVA{};
    ColumnAmount ProdusValoareFaraTVA{};
    ColumnAmount ProdusValoareTVA{};
    ColumnAmount ProdusCotaTVA{};
};

// Every column of tblProduse but ID, in table order.
inline constexpr std::array<MappedColumn<DocumentLineRow>, 12> kDocumentLineColumns{{
    {"TipDocument", &DocumentLineRow::TipDocument},
    {"SerieDocument", &DocumentLineRow::SerieDocument},
    {"NumarDocument", &DocumentLineRow::NumarDocument},
    {"FurnizorID", &DocumentLineRow::FurnizorID},
    {"ProdusDenumire", &DocumentLineRow::ProdusDenumire},
    {"ProdusUM", &DocumentLineRow::ProdusUM},
    {"ProdusCantitate", &DocumentLineRow::ProdusCantitate},
    {"ProdusPretUnitar", &DocumentLineRow::ProdusPretUnitar},
    {"ProdusPretUnitarIncExcTVA", &DocumentLineRow::ProdusPretUnitarIncExcTVA},
    {"ProdusValoareFaraTVA", &DocumentLineRow::ProdusValoareFaraTVA},
    {"ProdusValoareTVA", &DocumentLineRow::ProdusValoareTVA},
    {"ProdusCotaTVA", &DocumentLineRow::ProdusCotaTVA},
}};

}  // namespace quorint
