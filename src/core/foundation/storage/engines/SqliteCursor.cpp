/*
 * Wraps one SQLite prepared statement. The constructor compiles exactly one statement from the
 * text, the bind methods fill its 1-based parameters, step() walks the result rows, and the column
 * readers read the current row by 0-based column. Every failing SQLite call becomes a
 * DatabaseError carrying the connection's error message. The destructor finalizes the statement,
 * while the connection handle is only borrowed.
 */
#include "core/foundation/storage/engines/SqliteCursor.h"

#include <sqlite3.h>

#include <cctype>

#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint {

namespace {

// Only whitespace and stray semicolons may follow the single statement; any other trailing text,
// however short, counts as a further statement.
bool onlyBlanks(std::string_view text) {
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)) && c != ';') return false;
    }
    return true;
}

// Reports the connection's extended error code rather than rc itself, so a failed bind carries the
// same detailed code as a failed prepare.
void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK) throw DatabaseError(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

}  // namespace

SqliteCursor::SqliteCursor(sqlite3* db, std::string_view sql) : db_(db) {
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        throw DatabaseError(sqlite3_extended_errcode(db_),
                            std::string(sqlite3_errmsg(db_)) + " in: " + std::string(sql));
    }
    // A second statement in the same text would silently never run.
    const char* end = sql.data() + sql.size();
    // tail is where the unparsed text begins, so for "SELECT 1; SELECT 2" the rest holds a second
    // statement and the text is rejected, while a trailing space or semicolon passes.
    if (tail != nullptr && tail < end &&
        !onlyBlanks(std::string_view(tail, static_cast<std::size_t>(end - tail)))) {
        // The first statement is finalized before throwing, since no destructor runs for a
        // constructor that throws.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DatabaseError(SQLITE_MISUSE, "More than one statement in: " + std::string(sql));
    }
    // Text of only whitespace, semicolons or comments compiles without an error but yields no
    // statement, so it is rejected here.
    if (stmt_ == nullptr) {
        throw DatabaseError(SQLITE_MISUSE, "No statement in: " + std::string(sql));
    }
}

SqliteCursor::~SqliteCursor() { sqlite3_finalize(stmt_); }

void SqliteCursor::bindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes before returning, so the view need not outlive
    // the call. The length is passed, so no terminating NUL is needed.
    check(db_, sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT));
}

void SqliteCursor::bindBlob(int index, std::string_view bytes) {
    check(db_, sqlite3_bind_blob64(stmt_, index, bytes.data(),
                                   static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT));
}

void SqliteCursor::bindInteger(int index, std::int64_t value) {
    check(db_, sqlite3_bind_int64(stmt_, index, value));
}

void SqliteCursor::bindReal(int index, double value) {
    check(db_, sqlite3_bind_double(stmt_, index, value));
}

void SqliteCursor::bindNull(int index) { check(db_, sqlite3_bind_null(stmt_, index)); }

bool SqliteCursor::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Leaves the statement ready for another attempt (a busy lock may clear).
    sqlite3_reset(stmt_);
    throw DatabaseError(rc, sqlite3_errmsg(db_));
}

// Rewinds the statement for another run. Bound parameters stay bound, so a rerun only has to
// rebind what changes.
void SqliteCursor::reset() { sqlite3_reset(stmt_); }

int SqliteCursor::columnCount() const { return sqlite3_column_count(stmt_); }

std::string SqliteCursor::columnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name != nullptr ? name : "";
}

bool SqliteCursor::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string SqliteCursor::blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    if (data == nullptr) return {};
    // The byte count is read after sqlite3_column_blob, the order SQLite needs for the length to
    // match the pointer. A zero-length blob also returns a null pointer, so it reads as an empty
    // string.
    return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string_view SqliteCursor::textView(int column) const {
    const auto* data = sqlite3_column_text(stmt_, column);
    if (data == nullptr) return {};
    // The view points into the statement's own row buffer and is valid only until the next step(),
    // reset() or destruction, so a caller that keeps the text must copy it. NULL reads as an empty
    // view.
    return std::string_view(reinterpret_cast<const char*>(data),
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

// SQLite converts other storage types. NULL reads as 0 here and in real(), so only isNull() tells
// it from a stored zero.
std::int64_t SqliteCursor::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double SqliteCursor::real(int column) const { return sqlite3_column_double(stmt_, column); }

}  // namespace quorint
