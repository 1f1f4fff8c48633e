#pragma once

#include <array>
#include <string>

namespace quorint {

// The company settings a printed document depends on, besides its own row.
struct PrintSettings {
    // tblSetari.OptionDoc2Color: true prints everything black ("Negru"), false prints the
    // secondary texts grey ("Negru / Gri ").
    bool blackOnly = false;
    // tblSetari.OptionChit3Color: true prints receipts black ("Negru"), false gives each of
    // their three copies its own colours ("3 Culori ").
    bool receiptsBlack = false;
    // tblDateFurnizor.FurnizorWatermark.
    std::string watermark{};
    // tblConturiFurnizorExtra row 1, ContFurnizorExtra1 to 5.
    std::array<std::string, 5> extraAccounts{};
    // tblStringNumeFisier row 1, CheckStringCombo1 to 3: "Nume firma", "Tip document" or
    // "Serie / nr. document" each.
    std::array<std::string, 3> fileNameParts{};
};

}  // namespace quorint
