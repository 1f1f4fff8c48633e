#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/foundation/storage/MappedColumn.h"
#include "core/text/ColumnAmount.h"
#include "core/text/ColumnDate.h"

namespace quorint {

// A collection, one payment received (tblIncasari), members named after the columns
// (kCollectionColumns maps them). Party fields are copies taken when it is recorded. Columns
// not named here are left NULL by a new row.
struct CollectionRow {
    // Kind of collection document, such as "Chitanta".
    std::string TipIncasare{};
    ColumnDate DataIncasare{};
    std::string SerieChitanta{};
    std::string NumarDocument{};
    // The invoices it pays, entries "<series><number> / <dd.MM.yyyy>" each ended by ", " or
    // "(partial), ".
    std::string Date_Factura{};
    ColumnAmount RestDePlata{};
    std::string FurnizorNume{};
    std::string FurnizorCodFiscal{};
    // ID of the client in tblDateClienti.
    std::int64_t ClientID = 0;
    std::string ClientNume{};
    std::string ClientCodFiscal{};
    ColumnAmount ValoareIncasare{};
    std::optional<bool> Anulat{};
    std::string Moneda{};
    ColumnAmount CursValutar{};
    ColumnAmount TotalValoare_Ron{};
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

// The columns of tblIncasari a collection writes, in table order. IDIncasare and FurnizorID
// were never written by the program and stay out.
inline constexpr std::array<MappedColumn<CollectionRow>, 26> kCollectionColumns{{
    {"TipIncasare", &CollectionRow::TipIncasare},
    {"DataIncasare", &CollectionRow::DataIncasare},
    {"SerieChitanta", &CollectionRow::SerieChitanta},
    {"NumarDocument", &CollectionRow::NumarDocument},
    {"Date_Factura", &CollectionRow::Date_Factura},
    {"RestDePlata", &CollectionRow::RestDePlata},
    {"FurnizorNume", &CollectionRow::FurnizorNume},
    {"FurnizorSediu", &CollectionRow::FurnizorSediu},
    {"FurnizorJudet", &CollectionRow::FurnizorJudet},
    {"FurnizorCodFiscal", &CollectionRow::FurnizorCodFiscal},
    {"FurnizorNrRegCom", &CollectionRow::FurnizorNrRegCom},
    {"FurnizorTelefon", &CollectionRow::FurnizorTelefon},
    {"FurnizorEmail", &CollectionRow::FurnizorEmail},
    {"FurnizorWeb", &CollectionRow::FurnizorWeb},
    {"FurnizorPunctLucru", &CollectionRow::FurnizorPunctLucru},
    {"ClientID", &CollectionRow::ClientID},
    {"ClientNume", &CollectionRow::ClientNume},
    {"ClientSediu", &CollectionRow::ClientSediu},
    {"ClientJudet", &CollectionRow::ClientJudet},
    {"ClientCodFiscal", &CollectionRow::ClientCodFiscal},
    {"ClientNrRegCom", &CollectionRow::ClientNrRegCom},
    {"ValoareIncasare", &CollectionRow::ValoareIncasare},
    {"Anulat", &CollectionRow::Anulat},
    {"Moneda", &CollectionRow::Moneda},
    {"CursValutar", &CollectionRow::CursValutar},
    {"TotalValoare_Ron", &CollectionRow::TotalValoare_Ron},
}};

}  // namespace quorint
