#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/HttpClient.h"

namespace quorint {

// The tax authority's e-Factura online system (SPV) over its public API: OAuth2 tokens from
// the authorisation host, then with a bearer token the upload of an invoice, the state of an
// upload, the download of the authority's answer and the list of messages. Every answer is
// read strictly; whatever is not what the documentation says is a failure, never a guess.
// Messages are Romanian sentences.
class SpvClient {
  public:
    struct Endpoints {
        // "https://api.anaf.ro"
        std::string apiUrl;
        // "https://logincert.anaf.ro"
        std::string authUrl;
        // "prod" or "test"
        std::string environment;
    };
    struct Application {
        std::string clientId;
        std::string clientSecret;
        std::string redirectUri;
    };
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    enum class Outcome {
        Done,
        // The authority answered and said no; the message says why.
        Refused,
        // The token was not taken (HTTP 401).
        Unauthorized,
        // Nothing reached the authority, or it could not answer: sending again is safe.
        Failed,
        // The request may have reached the authority but its answer did not come back.
        Lost,
    };

    struct Tokens {
        Outcome outcome = Outcome::Failed;
        std::string accessToken;
        std::string refreshToken;
        // Seconds the access token is taken for; 0 when the answer did not say.
        std::int64_t expiresIn = 0;
        std::string message;
    };
    struct Upload {
        Outcome outcome = Outcome::Failed;
        std::string index;
        std::string message;
    };
    struct State {
        Outcome outcome = Outcome::Failed;
        // "ok", "nok", "in prelucrare" or "XML cu erori nepreluat de sistem".
        std::string stare;
        std::string idDescarcare;
        std::string message;
    };
    struct Download {
        Outcome outcome = Outcome::Failed;
        std::string archive;
        std::string message;
    };
    struct Message {
        std::string id;
        // "YYYYMMDDHHMM"
        std::string dataCreare;
        std::string cif;
        std::string idSolicitare;
        std::string detalii;
        // "FACTURA PRIMITA", "FACTURA TRIMISA", "ERORI FACTURA", …
        std::string tip;
    };
    struct Messages {
        Outcome outcome = Outcome::Failed;
        std::vector<Message> messages;
        std::string message;
    };
    struct Rendering {
        Outcome outcome = Outcome::Failed;
        std::string pdf;
        std::string message;
    };

    SpvClient(Endpoints endpoints, HttpClient http, Sleep sleep);

    // Where the user's browser goes to choose the certificate and allow the application.
    std::string authorizeUrl(const Application& application) const;
    Tokens exchangeCode(const Application& application, const std::string& code) const;
    Tokens refresh(const Application& application, const std::string& refreshToken) const;

    // `cif` is the seller's fiscal code, digits only; `foreign` for a buyer without a Romanian
    // code (extern=DA).
    Upload upload(const std::string& token, const std::string& xml, const std::string& cif,
                  bool foreign) const;
    State state(const std::string& token, const std::string& index) const;
    Download download(const std::string& token, const std::string& id) const;
    // The messages of the last `days` days (1 to 60) for the company `cif`.
    Messages messages(const std::string& token, const std::string& cif, int days) const;
    // The authority's own PDF of an invoice or credit note (`transformare`), without checking
    // it again: it is one the system already took in.
    Rendering render(const std::string& token, const std::string& xml) const;

    static std::string percentEncoded(const std::string& text);

  private:
    // A request with the bearer token, tried again after a growing pause when the authority is
    // busy (429) or down (503), and for requests that change nothing also after 502 and 504,
    // which an upload may have passed.
    HttpClient::Response call(const std::string& token, const std::string& url,
                              const std::string* body, bool retryServerErrors) const;
    Tokens tokens(const std::string& form) const;
    std::string api(const std::string& operation) const;

    Endpoints endpoints_;
    HttpClient http_;
    Sleep sleep_;
};

}  // namespace quorint
