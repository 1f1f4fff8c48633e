/*
 * Keeps up to 255 database files open at once in numbered slots and reads single values out of
 * them. open() fills the first empty slot and returns its 1-based number. read() checks the slot
 * and the names it is given, then builds a SELECT by ID. close() empties a slot so a later open()
 * can take it again. Open failures reach the user through the Prompter rather than as exceptions.
 */
#include "core/foundation/storage/GenSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/platform/Prompter.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

constexpr const char* kOpenErrorTitle = "Database open error";

// True only for non-empty text made solely of letters, digits and underscores; the cast to
// unsigned char keeps std::isalnum defined for bytes above 127.
bool isIdentifier(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_';
    });
}

// Looser than isCountExpression: any mention of "count(" in any case, which decides in read()
// which of the two checks a column must pass.
bool containsCount(std::string_view column) {
    return AsciiText::lower(column).find("count(") != std::string::npos;
}

// count(*) or count(<identifier>), any letter case.
bool isCountExpression(std::string_view column) {
    constexpr std::string_view kOpen = "count(";
    const std::string lower = AsciiText::lower(column);
    // The length must exceed 7 so that "count()" with nothing inside is refused; "COUNT(ID)"
    // lowers to "count(id)", 9 characters, and passes.
    if (lower.size() <= kOpen.size() + 1 || !lower.starts_with(kOpen) || lower.back() != ')') {
        return false;
    }
    // The inner text comes from the original column, so "COUNT(ID)" yields "ID": from offset 6,
    // length 9 - 6 - 1 = 2.
    const std::string_view inner = column.substr(kOpen.size(), column.size() - kOpen.size() - 1);
    return inner == "*" || isIdentifier(inner);
}

}  // namespace

GenSql::GenSql(Prompter& prompter, std::chrono::milliseconds busyTimeout)
    : prompter_(prompter), busyTimeout_(busyTimeout) {}

int GenSql::open(const std::filesystem::path& file, const std::string& password) {
    // The first empty optional is the slot taken, so slots freed by close() are reused lowest
    // first.
    const auto free = std::find_if(slots_.begin(), slots_.end(),
                                   [](const std::optional<Database>& slot) { return !slot; });
    if (free == slots_.end()) return -1;
    try {
        free->emplace(Database::open(file, password, busyTimeout_));
    } catch (const DatabaseError& error) {
        const std::string path = file.string();
        // The mask keeps SQLite's primary result code, so extended variants of NOTADB, BUSY or
        // LOCKED fall into the same cases.
        switch (error.code() & 0xff) {
            case SQLITE_NOTADB:
                prompter_.showMessage(MessageIcon::Error,
                                      "Database password for \"" + path +
                                          "\" does not match and it can not be oppened.",
                                      kOpenErrorTitle);
                break;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
                prompter_.showMessage(MessageIcon::Error,
                                      "The database \"" + path +
                                          "\" is oppened exclusively in another program. Please "
                                          "close that program and try again.",
                                      kOpenErrorTitle);
                break;
            default:
                break;
        }
        // Every failure, shown or not, leaves the slot empty and returns -1.
        return -1;
    }
    // Slot numbers are the array position plus one, so position 0 is slot 1.
    return static_cast<int>(free - slots_.begin()) + 1;
}

std::optional<std::string> GenSql::read(int slot, std::string_view column, std::string_view table,
                                        std::int64_t id) {
    if (slot < 1 || slot > kSlots || !slots_[static_cast<std::size_t>(slot - 1)]) {
        throw std::out_of_range("GenSql slot " + std::to_string(slot) + " is not open");
    }
    const bool count = containsCount(column);
    // A column mentioning "count(" must be a whole count expression, and any other column a bare
    // identifier, so "count(ID) + 1" is refused.
    if (count ? !isCountExpression(column) : !isIdentifier(column)) {
        throw std::invalid_argument("Not a column name: " + std::string(column));
    }
    if (!isIdentifier(table)) {
        throw std::invalid_argument("Not a table name: " + std::string(table));
    }
    std::string sql = "SELECT ";
    // A count expression is written as it stands, since backticks would turn it into one quoted
    // name.
    if (count) {
        sql += column;
    } else {
        sql += '`';
        sql += column;
        sql += '`';
    }
    sql += " FROM `";
    sql += table;
    sql += "` WHERE ID = ?";
    auto query = slots_[static_cast<std::size_t>(slot - 1)]->prepare(sql);
    query.bind(1, id);
    // No matching row gives nullopt; when several rows match, only the first one stepped is read.
    if (!query.step()) return std::nullopt;
    return std::string(AsciiText::trimBlanks(query.text(0)));
}

void GenSql::close(int slot) {
    // Out-of-range slot numbers are ignored here, whereas read() throws for them.
    if (slot < 1 || slot > kSlots) return;
    slots_[static_cast<std::size_t>(slot - 1)].reset();
}

}  // namespace quorint
