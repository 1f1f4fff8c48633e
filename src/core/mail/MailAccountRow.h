#pragma once

#include <optional>
#include <string>

namespace quorint {

// One row of tblMailAcount, NULL texts read as empty. Parola and ParolaCont hold the stored
// (scrambled) form.
struct MailAccountRow {
    int ID = 0;
    std::string TipServer{};
    std::string ServerSMTP{};
    std::string Port{};
    std::string NumeUtilizator{};
    std::string Email{};
    std::string Parola{};
    std::optional<bool> CheckAutentificare{};
    std::string NumeCont{};
    std::string ParolaCont{};
    std::optional<bool> Activ{};
};

}  // namespace quorint
