#include "core/documents/parties/SortedNames.h"

#include <algorithm>
#include <utility>

#include "core/text/AsciiText.h"
#include "core/text/RomanianOrder.h"

namespace quorint {

namespace {

bool before(const std::string& a, const std::string& b) { return RomanianOrder::less(a, b); }

}  // namespace

void SortedNames::clear() {
    items_.clear();
    given_.clear();
}

void SortedNames::insert(const std::string& name) {
    // A name inserted by hand is the nomenclator row just appended.
    if (!given_.empty()) given_.push_back(name);
    const auto place = std::lower_bound(items_.begin(), items_.end(), name, before);
    if (place != items_.end() && *place == name) return;
    items_.insert(place, name);
}

void SortedNames::assign(std::vector<std::string> names) {
    const bool appended = !given_.empty() && names.size() >= given_.size() &&
                          std::equal(given_.begin(), given_.end(), names.begin());
    if (appended) {
        for (auto name = names.begin() + static_cast<std::ptrdiff_t>(given_.size());
             name != names.end(); ++name) {
            const auto place = std::lower_bound(items_.begin(), items_.end(), *name, before);
            if (place == items_.end() || *place != *name) items_.insert(place, *name);
        }
        given_ = std::move(names);
        return;
    }
    given_ = names;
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
