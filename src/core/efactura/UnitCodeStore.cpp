/*
 * Maps the units typed on invoice lines to UN/ECE codes kept in qxCoduriUM. Every lookup, write
 * and delete first passes the unit through key(), so stored UM values and searched ones share one
 * form. codeOf tries an exact match and, when that misses, falls back to codeOfCut, a prefix match
 * that answers only for a long enough prefix whose units all share one code. isCode keeps set from
 * storing anything but two or three capitals or digits.
 */
#include "core/efactura/UnitCodeStore.h"

#include <stdexcept>

#include "core/efactura/AddressReader.h"
#include "core/foundation/storage/Database.h"
#include "core/text/AsciiText.h"

namespace quorint {

UnitCodeStore::UnitCodeStore(Database& db) : db_(db) {}

// Trims, drops every final dot, then trims again so that blanks before the dots go too: " buc . "
// becomes "buc" before folding.
std::string UnitCodeStore::key(std::string_view unit) {
    std::string_view trimmed = AsciiText::trimWhitespace(unit);
    while (trimmed.ends_with('.')) trimmed.remove_suffix(1);
    return AddressReader::folded(AsciiText::trimWhitespace(trimmed));
}

bool UnitCodeStore::isCode(std::string_view code) {
    if (code.size() < 2 || code.size() > 3) return false;
    for (const char c : code) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

std::optional<std::string> UnitCodeStore::codeOf(std::string_view unit) {
    const std::string wanted = key(unit);
    // A unit of only blanks and dots has an empty key, so it gets no code and no query is run.
    if (wanted.empty()) return std::nullopt;
    auto query = db_.prepare("SELECT CodUNECE FROM qxCoduriUM WHERE UM = ?");
    query.bind(1, wanted);
    // An exact match wins; the prefix search runs only when no stored unit equals the key.
    if (query.step()) return query.text(0);
    return codeOfCut(wanted);
}

std::optional<std::string> UnitCodeStore::codeOfCut(const std::string& wanted) {
    // Shorter keys begin too many names ("m", "l", "bu") to say which was meant.
    constexpr std::size_t kShortestCut = 4;
    // For example, "serv" goes on to the query, while "buc" gives no code.
    if (wanted.size() < kShortestCut) return std::nullopt;
    // With DISTINCT, a second row can only be a different code, so LIMIT 2 is enough to tell one
    // code from several: "persoan" matching both "persoana" and "persoane" with one code gives
    // that code.
    auto query =
        db_.prepare("SELECT DISTINCT CodUNECE FROM qxCoduriUM WHERE substr(UM, 1, ?) = ? LIMIT 2");
    query.bindAll(static_cast<std::int64_t>(wanted.size()), wanted);
    if (!query.step()) return std::nullopt;
    std::string code = query.text(0);
    // Two distinct codes leave the cut unclear, so it gets none.
    if (query.step()) return std::nullopt;
    return code;
}

std::vector<UnitCodeRow> UnitCodeStore::all() {
    std::vector<UnitCodeRow> rows;
    auto query = db_.prepare("SELECT UM, CodUNECE FROM qxCoduriUM ORDER BY UM");
    while (query.step()) rows.push_back({query.text(0), query.text(1)});
    return rows;
}

void UnitCodeStore::set(std::string_view unit, std::string_view code) {
    const std::string stored = key(unit);
    // The key is checked, not the raw text, so "." alone is refused like an empty unit.
    if (stored.empty()) throw std::invalid_argument("a unit needs a name");
    if (!isCode(code)) throw std::invalid_argument("not a UN/ECE unit code: " + std::string(code));
    db_.execute("INSERT OR REPLACE INTO qxCoduriUM (UM, CodUNECE) VALUES (?, ?)", stored, code);
}

bool UnitCodeStore::remove(std::string_view unit) {
    // The key is used here too, so removing "Buc." deletes the row stored as the key of "buc";
    // changes() counts only this statement's deleted rows.
    db_.execute("DELETE FROM qxCoduriUM WHERE UM = ?", key(unit));
    return db_.changes() > 0;
}

}  // namespace quorint
