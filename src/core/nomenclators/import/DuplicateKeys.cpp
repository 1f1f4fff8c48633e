/*
 * Builds the keys an import tells duplicate names and fiscal codes by, and keeps in one map the
 * row each key was first met in, row 0 standing for the nomenclator.
 */
#include "core/nomenclators/import/DuplicateKeys.h"

#include <utility>

#include "core/efactura/AnafClient.h"
#include "core/text/SearchFold.h"

namespace quorint {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

DuplicateKeys::DuplicateKeys(std::string nomenclator) : nomenclator_(std::move(nomenclator)) {}

std::string DuplicateKeys::name(std::string_view text) {
    std::string key;
    bool gap = false;
    // gap is raised only after a character is kept, and a space is written only before a later
    // one, so blanks at both ends vanish and inner runs shrink to one.
    for (const char c : SearchFold::fold(text)) {
        if (blank(c)) {
            gap = !key.empty();
            continue;
        }
        if (gap) key.push_back(' ');
        gap = false;
        key.push_back(c);
    }
    return key;
}

std::string DuplicateKeys::fiscalCode(std::string_view code) {
    // A code AnafClient::digitsOf finds digits in is keyed by them alone.
    if (std::string digits = AnafClient::digitsOf(code); !digits.empty()) return digits;
    std::string key;
    for (const char c : SearchFold::fold(code)) {
        if (!blank(c)) key.push_back(c);
    }
    return key;
}

std::string DuplicateKeys::seen(const std::string& key, std::string_view what) const {
    if (key.empty()) return {};
    const auto found = rows_.find(key);
    if (found == rows_.end()) return {};
    return std::string(what) +
           (found->second == 0 ? nomenclator_ : "randul " + std::to_string(found->second));
}

void DuplicateKeys::add(std::string key, std::size_t row) {
    // emplace leaves an existing key as it is.
    if (!key.empty()) rows_.emplace(std::move(key), row);
}

}  // namespace quorint
