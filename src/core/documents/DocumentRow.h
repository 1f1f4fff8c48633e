#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorint {

// An issued document (tblDocumente), members named after the columns. Party fields are copies
// taken at registration. Dates are "YYYY-MM-DD HH:MM:SS"; amounts are text. An empty optional
// leaves its column NULL.
struct DocumentRow {
    std::string TipDocument{};
    std::string DataDocument{};
    std::string SerieDocument{};
    std::string NumarDocument{};
    std::string ScadentaDocument{};
    std::string CotaTVA{};
    std::string AvizNr{};
    std::int64_t FurnizorID = 0;
    std::string FurnizorNume{};
    std::string FurnizorSediu{};
    std::string FurnizorJudet{};
    std::string FurnizorCodFiscal{};
    std::string FurnizorNrRegCom{};
    std::string FurnizorIban{};
    std::string FurnizorBanca{};
    std::string FurnizorCapitalSoc{};
    // Not inverted here: true when the supplier was a VAT payer at registration.
    std::optional<bool> FurnizorPlatitorTVA{};
    std::string FurnizorTelefon{};
    std::string FurnizorEmail{};
    std::string FurnizorWeb{};
    std::string FurnizorPunctLucru{};
    // ID of the client in tblDateClienti.
    std::int64_t ClientID = 0;
    std::string ClientNume{};
    std::string ClientSediu{};
    std::string ClientJudet{};
    std::string ClientCodFiscal{};
    std::string ClientNrRegCom{};
    std::string ClientIban{};
    std::string ClientBanca{};
    std::string ClientTelefon{};
    std::string ClientEmail{};
    std::string EmitentNume{};
    std::string EmitentCNP{};
    std::string DelegatNume{};
    std::string DelegatCI{};
    std::string DelegatAuto{};
    std::string Moneda{};
    std::string TotalValoareValuta_Ron{};
    std::string CursValutar{};
    std::string ProdusTotalValoare{};
    std::string ProdusTotalTVA{};
    std::string ProdusTotalGENERAL{};
    std::string RestDePlata{};
    std::optional<bool> Anulat{};
    std::string Observatii{};
    std::string ClientObservatii{};
    std::optional<bool> ClientAfisazaObservatii{};
    std::optional<bool> FacturaCuTvaLaIncasare{};
    std::optional<bool> FTLIcheckDataAvans{};
    std::optional<bool> FTLIcheckDataLivrare{};
    std::optional<std::string> FTLIDataAvans{};
    std::optional<std::string> FTLIDataLivrare{};
    std::optional<std::string> FTLICotaTVA{};
    std::optional<std::string> FTLIAvansBazaIncasat{};
    std::optional<std::string> FTLIAvansTvaIncasat{};
};

}  // namespace quorint
