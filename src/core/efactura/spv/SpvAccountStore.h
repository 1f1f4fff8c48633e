#pragma once

#include <cstdint>
#include <string>

namespace quorint {

class Database;

// The SQL of qxSpvCont: the application the user registered with the tax authority for the
// e-Factura online system, and its tokens. They live in the company file, which is encrypted,
// and never in a settings file or on a command line.
class SpvAccountStore {
  public:
    struct Account {
        std::string ClientId;
        std::string ClientSecret;
        std::string RedirectUri;
        std::string AccessToken;
        std::string RefreshToken;
        // When the access token stops being taken, in seconds since 1970; 0 for unknown.
        std::int64_t ExpiraLa = 0;
    };

    explicit SpvAccountStore(Database& db);

    // Empty texts when nothing was kept.
    Account load();
    void saveApplication(const std::string& clientId, const std::string& clientSecret,
                         const std::string& redirectUri);
    void saveTokens(const std::string& accessToken, const std::string& refreshToken,
                    std::int64_t expiresAt);

  private:
    // The one row, made when missing.
    void ensureRow();

    Database& db_;
};

}  // namespace quorint
