#pragma once

#include <string>

namespace quorint {

// A client as its documents last described it, copied into a new collection row.
struct ClientSnapshot {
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
