#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorint {

// The company's own data, row 1 of tblDateFurnizor, members named after the columns.
struct SupplierRow {
    std::string FurnizorNume{};
    std::string FurnizorSediu{};
    std::string FurnizorJudet{};
    std::string FurnizorCodFiscal{};
    std::string FurnizorNrRegCom{};
    std::string FurnizorCapitalSoc{};
    // Stored inverted: false is a VAT payer; true and nullopt are not.
    std::optional<bool> FurnizorPlatitorTVA{};
    std::string FurnizorTelefon{};
    std::string FurnizorEmail{};
    std::string FurnizorWeb{};
    std::string FurnizorPunctLucru{};
    // Stored inverted: false applies VAT on collection; true and nullopt do not.
    std::optional<bool> FurnizorTvaLaIncasare{};
    std::string FurnizorWatermark{};
    // The row's ID, which every document stores as its supplier; read only, 0 when there is no
    // row.
    std::int64_t ID = 0;
};

}  // namespace quorint
