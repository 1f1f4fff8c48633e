#pragma once

#include <string>

namespace quorint {

// A client of the nomenclator (tblDateClienti), members named after the columns. Columns not
// named here are left NULL by a new row.
struct ClientRow {
    std::string ClientNume{};
    std::string ClientSediu{};
    std::string ClientJudet{};
    std::string ClientCodFiscal{};
    std::string ClientNrRegCom{};
    std::string ClientIban{};
    std::string ClientBanca{};
    std::string ClientTelefon{};
    std::string ClientEmail{};
};

}  // namespace quorint
