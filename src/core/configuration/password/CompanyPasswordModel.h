#pragma once

#include <string>

#include "core/foundation/registry/CompanyRekey.h"

namespace quorint {

class CompanyConnection;
class Prompter;

// "Parola firmei" on the configuration window's "Backup" tab: a password of the company's own
// set, changed or removed. The file is encrypted again with it at once (CompanyConnection::
// changePassword), safely against a kill at any moment; the program then ends, since the
// connection it holds still refers to the file as it was, and the next start asks for the
// password. Without one the company keeps the program's key, which every copy of the program
// knows.
class CompanyPasswordModel {
  public:
    static constexpr const char* kTitle = "Parola firmei";
    static constexpr const char* kEndTitle = "Inchide Quorint";
    static constexpr const char* kEmpty = "Introduceti parola noua a firmei !";
    static constexpr const char* kMismatch = "Parola si confirmarea ei nu coincid !";
    static constexpr const char* kProgramKey =
        "Aceasta este parola programului, pe care o are oricine are programul: alegeti alta !";
    static constexpr const char* kChanged =
        "Parola firmei a fost schimbata.\r\n"
        "Pastrati-o intr-un loc sigur: fara ea datele firmei si copiile lor de siguranta nu mai "
        "pot fi deschise.\r\n\r\nReporniti Quorint !";
    static constexpr const char* kRemoveQuestion =
        "Eliminati parola firmei ?\r\n"
        "Baza de date va fi protejata doar de parola programului, pe care o are oricine are "
        "programul.";
    static constexpr const char* kRemoved =
        "Parola firmei a fost eliminata.\r\n\r\nReporniti Quorint !";
    static constexpr const char* kNotChanged = "Parola firmei nu a fost schimbata.";
    static constexpr const char* kOnServer =
        "Firma este pe un server: o protejeaza utilizatorul si parola ei de pe server, nu o "
        "parola a firmei.";

    // `programKey` is DatabasePassword of config.ini.
    CompanyPasswordModel(CompanyConnection& connection, std::string programKey, Prompter& prompter);

    // "Parola noua:" and "Confirmare parola:".
    void setNewPassword(std::string text) { newPassword_ = std::move(text); }
    void setConfirmation(std::string text) { confirmation_ = std::move(text); }
    const std::string& newPassword() const { return newPassword_; }
    const std::string& confirmation() const { return confirmation_; }

    // The company lives in a file, which a password of its own can protect; a company on a
    // server is guarded by the server's login.
    bool onFile() const;
    // The company has a password of its own; "Elimina parola" is enabled only then.
    bool hasOwnPassword() const;
    // "Firma are o parola proprie.", the program's key, or the server that guards it.
    std::string state() const;

    // "Schimba parola": the checks, then the re-key; true when done, and the user has read
    // that the program ends. `observer` sees the re-key's steps. Refused on a server.
    bool Schimba(const CompanyRekey::Observer& observer = {});
    // "Elimina parola": asked first; true when done, and the program ends.
    bool Elimina(const CompanyRekey::Observer& observer = {});

  private:
    bool rekey(const std::string& password, const char* done,
               const CompanyRekey::Observer& observer);

    CompanyConnection& connection_;
    std::string programKey_;
    Prompter& prompter_;
    std::string newPassword_;
    std::string confirmation_;
};

}  // namespace quorint
