/*
 * Holds the observation text with a placeholder standing for empty, fills the list from
 * DocumentStore only while kept, and strips the placeholder when the text is stored.
 */
#include "core/documents/parties/ObservationsSection.h"

#include <stdexcept>
#include <utility>

namespace quorint {

ObservationsSection::ObservationsSection(Database& db) : store_(db) {}

void ObservationsSection::Populeaza_cboObservatii() {
    items_.clear();
    // Reset before the kept check, so a box not kept opens with no list and the placeholder; a
    // failed read does the same.
    text_ = std::string(kPlaceholder);
    if (!kept_) return;
    try {
        DocumentStore::OfferedObservations offered = store_.offeredObservations();
        items_ = std::move(offered.texts);
        if (!offered.newest.empty()) text_ = std::move(offered.newest);
    } catch (const std::runtime_error&) {
        items_.clear();
    }
}

void ObservationsSection::focusIn() {
    if (text_ == kPlaceholder) text_.clear();
}

void ObservationsSection::focusOut() {
    if (text_.empty()) text_ = std::string(kPlaceholder);
}

std::string ObservationsSection::storedText() const {
    return text_ == kPlaceholder ? std::string() : text_;
}

}  // namespace quorint
