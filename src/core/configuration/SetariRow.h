#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorint {

// The editor and program settings of the company, row 1 of tblSetari, members named after the
// columns. (The settings files are IniFile's.)
struct SetariRow {
    // Decimal patterns "0" to "0.000000" for amounts and for quantities.
    std::string FormatareZecimale_Valori{};
    std::string FormatareZecimale_Cantitate{};
    // Days from issue to due date; NULL reads as 0.
    std::int64_t NrZileScadenta = 0;
    // The editor's last include-VAT choice: true is "da".
    std::optional<bool> PretUnitarIncExcTVA{};
    // The editor's last VAT rate item, such as "19% - Normala".
    std::string DenumireSelectieTVA{};
};

}  // namespace quorint
