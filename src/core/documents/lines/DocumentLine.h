#pragma once

#include <string>

namespace quorint {

// One row of the editor's line list. Every cell is text, as the list shows it and as
// registration stores it; the comments give the cell numbers the list uses.
struct DocumentLine {
    // 0: position 1, 2, 3 ..., renumbered after every change.
    std::string NrCrt{};
    // 1
    std::string ProdusDenumire{};
    // 2
    std::string ProdusUM{};
    // 3: as typed until the totals run writes it with the quantity pattern.
    std::string ProdusCantitate{};
    // 4: unit price without VAT, value / quantity; the value pattern after the totals run.
    std::string ProdusPretUnitar{};
    // 5: value without VAT.
    std::string ProdusValoareFaraTVA{};
    // 6: VAT value; "0" for a non-payer.
    std::string ProdusValoareTVA{};
    // 7: rate item, or "0%" for a non-payer.
    std::string ProdusCotaTVA{};
    // 8: "da" when the typed unit price included VAT, else "nu".
    std::string ProdusPretUnitarIncExcTVA{};
    // Not a cell: whether registration writes the line into the product nomenclator. A line
    // added while the nomenclator was switched off for it (a discount, a copied line) stays
    // out, whatever the box says when the document is saved.
    bool intoNomenclator = true;

    friend bool operator==(const DocumentLine&, const DocumentLine&) = default;
};

}  // namespace quorint
