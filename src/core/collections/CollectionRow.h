#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorint {

// A collection, one payment received (tblIncasari), members named after the columns. Party
// fields are copies taken when it is recorded; the date is "YYYY-MM-DD HH:MM:SS"; amounts are
// text. Columns not named here are left NULL by a new row.
struct CollectionRow {
    // Kind of collection document, such as "Chitanta".
    std::string TipIncasare{};
    std::string DataIncasare{};
    std::string SerieChitanta{};
    std::string NumarDocument{};
    // The invoices it pays, entries "<series><number> / <dd.MM.yyyy>" each ended by ", " or
    // "(partial), ".
    std::string Date_Factura{};
    std::string RestDePlata{};
    std::string FurnizorNume{};
    std::string FurnizorCodFiscal{};
    // ID of the client in tblDateClienti.
    std::int64_t ClientID = 0;
    std::string ClientNume{};
    std::string ClientCodFiscal{};
    std::string ValoareIncasare{};
    std::optional<bool> Anulat{};
    std::string Moneda{};
    std::string CursValutar{};
    std::string TotalValoare_Ron{};
    // The rest of the supplier and client snapshots.
    std::string FurnizorSediu{};
    std::string FurnizorJudet{};
    std::string FurnizorNrRegCom{};
    std::string FurnizorTelefon{};
    std::string FurnizorEmail{};
    std::string FurnizorWeb{};
    std::string FurnizorPunctLucru{};
    std::string ClientSediu{};
    std::string ClientJudet{};
    std::string ClientNrRegCom{};
};

}  // namespace quorint
