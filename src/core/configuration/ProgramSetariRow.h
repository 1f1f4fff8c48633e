#pragma once

#include <optional>
#include <string>

namespace quorint {

// The program settings of row 1 of tblSetari that the settings tab writes in one update,
// members named after the columns; NULL yes/no columns read as nullopt, NULL texts as empty.
struct ProgramSetariRow {
    // Decimal patterns "0" to "0.000000" for amounts and for quantities.
    std::string FormatareZecimale_Valori{};
    std::string FormatareZecimale_Cantitate{};
    std::optional<bool> CheckLocalBackup{};
    std::optional<bool> CheckEmailBackup{};
    // false takes yesterday's exchange rate, true today's.
    std::optional<bool> OptionCursValutarIeriAzi{};
    // The percentage added to the exchange rate, kept exactly as typed.
    std::string ProcentAdaugatLaCurs{};
    // false: "Negru / Gri " documents; true: "Negru".
    std::optional<bool> OptionDoc2Color{};
    // false: "3 Culori " receipts; true: "Negru".
    std::optional<bool> OptionChit3Color{};

    friend bool operator==(const ProgramSetariRow&, const ProgramSetariRow&) = default;
};

}  // namespace quorint
