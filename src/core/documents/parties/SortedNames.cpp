#include "core/documents/parties/SortedNames.h"

#include <algorithm>
#include <utility>

#include "core/text/AsciiText.h"
#include "core/text/RomanianOrder.h"

namespace quorint {

namespace {

bool before(const std::string& a, const std::string& b) { return RomanianOrder::less(a, b); }

}  // namespace

void SortedNames::insert(const std::string& name) {
    const auto place = std::lower_bound(items_.begin(), items_.end(), name, before);
    if (place != items_.end() && *place == name) return;
    items_.insert(place, name);
}

void SortedNames::assign(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(), before);
    // RomanianOrder is zero only for identical texts, so equal neighbours are exact repeats.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    items_ = std::move(names);
}

std::optional<std::string> SortedNames::completion(std::string_view prefix) const {
    for (const auto& item : items_) {
        if (item.size() >= prefix.size() &&
            AsciiText::equalsIgnoringCase(std::string_view(item).substr(0, prefix.size()),
                                          prefix)) {
            return item;
        }
    }
    return std::nullopt;
}

}  // namespace quorint
