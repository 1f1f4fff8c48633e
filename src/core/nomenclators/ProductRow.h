#pragma once

#include <optional>
#include <string>

namespace quorint {

// A product or service of the nomenclator (tblNomenclator), members named after the columns.
struct ProductRow {
    std::string DenumireProdus{};
    std::string UM{};
    // Price text as typed.
    std::string PretUnitar{};
    // The price includes VAT.
    std::optional<bool> PretUnitarIncExcTVA{};
    // Rate item such as "19% - Normala", or "0" for a supplier that does not pay VAT.
    std::string CotaTVA{};
    // "RON", "EUR" or "USD".
    std::string Moneda{};

    friend bool operator==(const ProductRow&, const ProductRow&) = default;
};

}  // namespace quorint
