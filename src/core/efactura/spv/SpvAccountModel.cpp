/*
 * Backs the e-Factura settings tab. Incarca reads the fields through SpvAccountStore, Salveaza
 * hands them to SpvService and reloads, Autorizeaza saves and then runs the browser authorisation,
 * and stare describes the account in one sentence. A typed secret lives only in clientSecret_ and
 * is cleared on every load; secretKept_ records that the store holds one, so a blank field keeps
 * the stored secret instead of erasing it.
 */
#include "core/efactura/spv/SpvAccountModel.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

#include "core/efactura/spv/LoopbackRedirect.h"
#include "core/efactura/spv/RedirectReceiver.h"
#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvService.h"
#include "core/platform/Clock.h"
#include "core/platform/Prompter.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// A moment in seconds since 1970 as dd.MM.yyyy HH:mm, local time.
std::string shownMoment(std::int64_t seconds) {
    // The buffer of 20 holds the 16 characters of "dd.MM.yyyy HH:mm" and the terminator; it starts
    // zeroed, so the text is empty if strftime writes nothing.
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&moment, &local);
    char text[20] = {};
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
    return text;
}

}  // namespace

SpvAccountModel::SpvAccountModel(Database& db, SpvService& service, Prompter& prompter,
                                 RedirectReceiver& receiver, const Clock& clock)
    : db_(db), service_(service), prompter_(prompter), receiver_(receiver), clock_(clock) {}

void SpvAccountModel::Incarca() {
    // Cleared first, so even a failed read leaves no typed secret behind.
    clientSecret_.clear();
    try {
        const SpvAccountStore::Account account = SpvAccountStore(db_).load();
        clientId_ = account.ClientId;
        redirectUri_ = account.RedirectUri;
        secretKept_ = !account.ClientSecret.empty();
    } catch (const std::runtime_error&) {
        clientId_.clear();
        redirectUri_.clear();
        secretKept_ = false;
    }
}

bool SpvAccountModel::Salveaza() {
    std::string secret = clientSecret_;
    // A secret of only blanks counts as none typed; when one is kept, the stored secret is read
    // back and passed on again.
    if (AsciiText::trimWhitespace(secret).empty() && secretKept_) {
        try {
            secret = SpvAccountStore(db_).load().ClientSecret;
        } catch (const std::runtime_error&) {
            secret.clear();
        }
    }
    if (!service_.setApplication(clientId_, secret, redirectUri_)) return false;
    // Reloading after a successful save clears the typed secret and refreshes secretKept_ from
    // what was written.
    Incarca();
    return true;
}

bool SpvAccountModel::Autorizeaza() {
    // Saving first means the address and code exchange use the fields as they stand on the tab.
    if (!Salveaza()) return false;
    const auto address = service_.authorizationAddress();
    if (!address) return false;
    const auto open = [this, &address] { prompter_.openWithSystemViewer(*address); };
    std::optional<std::string> answer;
    // A loopback address lets the receiver catch the browser's return; any other address leaves
    // the user to paste it.
    if (const auto loopback = LoopbackRedirect::of(redirectUri_)) {
        bool opened = false;
        const RedirectReceiver::Outcome received =
            receiver_.receive(loopback->port, loopback->path, [&] {
                opened = true;
                open();
            });
        // Cancelled ends the authorisation; Paste goes on with no answer, so the user is asked
        // below.
        if (received.result == RedirectReceiver::Result::Cancelled) return false;
        if (received.result == RedirectReceiver::Result::Received) answer = received.target;
        // The port was not to be had: the browser goes anyway, and its address is pasted.
        if (!opened) open();
    } else {
        open();
    }
    // The receiver's answer is a request target such as "/callback?code=..."; the pasted one is
    // the whole address; both go to authorize as they are.
    if (!answer) answer = prompter_.askText(kPasteText, SpvService::kTitle);
    if (!answer) return false;
    if (!service_.authorize(*answer)) return false;
    prompter_.showMessage(MessageIcon::Information,
                          "Programul a fost autorizat in SPV pentru aceasta firma.",
                          SpvService::kTitle);
    return true;
}

// The checks run in order: an unreadable store, no client ID, no access token, an unknown expiry,
// and only then a comparison with the clock.
std::string SpvAccountModel::stare() {
    SpvAccountStore::Account account;
    try {
        account = SpvAccountStore(db_).load();
    } catch (const std::runtime_error&) {
        return "Datele SPV nu au putut fi citite din baza de date.";
    }
    if (account.ClientId.empty()) {
        return "Introduceti datele aplicatiei inregistrate la ANAF, apoi apasati Autorizeaza.";
    }
    if (account.AccessToken.empty()) {
        return "Neautorizat: apasati Autorizeaza si alegeti certificatul digital in browser.";
    }
    if (account.ExpiraLa == 0) return "Autorizat.";
    // Now in seconds since 1970, the unit of ExpiraLa, taken from the injected clock.
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(clock_.now().time_since_epoch()).count();
    return std::string(now < account.ExpiraLa ? "Autorizat; tokenul de acces expira la "
                                              : "Autorizat; tokenul de acces a expirat la ") +
           shownMoment(account.ExpiraLa) + " si se reinnoieste singur.";
}

}  // namespace quorint
