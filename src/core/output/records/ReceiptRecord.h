#pragma once

#include <string>
#include <vector>

namespace quorint {

// What a printed receipt shows, read from one collection row (tblIncasari).
struct ReceiptRecord {
    // dd.MM.yyyy.
    std::string DataIncasare{};
    std::string SerieChitanta{};
    std::string NumarDocument{};
    // "reprezentand contravaloare: " and the paid invoices without their terminator, split
    // into at most 5 rows.
    std::vector<std::string> paidRows{};
    std::string FurnizorNume{};
    // The supplier's address in at most 2 rows, and how many rows it takes.
    std::vector<std::string> FurnizorSediu{};
    int furnizorSediuRows = 0;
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
    std::string ValoareIncasare{};
    // "Lei" for RON.
    std::string Moneda{};
    std::string CursValutar{};
    std::string TotalValoare_Ron{};
    bool Anulat = false;
};

}  // namespace quorint
