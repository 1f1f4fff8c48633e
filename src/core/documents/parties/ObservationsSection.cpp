#include "core/documents/parties/ObservationsSection.h"

#include <stdexcept>

namespace quorint {

ObservationsSection::ObservationsSection(Database& db) : store_(db) {}

void ObservationsSection::Populeaza_cboObservatii() {
    items_.clear();
    text_ = std::string(kPlaceholder);
    if (!kept_) return;
    try {
        items_ = store_.distinct();
        const std::string latest = store_.latest();
        if (!latest.empty()) text_ = latest;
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
