#pragma once

#include <string>

namespace quorint {

// The fields of the mail tab: the settings in force. `login` and `loginPassword` are the
// account's NumeCont and ParolaCont, `password` is Parola (used by Gmail); the passwords hold
// clear text, except for the maker's relay, whose login password stays in its stored
// scrambled form.
struct MailFields {
    std::string server{};
    std::string port{};
    std::string userName{};
    std::string email{};
    std::string password{};
    bool authenticate = false;
    std::string login{};
    std::string loginPassword{};
};

}  // namespace quorint
