/*
 * Keeps a combo's names sorted by RomanianOrder with no exact repeats. given_ records the names
 * last passed to assign, plus those inserted since. When assign receives a list that begins with
 * that record, only the names after it are placed, by binary search. Any other list is sorted in
 * full by sort key.
 */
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
    // An empty given_ makes the next assign sort in full and stops insert from recording.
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
    // This copy is taken before the loop below moves the names out.
    given_ = names;
    // One key a name instead of a full comparison at every step of the sort.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
        keyed.emplace_back(RomanianOrder::sortKey(name), std::move(name));
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    items_.clear();
    items_.reserve(keyed.size());
    // Keys are equal only for identical texts, so equal neighbours are exact repeats.
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        if (i == 0 || keyed[i].first != keyed[i - 1].first)
            items_.push_back(std::move(keyed[i].second));
    }
}

std::optional<std::string> SortedNames::completion(std::string_view prefix) const {
    // The scan runs in list order, so the first match in Romanian order wins. An empty prefix
    // gives the first item, and an empty list gives nothing.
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
