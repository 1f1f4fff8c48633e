#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorint {

// An issued document (tblDocumente), members named after the columns. Party fields are copies
// taken at registration. Dates are "YYYY-MM-DD HH:MM:SS"; amounts are text. Columns not named
// here are left NULL by a new row.
struct DocumentRow {
    std::string TipDocument{};
    std::string DataDocument{};
    std::string SerieDocument{};
    std::string NumarDocument{};
    std::string ScadentaDocument{};
    std::string CotaTVA{};
    std::string FurnizorNume{};
    std::string FurnizorCodFiscal{};
    // Not inverted here: true when the supplier was a VAT payer at registration.
    std::optional<bool> FurnizorPlatitorTVA{};
    // ID of the client in tblDateClienti.
    std::int64_t ClientID = 0;
    std::string ClientNume{};
    std::string ClientCodFiscal{};
    std::string Moneda{};
    std::string TotalValoareValuta_Ron{};
    std::string CursValutar{};
    std::string ProdusTotalValoare{};
    std::string ProdusTotalTVA{};
    std::string ProdusTotalGENERAL{};
    std::string RestDePlata{};
    std::optional<bool> Anulat{};
};

}  // namespace quorint
