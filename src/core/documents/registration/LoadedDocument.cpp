#include "core/documents/registration/LoadedDocument.h"

#include <utility>

namespace quorint {

LoadedDocument::LoadedDocument(std::int64_t id, DocumentStore::Key key,
                               DocumentVersionStore::State state)
    : id_(id), key_(std::move(key)), state_(std::move(state)) {}

std::optional<std::string> LoadedDocument::refusal(
    const std::optional<DocumentVersionStore::State>& now) const {
    const std::string named = "Documentul \"" + key_.TipDocument + "\" seria " +
                              key_.SerieDocument + " nr. " + key_.NumarDocument + " a fost ";
    if (!now) return named + "sters" + kRefusalTail;
    const DocumentVersionStore::Version& version = now->version;
    if (version.number != state_.version.number) {
        // This program names the writer of every version it writes; a row removed by hand
        // names nobody.
        if (version.by.empty()) return named + "modificat" + kRefusalTail;
        return named + "modificat de " + version.by + " la " + shownTime(version.at) + kRefusalTail;
    }
    // Cancelling and restoring leave the version as it is; the flag itself tells.
    if (now->cancelled != state_.cancelled) {
        return named + (now->cancelled ? "anulat" : "restaurat") + kRefusalTail;
    }
    return std::nullopt;
}

std::string LoadedDocument::shownTime(const std::string& stored) {
    // YYYY-MM-DD HH:MM:SS
    if (stored.size() < 16 || stored[4] != '-' || stored[7] != '-' || stored[10] != ' ' ||
        stored[13] != ':') {
        return stored;
    }
    return stored.substr(8, 2) + "." + stored.substr(5, 2) + "." + stored.substr(0, 4) + " " +
           stored.substr(11, 5);
}

}  // namespace quorint
