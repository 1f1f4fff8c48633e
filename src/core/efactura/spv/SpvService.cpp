/*
 * Connects the program's database to the e-Factura online system through SpvClient: saves the
 * registered application and its tokens, uploads invoices, follows their processing and downloads
 * received invoices. Most network calls pass through authorized, which on an Unauthorized answer
 * renews the token and tries once more, while token renews ahead of a known expiry. Upload state
 * lives in SpvInvoiceStore: a row is marked kUnknown and committed before the upload, so a lost
 * answer leaves a trace that makes the next send ask the user, and the outcome then turns the row
 * into kInProgress, removes it, or leaves it. followOne later asks for the state, downloads the
 * archive, writes it under archiveFolder_ and records the decision. Problems reach the user as
 * prompter_ warnings.
 */
#include "core/efactura/spv/SpvService.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "core/configuration/SupplierStore.h"
#include "core/documents/series/DocumentTypes.h"
#include "core/efactura/ElectronicInvoiceBuilder.h"
#include "core/efactura/UblWriter.h"
#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvArchive.h"
#include "core/efactura/spv/SpvInvoiceStore.h"
#include "core/efactura/spv/SpvReceivedInvoice.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/output/files/FileNameStem.h"
#include "core/platform/Clock.h"
#include "core/platform/Prompter.h"
#include "core/text/AsciiText.h"
#include "core/text/CountryCodes.h"

namespace quorint {

namespace {

using Outcome = SpvClient::Outcome;

// Where the user authorises the program, in the window and in a script.
constexpr const char* kWhereToAuthorise =
    "(Configurare, fila e-Factura, butonul Autorizeaza; sau quorint-cli efactura auth)";

// A token taken for less than this is renewed before a request.
constexpr std::int64_t kRenewMargin = 120;

// Example: Key {"Factura", "AB", "12"} gives "Factura AB12": series and number are joined without
// a space.
std::string labelOf(const DocumentStore::Key& key) {
    return key.TipDocument + " " + key.SerieDocument + key.NumarDocument;
}

// Seconds since the clock's epoch, the same unit stored in ExpiraLa.
std::int64_t secondsOf(const Clock& clock) {
    return std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count();
}

// The code the authority put in the redirect address ("…?code=abc&state=…"), or the text
// itself when it is a bare code.
std::string codeOf(const std::string& answer) {
    // Example: "…/cb?state=x&code=abc" skips "state=x" and returns "abc"; text without '?' is
    // returned whole as a bare code, and a query without a code= pair gives empty, which authorize
    // reports.
    const std::string trimmed(AsciiText::trimWhitespace(answer));
    const std::size_t query = trimmed.find('?');
    if (query == std::string::npos) return trimmed;
    std::size_t at = query + 1;
    while (at < trimmed.size()) {
        // find gives npos for the last pair; min clamps it to the end of the text, and at then
        // passes the end and stops the loop.
        const std::size_t end = std::min(trimmed.find('&', at), trimmed.size());
        const std::string_view pair(trimmed.data() + at, end - at);
        if (pair.starts_with("code=")) return std::string(pair.substr(5));
        at = end + 1;
    }
    return {};
}

// The supplier of a received invoice, as the system names it in the message's details
// ("… emisa de cif_emitent=14273906 pentru cif_beneficiar=…"); the message's own fiscal code,
// which may be the company's, when the details do not say.
std::string senderOf(const SpvClient::Message& message) {
    static constexpr std::string_view kSender = "cif_emitent=";
    const std::size_t at = message.detalii.find(kSender);
    if (at == std::string::npos) return message.cif;
    const std::size_t from = at + kSender.size();
    // The code runs over the digits after "cif_emitent=" up to the first non-digit; when the
    // digits reach the end, npos makes substr take the rest.
    const std::size_t end = message.detalii.find_first_not_of("0123456789", from);
    const std::string code =
        message.detalii.substr(from, end == std::string::npos ? end : end - from);
    // "cif_emitent=" followed directly by a non-digit yields an empty code, and the message's own
    // code is used.
    return code.empty() ? message.cif : code;
}

// Works for every SpvClient result type that carries an outcome field.
template <typename Result>
bool unauthorized(const Result& result) {
    return result.outcome == Outcome::Unauthorized;
}

}  // namespace

// The service owns the moved-in client but only refers to db, prompter and clock, which must
// outlive it.
SpvService::SpvService(Database& db, Prompter& prompter, const Clock& clock, SpvClient client,
                       std::filesystem::path archiveFolder)
    : db_(db),
      prompter_(prompter),
      clock_(clock),
      client_(std::move(client)),
      archiveFolder_(std::move(archiveFolder)) {}

void SpvService::tell(const std::string& text) {
    prompter_.showMessage(MessageIcon::Warning, text, kTitle);
}

// Local time as "YYYY-MM-DD HH:MM:SS": 19 characters plus the terminator fill text[20], and the
// form sorts as text in SpvInvoiceStore.inState.
std::string SpvService::now() const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(clock_.now());
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[20] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

bool SpvService::setApplication(const std::string& clientId, const std::string& clientSecret,
                                const std::string& redirectUri) {
    // The trimmed values are what is checked and saved, not the raw inputs.
    const std::string redirect(AsciiText::trimWhitespace(redirectUri));
    if (AsciiText::trimWhitespace(clientId).empty() ||
        AsciiText::trimWhitespace(clientSecret).empty()) {
        tell(
            "Introduceti Client ID si Client Secret, asa cum le-ati primit la inregistrarea "
            "aplicatiei in SPV.");
        return false;
    }
    const bool local =
        redirect.starts_with("http://localhost:") || redirect.starts_with("http://127.0.0.1:");
    if (!redirect.starts_with("https://") && !local) {
        tell("Adresa de redirectionare \"" + redirect +
             "\" trebuie sa inceapa cu https:// sau sa fie pe acest calculator "
             "(http://localhost:PORT/...).");
        return false;
    }
    // A DatabaseError while saving is reported and gives false before commit is reached.
    try {
        Transaction transaction(db_);
        SpvAccountStore(db_).saveApplication(std::string(AsciiText::trimWhitespace(clientId)),
                                             std::string(AsciiText::trimWhitespace(clientSecret)),
                                             redirect);
        transaction.commit();
    } catch (const DatabaseError&) {
        tell("Datele aplicatiei SPV nu au putut fi salvate.");
        return false;
    }
    return true;
}

std::optional<std::string> SpvService::authorizationAddress() {
    const SpvAccountStore::Account account = SpvAccountStore(db_).load();
    if (account.ClientId.empty()) {
        tell(
            "Aplicatia nu este inregistrata: introduceti intai Client ID, Client Secret si "
            "adresa de redirectionare primite de la ANAF.");
        return std::nullopt;
    }
    // The address the user opens to grant access; the address the authority redirects to
    // afterwards is what authorize expects.
    return client_.authorizeUrl({account.ClientId, account.ClientSecret, account.RedirectUri});
}

// Needs the application saved by setApplication; the code taken from the answer is exchanged for
// tokens, which are saved with their expiry.
bool SpvService::authorize(const std::string& answer) {
    const SpvAccountStore::Account account = SpvAccountStore(db_).load();
    if (account.ClientId.empty()) {
        tell(
            "Aplicatia nu este inregistrata: introduceti intai Client ID, Client Secret si "
            "adresa de redirectionare primite de la ANAF.");
        return false;
    }
    const std::string code = codeOf(answer);
    if (code.empty()) {
        tell("Adresa primita nu contine codul de autorizare (code=...).");
        return false;
    }
    const SpvClient::Tokens tokens =
        client_.exchangeCode({account.ClientId, account.ClientSecret, account.RedirectUri}, code);
    if (tokens.outcome != Outcome::Done) {
        tell(tokens.message);
        return false;
    }
    Transaction transaction(db_);
    // An expiresIn of zero or less stores ExpiraLa 0, which token reads as no known expiry;
    // otherwise, at second 1000 with expiresIn 3600, ExpiraLa is 4600.
    SpvAccountStore(db_).saveTokens(
        tokens.accessToken, tokens.refreshToken,
        tokens.expiresIn > 0 ? secondsOf(clock_) + tokens.expiresIn : 0);
    transaction.commit();
    return true;
}

// Tokens entered by hand have no known expiry, so ExpiraLa is 0; an empty refresh token later
// makes renew return false.
bool SpvService::setTokens(const std::string& accessToken, const std::string& refreshToken) {
    const std::string access(AsciiText::trimWhitespace(accessToken));
    if (access.empty()) {
        tell("Tokenul de acces lipseste.");
        return false;
    }
    Transaction transaction(db_);
    SpvAccountStore(db_).saveTokens(access, std::string(AsciiText::trimWhitespace(refreshToken)),
                                    0);
    transaction.commit();
    return true;
}

template <typename Request>
auto SpvService::authorized(std::string& access, Request request) -> decltype(request(access)) {
    auto result = request(access);
    if (unauthorized(result) && renew()) {
        if (const auto renewed = token()) {
            access = *renewed;
            result = request(access);
        }
    }
    return result;
}

// Needs a stored refresh token; an answer other than Done returns false and leaves the stored
// tokens as they were.
bool SpvService::renew() {
    const SpvAccountStore::Account account = SpvAccountStore(db_).load();
    if (account.RefreshToken.empty()) return false;
    const SpvClient::Tokens tokens = client_.refresh(
        {account.ClientId, account.ClientSecret, account.RedirectUri}, account.RefreshToken);
    if (tokens.outcome != Outcome::Done) return false;
    Transaction transaction(db_);
    // When the answer carries no new refresh token, the old one is kept.
    SpvAccountStore(db_).saveTokens(
        tokens.accessToken,
        tokens.refreshToken.empty() ? account.RefreshToken : tokens.refreshToken,
        tokens.expiresIn > 0 ? secondsOf(clock_) + tokens.expiresIn : 0);
    transaction.commit();
    return true;
}

std::optional<std::string> SpvService::token() {
    SpvAccountStore::Account account = SpvAccountStore(db_).load();
    if (account.AccessToken.empty()) {
        tell(std::string(
                 "Programul nu este autorizat in SPV: autorizati-l cu certificatul digital ") +
             kWhereToAuthorise + ".");
        return std::nullopt;
    }
    // Renews once within kRenewMargin of expiry: with ExpiraLa 4600 renewal starts at second 4480.
    // If renewal fails the old token is still returned, and authorized handles a rejection; after
    // success the account is loaded again to get the new token.
    if (account.ExpiraLa != 0 && secondsOf(clock_) + kRenewMargin >= account.ExpiraLa && renew()) {
        account = SpvAccountStore(db_).load();
    }
    return account.AccessToken;
}

// Keeps only the digits of the stored fiscal code, so "RO 123" gives "123".
std::string SpvService::sellerCode() {
    std::string code;
    for (const char c : SupplierStore(db_).load().FurnizorCodFiscal) {
        if (c >= '0' && c <= '9') code += c;
    }
    return code;
}

// Both NotSent and Stopped give false.
bool SpvService::send(const DocumentStore::Key& key) { return sendOne(key) == Sent::Done; }

// NotSent concerns only this invoice; Stopped (no token, lost answer, authorization or transport
// failure) tells sendAll not to try the rest.
SpvService::Sent SpvService::sendOne(const DocumentStore::Key& key) {
    const std::string label = labelOf(key);
    ElectronicInvoiceBuilder::Result built;
    try {
        built = ElectronicInvoiceBuilder(db_).build(key);
    } catch (const DatabaseError&) {
        tell(label + ": datele facturii nu au putut fi citite din baza de date.");
        return Sent::NotSent;
    }
    if (!built.invoice) {
        std::string text = label + " nu poate fi trimisa in SPV. Corectati:\n";
        for (const std::string& fault : built.missing) text += "\n- " + fault;
        tell(text);
        return Sent::NotSent;
    }
    const std::int64_t id = built.documentId;
    SpvInvoiceStore invoices(db_);
    // An existing row decides whether to send: kAccepted and kInProgress block, kUnknown asks the
    // user, and kRefused goes on to a resend.
    if (auto earlier = invoices.find(id)) {
        if (earlier->Stare == SpvInvoiceStore::kInProgress) {
            // The earlier upload may have been decided meanwhile: its state decides.
            Followed followed{key, earlier->Stare, {}};
            // followOne may change the row, so it is read again; if following fails the row stays
            // kInProgress and the check below refuses.
            followOne(id, key, followed);
            earlier = invoices.find(id);
        }
        if (earlier->Stare == SpvInvoiceStore::kAccepted) {
            tell(label + " a fost deja primita in SPV (index " + earlier->IndexIncarcare +
                 "); nu se trimite a doua oara.");
            return Sent::NotSent;
        }
        if (earlier->Stare == SpvInvoiceStore::kInProgress) {
            tell(label + " a fost deja trimisa in SPV (index " + earlier->IndexIncarcare +
                 ") si este in prelucrare; nu se trimite a doua oara.");
            return Sent::NotSent;
        }
        if (earlier->Stare == SpvInvoiceStore::kUnknown &&
            !prompter_.askYesNo(MessageIcon::Warning,
                                "Raspunsul SPV la trimiterea din " + earlier->DataIncarcare +
                                    " a facturii " + label +
                                    " nu a ajuns: factura poate fi deja in SPV. Verificati lista "
                                    "mesajelor din SPV.\n\nTrimiteti factura din nou ?",
                                kTitle)) {
            return Sent::NotSent;
        }
    }

    const std::string xml = UblWriter::write(*built.invoice);
    const ElectronicInvoice::Party& seller = built.invoice->seller;
    // With a VAT id its first two characters are dropped; without one the legal id is sent.
    const std::string cif = seller.vatId.empty() ? seller.legalId : seller.vatId.substr(2);
    // A buyer outside Romania marks the upload as foreign.
    const bool foreign = built.invoice->buyer.country != CountryCodes::kRomania;
    auto access = token();
    if (!access) return Sent::Stopped;
    {
        // Committed before the network call so that a lost answer or a crash leaves the row at
        // kUnknown, and the next send asks first.
        Transaction transaction(db_);
        invoices.beginUpload(id, now());
        transaction.commit();
    }
    const SpvClient::Upload upload = authorized(*access, [&](const std::string& bearer) {
        return client_.upload(bearer, xml, cif, foreign);
    });
    // One transaction records the outcome; on Lost nothing is changed, so the row stays kUnknown.
    Transaction transaction(db_);
    switch (upload.outcome) {
        case Outcome::Done:
            invoices.uploaded(id, upload.index, now());
            transaction.commit();
            return Sent::Done;
        case Outcome::Lost:
            transaction.commit();
            tell(label + ": raspunsul SPV nu a ajuns (" + upload.message +
                 "). Factura poate fi deja in SPV; verificati lista mesajelor inainte de a o "
                 "trimite din nou.");
            return Sent::Stopped;
        // Reached only after authorized's retry with a renewed token was also rejected; nothing
        // was sent, so the row is removed.
        case Outcome::Unauthorized:
            invoices.forget(id);
            transaction.commit();
            tell(label +
                 " nu a fost trimisa: autorizarea SPV nu mai este valabila; autorizati "
                 "programul din nou " +
                 std::string(kWhereToAuthorise) + ".");
            return Sent::Stopped;
        case Outcome::Refused:
            invoices.forget(id);
            transaction.commit();
            tell(label + " a fost respinsa la incarcare in SPV:\n" + upload.message);
            return Sent::NotSent;
        case Outcome::Failed:
            invoices.forget(id);
            transaction.commit();
            tell(label + " nu a fost trimisa: " + upload.message);
            return Sent::Stopped;
    }
    return Sent::NotSent;
}

// Stops at the first Stopped result and counts it and all later keys as not sent: with 5 keys, two
// Done and the third Stopped (i = 2), notSent is 1 + (5 - 2 - 1) = 3 and sent is 2.
SpvService::Batch SpvService::sendAll(const std::vector<DocumentStore::Key>& keys) {
    Batch batch;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Sent sent = sendOne(keys[i]);
        if (sent == Sent::Done) {
            ++batch.sent;
            continue;
        }
        ++batch.notSent;
        if (sent == Sent::Stopped) {
            batch.stopped = true;
            batch.notSent += static_cast<int>(keys.size() - i - 1);
            break;
        }
    }
    return batch;
}

// A DatabaseError while listing gives an empty Batch; invoices with a kUnknown row are not listed
// by unsent, so they are never resent here.
SpvService::Batch SpvService::sendAllUnsent() {
    std::vector<DocumentStore::Key> keys;
    try {
        for (SpvInvoiceStore::Pending& unsent : SpvInvoiceStore(db_).unsent()) {
            keys.push_back(std::move(unsent.key));
        }
    } catch (const DatabaseError&) {
        tell("Facturile netrimise nu au putut fi citite din baza de date.");
        return {};
    }
    return sendAll(keys);
}

// True when the state was read: still in progress, or now decided and recorded. False when there
// is no in-progress row, no token, or a request failed, with the reason in followed.message where
// one is known.
bool SpvService::followOne(std::int64_t documentId, const DocumentStore::Key& key,
                           Followed& followed) {
    SpvInvoiceStore invoices(db_);
    const auto invoice = invoices.find(documentId);
    if (!invoice || invoice->Stare != SpvInvoiceStore::kInProgress) return false;
    auto access = token();
    if (!access) return false;
    const SpvClient::State state = authorized(*access, [&](const std::string& bearer) {
        return client_.state(bearer, invoice->IndexIncarcare);
    });
    if (state.outcome != Outcome::Done) {
        followed.message = unauthorized(state)
                               ? std::string(
                                     "autorizarea SPV nu mai este valabila; autorizati "
                                     "programul din nou ") +
                                     kWhereToAuthorise + "."
                               : state.message;
        return false;
    }
    // Still being processed: nothing is recorded.
    if (state.stare == SpvInvoiceStore::kInProgress) return true;
    std::string archive;
    // Without a download id the decision is recorded with no archive.
    if (!state.idDescarcare.empty()) {
        const SpvClient::Download download = authorized(*access, [&](const std::string& bearer) {
            return client_.download(bearer, state.idDescarcare);
        });
        if (download.outcome != Outcome::Done) {
            // Asked again next time: the decision is kept only with its archive.
            followed.message = download.message;
            return false;
        }
        archive = download.archive;
    }
    // Any state other than kAccepted is recorded as kRefused.
    const bool accepted = state.stare == SpvInvoiceStore::kAccepted;
    std::string messages;
    if (!accepted) {
        // The archive's error lines are joined with newlines ("E1" and "E2" give "E1\nE2"); with
        // none, the state text itself becomes the message.
        for (const std::string& error : SpvArchive::errors(archive)) {
            messages += (messages.empty() ? "" : "\n") + error;
        }
        if (messages.empty()) messages = state.stare;
    }
    // The file name comes from series, number and upload index, with "_erori" for a refusal: "AB",
    // "12" and "500" give "AB12_500_erori" before FileNameStem::safe. A failed write is reported
    // in followed.message but the decision is still recorded.
    if (!archive.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(archiveFolder_, ignored);
        const std::filesystem::path file =
            archiveFolder_ /
            (FileNameStem::safe(key.SerieDocument + key.NumarDocument + "_" +
                                invoice->IndexIncarcare + (accepted ? "" : "_erori")) +
             ".zip");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
        if (!out) followed.message = "Arhiva nu a putut fi scrisa in " + file.string() + ".";
    }
    // The decision and its archive are stored together in one transaction.
    Transaction transaction(db_);
    invoices.decided(documentId, accepted ? SpvInvoiceStore::kAccepted : SpvInvoiceStore::kRefused,
                     now(), state.idDescarcare, messages);
    if (!archive.empty()) invoices.keepArchive(documentId, archive);
    transaction.commit();
    followed.stare = accepted ? SpvInvoiceStore::kAccepted : SpvInvoiceStore::kRefused;
    if (!accepted) followed.message = messages;
    return true;
}

// With `only`, just that document is followed, and followOne skips it unless it is in progress;
// without, every kInProgress invoice is followed. Each entry reports the stored state afterwards.
std::vector<SpvService::Followed> SpvService::follow(
    const std::optional<DocumentStore::Key>& only) {
    std::vector<Followed> followed;
    DocumentStore documents(db_);
    std::vector<std::int64_t> ids;
    if (only) {
        const auto stored = documents.document(*only);
        if (!stored) {
            tell(labelOf(*only) + " nu exista.");
            return followed;
        }
        ids.push_back(stored->ID);
    } else {
        for (const auto& invoice : SpvInvoiceStore(db_).inState(SpvInvoiceStore::kInProgress)) {
            ids.push_back(invoice.DocumentID);
        }
    }
    for (const std::int64_t id : ids) {
        const auto key = documents.keyOf(id);
        // Ids whose document key can no longer be found are skipped.
        if (!key) continue;
        const auto before = SpvInvoiceStore(db_).find(id);
        // kNotSent stands for a document that has no qxSpvFactura row.
        Followed one{*key, before ? before->Stare : std::string(kNotSent), {}};
        followOne(id, *key, one);
        if (const auto after = SpvInvoiceStore(db_).find(id)) {
            one.stare = after->Stare;
            // When following left no message, the stored Mesaje, such as an earlier refusal's
            // errors, is shown.
            if (one.message.empty()) one.message = after->Mesaje;
        }
        followed.push_back(std::move(one));
    }
    return followed;
}

// Lists the system's messages of the last `days` days for the seller's fiscal code, records each
// received invoice once and downloads its archive when none is stored yet. A failed download is
// reported and skipped so the rest continue; the whole stored inbox is returned.
std::optional<std::vector<SpvInboxStore::Received>> SpvService::inbox(int days) {
    auto access = token();
    if (!access) return std::nullopt;
    const std::string cif = sellerCode();
    const SpvClient::Messages listed = authorized(
        *access, [&](const std::string& bearer) { return client_.messages(bearer, cif, days); });
    if (listed.outcome != Outcome::Done) {
        tell("Lista facturilor primite nu a putut fi citita: " +
             (unauthorized(listed) ? std::string("autorizarea SPV nu mai este valabila.")
                                   : listed.message));
        return std::nullopt;
    }
    SpvInboxStore inbox(db_);
    for (const SpvClient::Message& message : listed.messages) {
        // Only messages of type "FACTURA PRIMITA" are kept.
        if (message.tip != "FACTURA PRIMITA") continue;
        {
            Transaction transaction(db_);
            // add ignores a message already listed, so listing again does not duplicate rows.
            inbox.add({message.id, message.dataCreare, senderOf(message), message.detalii, false});
            transaction.commit();
        }
        if (!inbox.archive(message.id).empty()) continue;
        // This download uses the token directly, not through authorized, so a rejected token shows
        // as a failed download of this message.
        const SpvClient::Download download = client_.download(*access, message.id);
        if (download.outcome != Outcome::Done) {
            tell("Factura primita " + message.id +
                 " nu a putut fi descarcata: " + download.message);
            continue;
        }
        Transaction transaction(db_);
        inbox.keepArchive(message.id, download.archive);
        transaction.commit();
    }
    return inbox.all();
}

// Writes each downloaded archive as its message id plus ".zip", overwriting files of the same
// name; the first write error ends the run with nullopt, otherwise the count is returned. A folder
// that could not be created shows up as that write error.
std::optional<int> SpvService::writeInbox(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    SpvInboxStore inbox(db_);
    int written = 0;
    for (const SpvInboxStore::Received& received : inbox.all()) {
        if (!received.downloaded) continue;
        const std::string archive = inbox.archive(received.IdMesaj);
        const std::filesystem::path file = folder / (FileNameStem::safe(received.IdMesaj) + ".zip");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
        if (!out) {
            tell("Fisierul \"" + file.string() + "\" nu a putut fi scris.");
            return std::nullopt;
        }
        ++written;
    }
    return written;
}

// Reuses a non-empty PDF already saved under archiveFolder_/primite; otherwise renders the stored
// archive's invoice XML through the system and saves the result there.
std::optional<std::filesystem::path> SpvService::receivedPdf(const std::string& idMesaj) {
    const std::filesystem::path file =
        archiveFolder_ / "primite" / (FileNameStem::safe(idMesaj) + ".pdf");
    std::error_code error;
    // On error file_size returns the largest unsigned value, which is above 0, so the !error test
    // is what rejects a missing file.
    if (std::filesystem::file_size(file, error) > 0 && !error) return file;
    const std::string label = "Factura primita " + idMesaj;
    std::string archive;
    try {
        archive = SpvInboxStore(db_).archive(idMesaj);
    } catch (const DatabaseError&) {
        tell(label + ": arhiva nu a putut fi citita din baza de date.");
        return std::nullopt;
    }
    if (archive.empty()) {
        tell(label + " nu a fost descarcata inca din SPV; actualizati lista.");
        return std::nullopt;
    }
    const auto xml = SpvReceivedInvoice::xmlOf(archive);
    if (!xml) {
        tell(label + ": arhiva primita din SPV nu contine factura.");
        return std::nullopt;
    }
    auto access = token();
    if (!access) return std::nullopt;
    const SpvClient::Rendering rendering = authorized(
        *access, [&](const std::string& bearer) { return client_.render(bearer, *xml); });
    if (rendering.outcome != Outcome::Done) {
        tell(label + " nu a putut fi afisata: " +
             (unauthorized(rendering) ? std::string("autorizarea SPV nu mai este valabila.")
                                      : rendering.message));
        return std::nullopt;
    }
    // error is reused here; a folder that could not be created shows up as the write failure
    // below.
    std::filesystem::create_directories(file.parent_path(), error);
    // Written whole under another name first: a cut file would be taken for the PDF next time.
    const std::filesystem::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(rendering.pdf.data(), static_cast<std::streamsize>(rendering.pdf.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(part, error);
            tell(label + ": fisierul \"" + file.string() + "\" nu a putut fi scris.");
            return std::nullopt;
        }
    }
    // The rename puts the PDF under its real name only once the whole part file has been written
    // and closed.
    std::filesystem::rename(part, file, error);
    if (error) {
        std::filesystem::remove(part, error);
        tell(label + ": fisierul \"" + file.string() + "\" nu a putut fi scris.");
        return std::nullopt;
    }
    return file;
}

// Static, reading from the given database; kNotSent when the document has no row.
std::string SpvService::stateOf(Database& db, std::int64_t documentId) {
    const auto invoice = SpvInvoiceStore(db).find(documentId);
    return invoice ? invoice->Stare : std::string(kNotSent);
}

}  // namespace quorint
