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
    // Kept beside the row, in qxClientTara: the ISO 3166-1 code of the client's country, and
    // whether the client is a person rather than a business.
    std::string Tara{"RO"};
    bool PersoanaFizica = false;

    friend bool operator==(const ClientRow&, const ClientRow&) = default;
};

}  // namespace quorint
