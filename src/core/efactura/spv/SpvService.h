#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/DocumentStore.h"
#include "core/efactura/spv/SpvClient.h"
#include "core/efactura/spv/SpvInboxStore.h"

namespace quorint {

class Clock;
class Database;
class Prompter;

// The company's traffic with the e-Factura online system: the application and its tokens,
// sending invoices, following them to the authority's decision and keeping its answer, and the
// invoices suppliers sent. An invoice is never uploaded twice without the user's say: one whose
// upload answer was lost is asked about first, one in progress is asked after first. Every
// message names the invoice and is told through the Prompter, titled kTitle.
class SpvService {
  public:
    static constexpr const char* kTitle = "e-Factura SPV";

    // One invoice's state as a list shows it.
    static constexpr const char* kNotSent = "netrimis";

    SpvService(Database& db, Prompter& prompter, const Clock& clock, SpvClient client,
               std::filesystem::path archiveFolder);

    // The application the user registered with the authority; each value is required and the
    // redirect address is an https address or one on this computer.
    bool setApplication(const std::string& clientId, const std::string& clientSecret,
                        const std::string& redirectUri);
    // Where the browser goes to allow the application; empty, with the user told, when no
    // application is kept.
    std::optional<std::string> authorizationAddress();
    // The code the authority sent to the redirect address, or the whole address the browser
    // ended on; the tokens it gives are kept.
    bool authorize(const std::string& answer);
    // Tokens obtained elsewhere, for scripts; the access token is required.
    bool setTokens(const std::string& accessToken, const std::string& refreshToken);

    // Exports and uploads the invoice; false, with the user told, when it was not uploaded.
    bool send(const DocumentStore::Key& key);
    struct Batch {
        int sent = 0;
        int notSent = 0;
        // The system could not be reached or did not take the program's authorisation: the
        // invoices after the one told about were not tried (and are counted as not sent).
        bool stopped = false;
    };
    // The invoices in order. An invoice refused for its own faults leaves the others to go; a
    // failure of the connection or of the authorisation, which the next invoice would meet
    // too, stops the batch after one message.
    Batch sendAll(const std::vector<DocumentStore::Key>& keys);
    // Every invoice not cancelled and never sent, oldest first.
    Batch sendAllUnsent();

    struct Followed {
        DocumentStore::Key key;
        // SpvInvoiceStore's state after asking.
        std::string stare;
        // The authority's messages of a refused invoice, or why asking failed.
        std::string message;
    };
    // Asks the state of every invoice in progress (or of that one) and keeps the answer of a
    // decided one, in the company file and as a file in the archive folder.
    std::vector<Followed> follow(const std::optional<DocumentStore::Key>& only = std::nullopt);

    // The invoices suppliers sent in the last `days` days, each archive downloaded once, with
    // those listed before; empty, with the user told, when the list cannot be had.
    std::optional<std::vector<SpvInboxStore::Received>> inbox(int days);
    // Writes every received archive into `folder` as <message id>.zip; the count written.
    std::optional<int> writeInbox(const std::filesystem::path& folder);
    // The authority's PDF of a received invoice, asked once and kept beside the archives
    // (primite/<message id>.pdf); empty, with the user told, when there is none to show.
    std::optional<std::filesystem::path> receivedPdf(const std::string& idMesaj);

    // "netrimis", "necunoscut", "in prelucrare", "ok" or "nok".
    static std::string stateOf(Database& db, std::int64_t documentId);

  private:
    enum class Sent { Done, NotSent, Stopped };
    Sent sendOne(const DocumentStore::Key& key);
    std::optional<std::string> token();
    bool renew();
    // `request(token)`, asked once more with a renewed token when the authority did not take
    // the first; `access` is left holding the token last used.
    template <typename Request>
    auto authorized(std::string& access, Request request) -> decltype(request(access));
    std::string now() const;
    // The company's fiscal code, digits only, as the system names it.
    std::string sellerCode();
    void tell(const std::string& text);
    bool followOne(std::int64_t documentId, const DocumentStore::Key& key, Followed& followed);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    SpvClient client_;
    std::filesystem::path archiveFolder_;
};

}  // namespace quorint
