#pragma once

#include <string>

namespace quorint {

class Clock;
class Database;
class Prompter;
class RedirectReceiver;
class SpvService;

// The e-Factura tab of the configuration window: the application the company registered with
// the authority (client ID, secret, redirect address) and its authorisation. The secret is
// never given back: a kept one stays until another is typed.
class SpvAccountModel {
  public:
    static constexpr const char* kPasteText =
        "Dupa ce ati ales certificatul si ati permis accesul, browserul ajunge la adresa de "
        "redirectionare. Copiati adresa din bara browserului si lipiti-o aici:";

    SpvAccountModel(Database& db, SpvService& service, Prompter& prompter,
                    RedirectReceiver& receiver, const Clock& clock);

    // The fields as kept in the company file, the secret field empty.
    void Incarca();

    const std::string& clientId() const { return clientId_; }
    const std::string& redirectUri() const { return redirectUri_; }
    // The secret typed since the last load or save; never the kept one.
    const std::string& clientSecret() const { return clientSecret_; }
    bool secretKept() const { return secretKept_; }
    void setClientId(std::string text) { clientId_ = std::move(text); }
    void setClientSecret(std::string text) { clientSecret_ = std::move(text); }
    void setRedirectUri(std::string text) { redirectUri_ = std::move(text); }

    // The fields kept (the secret typed, or the one kept when none was typed); false, with
    // the user told, when one is missing or the address is not one the program can take.
    bool Salveaza();
    // "Autorizeaza": the fields kept, the browser opened at the authority's address, the
    // code received on this computer (a redirect to http://localhost:PORT/...) or from the
    // address the user pastes, and the tokens it gives kept. False, with the user told, when
    // the program was not authorised.
    bool Autorizeaza();

    // Where the company stands, in a sentence.
    std::string stare();

  private:
    Database& db_;
    SpvService& service_;
    Prompter& prompter_;
    RedirectReceiver& receiver_;
    const Clock& clock_;
    std::string clientId_;
    std::string clientSecret_;
    std::string redirectUri_;
    bool secretKept_ = false;
};

}  // namespace quorint
