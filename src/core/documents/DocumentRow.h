/*
 * Declares the row an issued document occupies in tblDocumente and the member-to-column table.
 * DocumentStore passes that table to RowMapping to build, bind and read its insert, update and
 * select statements. The array order, not the member order, sets the column order in the generated
 * SQL, and its 55 entries must list every member that is stored.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/foundation/storage/MappedColumn.h"
#include "core/text/ColumnAmount.h"
#include "core/text/ColumnDate.h"

namespace quorint {

// An issued document (tblDocumente), members named after the columns (kDocumentColumns maps
// them). Party fields are copies taken at registration. An empty optional leaves its column
// NULL.
struct DocumentRow {
    // Together with SerieDocument and NumarDocument, this is the only link to the document's lines
    // in tblProduse. Changing any of the three leaves the lines under the old key. Number lookups
    // match this column case-insensitively against every type that begins with the series type.
    std::string TipDocument{};
    // totalsPerDay orders by this value and groups consecutive equal texts into one day.
    ColumnDate DataDocument{};
    std::string SerieDocument{};
    // Kept as text. highestNumber and holdsNumber compare it through
    // SchemaUpgrade::kNumarDocumentValue, so the numeric value, not the text, decides which number
    // is highest.
    std::string NumarDocument{};
    ColumnDate ScadentaDocument{};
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
    // Matched case-insensitively by documentsBefore, clientColumnsOf and hasClient. clientNames
    // and clientCodes skip documents whose name is empty.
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
    // documentsBefore compares a NULL currency as empty text. totalsPerDay uses plain equality, so
    // it leaves out documents with a NULL currency.
    std::string Moneda{};
    // totalsPerDay sums this amount per date, and the invoice-rest readers return it next to
    // RestDePlata.
    ColumnAmount TotalValoareValuta_Ron{};
    ColumnAmount CursValutar{};
    ColumnAmount ProdusTotalValoare{};
    ColumnAmount ProdusTotalTVA{};
    ColumnAmount ProdusTotalGENERAL{};
    // setRestDePlata rewrites this column alone.
    ColumnAmount RestDePlata{};
    // Only a new row and setCancelled write this column, because rewriteDocument skips it. A
    // rewrite therefore keeps the cancellation state, and totalsPerDay counts a NULL value as not
    // cancelled.
    std::optional<bool> Anulat{};
    // offeredObservations lists each distinct non-empty text, so NULL and empty values are never
    // offered.
    std::string Observatii{};
    std::string ClientObservatii{};
    std::optional<bool> ClientAfisazaObservatii{};
    std::optional<bool> FacturaCuTvaLaIncasare{};
    std::optional<bool> FTLIcheckDataAvans{};
    std::optional<bool> FTLIcheckDataLivrare{};
    std::optional<ColumnDate> FTLIDataAvans{};
    std::optional<ColumnDate> FTLIDataLivrare{};
    std::optional<ColumnAmount> FTLICotaTVA{};
    std::optional<ColumnAmount> FTLIAvansBazaIncasat{};
    std::optional<ColumnAmount> FTLIAvansTvaIncasat{};
};

// Every column of tblDocumente but ID, in table order.
inline constexpr std::array<MappedColumn<DocumentRow>, 55> kDocumentColumns{{
    {"TipDocument", &DocumentRow::TipDocument},
    {"DataDocument", &DocumentRow::DataDocument},
    {"SerieDocument", &DocumentRow::SerieDocument},
    {"NumarDocument", &DocumentRow::NumarDocument},
    {"ScadentaDocument", &DocumentRow::ScadentaDocument},
    {"CotaTVA", &DocumentRow::CotaTVA},
    {"AvizNr", &DocumentRow::AvizNr},
    {"FurnizorID", &DocumentRow::FurnizorID},
    {"FurnizorNume", &DocumentRow::FurnizorNume},
    {"FurnizorSediu", &DocumentRow::FurnizorSediu},
    {"FurnizorJudet", &DocumentRow::FurnizorJudet},
    {"FurnizorCodFiscal", &DocumentRow::FurnizorCodFiscal},
    {"FurnizorNrRegCom", &DocumentRow::FurnizorNrRegCom},
    {"FurnizorIban", &DocumentRow::FurnizorIban},
    {"FurnizorBanca", &DocumentRow::FurnizorBanca},
    {"FurnizorCapitalSoc", &DocumentRow::FurnizorCapitalSoc},
    {"FurnizorPlatitorTVA", &DocumentRow::FurnizorPlatitorTVA},
    {"FurnizorTelefon", &DocumentRow::FurnizorTelefon},
    {"FurnizorEmail", &DocumentRow::FurnizorEmail},
    {"FurnizorWeb", &DocumentRow::FurnizorWeb},
    {"FurnizorPunctLucru", &DocumentRow::FurnizorPunctLucru},
    {"ClientID", &DocumentRow::ClientID},
    {"ClientNume", &DocumentRow::ClientNume},
    {"ClientSediu", &DocumentRow::ClientSediu},
    {"ClientJudet", &DocumentRow::ClientJudet},
    {"ClientCodFiscal", &DocumentRow::ClientCodFiscal},
    {"ClientNrRegCom", &DocumentRow::ClientNrRegCom},
    {"ClientIban", &DocumentRow::ClientIban},
    {"ClientBanca", &DocumentRow::ClientBanca},
    {"ClientTelefon", &DocumentRow::ClientTelefon},
    {"ClientEmail", &DocumentRow::ClientEmail},
    {"EmitentNume", &DocumentRow::EmitentNume},
    {"EmitentCNP", &DocumentRow::EmitentCNP},
    {"DelegatNume", &DocumentRow::DelegatNume},
    {"DelegatCI", &DocumentRow::DelegatCI},
    {"DelegatAuto", &DocumentRow::DelegatAuto},
    {"Moneda", &DocumentRow::Moneda},
    {"TotalValoareValuta_Ron", &DocumentRow::TotalValoareValuta_Ron},
    {"CursValutar", &DocumentRow::CursValutar},
    {"ProdusTotalValoare", &DocumentRow::ProdusTotalValoare},
    {"ProdusTotalTVA", &DocumentRow::ProdusTotalTVA},
    {"ProdusTotalGENERAL", &DocumentRow::ProdusTotalGENERAL},
    {"RestDePlata", &DocumentRow::RestDePlata},
    {"Anulat", &DocumentRow::Anulat},
    {"Observatii", &DocumentRow::Observatii},
    {"ClientObservatii", &DocumentRow::ClientObservatii},
    {"ClientAfisazaObservatii", &DocumentRow::ClientAfisazaObservatii},
    {"FacturaCuTvaLaIncasare", &DocumentRow::FacturaCuTvaLaIncasare},
    {"FTLIcheckDataAvans", &DocumentRow::FTLIcheckDataAvans},
    {"FTLIcheckDataLivrare", &DocumentRow::FTLIcheckDataLivrare},
    {"FTLIDataAvans", &DocumentRow::FTLIDataAvans},
    {"FTLIDataLivrare", &DocumentRow::FTLIDataLivrare},
    {"FTLICotaTVA", &DocumentRow::FTLICotaTVA},
    {"FTLIAvansBazaIncasat", &DocumentRow::FTLIAvansBazaIncasat},
    {"FTLIAvansTvaIncasat", &DocumentRow::FTLIAvansTvaIncasat},
}};

}  // namespace quorint
