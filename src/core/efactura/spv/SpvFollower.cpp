/*
 * Runs one follow round through SpvService only when the account holds an access token and some
 * invoice is in progress. Each followed invoice that was accepted or refused becomes a line of
 * news; the first other message becomes the round's failure. Both are stamped with the local time.
 * told_ is given to the service at construction and cleared before each round, so what it
 * collected is read as a failure only when no followed invoice gave one. notice() joins the
 * deadline warning with those stamped texts.
 */
#include "core/efactura/spv/SpvFollower.h"

#include <ctime>
#include <stdexcept>

#include "core/efactura/spv/SpvAccountStore.h"
#include "core/efactura/spv/SpvDeadlines.h"
#include "core/efactura/spv/SpvInvoiceStore.h"
#include "core/platform/Clock.h"
#include "core/platform/LocalDate.h"

namespace quorint {

namespace {

std::string labelOf(const DocumentStore::Key& key) {
    return key.TipDocument + " " + key.SerieDocument + key.NumarDocument;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

// told_ is declared before service_, so it is already built when service_ takes it by reference.
SpvFollower::SpvFollower(Database& db, const Clock& clock, SpvClient client,
                         std::filesystem::path archiveFolder)
    : db_(db),
      clock_(clock),
      service_(db, told_, clock, std::move(client), std::move(archiveFolder)) {}

std::string SpvFollower::time() const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(clock_.now());
    std::tm local{};
    localtime_r(&seconds, &local);
    // Eight bytes hold "HH:MM" and its terminator.
    char text[8] = {};
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

bool SpvFollower::Urmareste() {
    try {
        // A company file that cannot be read counts as nothing to ask, so no round runs.
        if (SpvAccountStore(db_).load().AccessToken.empty()) return false;
        if (SpvInvoiceStore(db_).inState(SpvInvoiceStore::kInProgress).empty()) return false;
    } catch (const std::runtime_error&) {
        return false;
    }
    // Cleared so that only this round's collected messages can become the failure.
    told_.clear();
    std::string decided;
    std::string failure;
    try {
        for (const SpvService::Followed& followed : service_.follow()) {
            std::string news;
            if (followed.stare == SpvInvoiceStore::kAccepted) {
                news = labelOf(followed.key) + " a fost primita in SPV";
            } else if (followed.stare == SpvInvoiceStore::kRefused) {
                news = labelOf(followed.key) +
                       " a fost respinsa in SPV: " + firstLine(followed.message);
            } else if (failure.empty()) {
                failure = followed.message;
            }
            if (!news.empty()) decided += (decided.empty() ? "" : "\n") + news;
        }
    } catch (const std::runtime_error&) {
        // A read error during the round replaces any failure taken from a followed invoice.
        failure = "datele facturilor nu au putut fi citite din baza de date.";
    }
    if (failure.empty() && !told_.messages().empty()) failure = told_.messages().front();
    const std::string at = "e-Factura, " + time() + ": ";
    // decided_ keeps earlier news when this round decided nothing, while failure_ is replaced
    // every round and emptied when the round had none.
    if (!decided.empty()) decided_ = at + decided;
    failure_ = failure.empty() ? std::string()
                               : at + "starea facturilor trimise nu a putut fi aflata: " + failure;
    return true;
}

std::string SpvFollower::notice() {
    std::string text;
    try {
        // The deadline warning appears only once a ClientId is stored.
        if (!SpvAccountStore(db_).load().ClientId.empty()) {
            text = SpvDeadlines::warning(SpvDeadlines::due(db_, LocalDate::today(clock_)));
        }
    } catch (const std::runtime_error&) {
        // A file that cannot be read has no warning to give; the rounds' news still stand.
    }
    for (const std::string* part : {&decided_, &failure_}) {
        if (!part->empty()) text += (text.empty() ? "" : "\n\n") + *part;
    }
    return text;
}

}  // namespace quorint
