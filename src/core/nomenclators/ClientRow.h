#pragma once

#include <optional>
#include <string>

namespace quorint {

// A client of the nomenclator (tblDateClienti), members named after the columns.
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
    std::string ClientObservatii{};
    // Print the remarks on documents; nullopt is a row that never set it.
    std::optional<bool> ClientAfisazaObservatii{};

    friend bool operator==(const ClientRow&, const ClientRow&) = default;
};

}  // namespace quorint
