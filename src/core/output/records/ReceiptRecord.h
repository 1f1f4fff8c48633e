#pragma once

#include <string>

#include "core/text/Amount.h"
#include "core/text/ColumnAmount.h"

namespace quorint {

// What a printed receipt shows, read from one collection row (tblIncasari).
struct ReceiptRecord {
    // dd.MM.yyyy.
    std::string DataIncasare{};
    std::string SerieChitanta{};
    std::string NumarDocument{};
    // "reprezentand contravaloare: " and the paid invoices without their terminator.
    std::string paid{};
    std::string FurnizorNume{};
    std::string FurnizorSediu{};
    std::string FurnizorJudet{};
    std::string FurnizorCodFiscal{};
    std::string FurnizorNrRegCom{};
    std::string FurnizorTelefon{};
    std::string FurnizorEmail{};
    std::string FurnizorWeb{};
    std::string FurnizorPunctLucru{};
    std::string ClientNume{};
    std::string ClientSediu{};
    std::string ClientJudet{};
    std::string ClientCodFiscal{};
    std::string ClientNrRegCom{};
    Amount ValoareIncasare{};
    // "Lei" for RON.
    std::string Moneda{};
    // Printed as stored.
    ColumnAmount CursValutar{};
    Amount TotalValoare_Ron{};
    bool Anulat = false;
};

}  // namespace quorint
