#include "core/foundation/storage/Statement.h"

#include <sqlite3.h>

#include <cctype>
#include <utility>

#include "core/foundation/storage/DatabaseError.h"
#include "core/text/AmountText.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

bool onlyBlanks(std::string_view text) {
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)) && c != ';') return false;
    }
    return true;
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        throw DatabaseError(sqlite3_extended_errcode(db_),
                            std::string(sqlite3_errmsg(db_)) + " in: " + std::string(sql));
    }
    // A second statement in the same text would silently never run.
    const char* end = sql.data() + sql.size();
    if (tail != nullptr && tail < end &&
        !onlyBlanks(std::string_view(tail, static_cast<std::size_t>(end - tail)))) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DatabaseError(SQLITE_MISUSE, "More than one statement in: " + std::string(sql));
    }
    if (stmt_ == nullptr) {
        throw DatabaseError(SQLITE_MISUSE, "No statement in: " + std::string(sql));
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

namespace {

void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK) throw DatabaseError(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

}  // namespace

Statement& Statement::bind(int index, std::string_view text) {
    check(db_, sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    check(db_, sqlite3_bind_blob64(stmt_, index, bytes.data(),
                                   static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, const char* text) {
    if (text == nullptr) return bindNull(index);
    return bind(index, std::string_view(text));
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(db_, sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, int value) {
    check(db_, sqlite3_bind_int(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    check(db_, sqlite3_bind_double(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::optional<bool> yesNo) {
    if (!yesNo) return bindNull(index);
    return bind(index, *yesNo ? -1 : 0);
}

Statement& Statement::bindNull(int index) {
    check(db_, sqlite3_bind_null(stmt_, index));
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Leaves the statement ready for another attempt (a busy lock may clear).
    sqlite3_reset(stmt_);
    throw DatabaseError(rc, sqlite3_errmsg(db_));
}

void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() { sqlite3_reset(stmt_); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name != nullptr ? name : "";
}

int Statement::columnIndex(std::string_view name) const {
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        const char* candidate = sqlite3_column_name(stmt_, i);
        if (candidate != nullptr && AsciiText::equalsIgnoringCase(candidate, name)) return i;
    }
    return -1;
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string Statement::text(int column) const {
    const auto* data = sqlite3_column_text(stmt_, column);
    if (data == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(data),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string Statement::blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    if (data == nullptr) return {};
    return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string_view Statement::textView(int column) const {
    const auto* data = sqlite3_column_text(stmt_, column);
    if (data == nullptr) return {};
    return std::string_view(reinterpret_cast<const char*>(data),
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

Amount Statement::amount(int column) const { return AmountText::read(textView(column)); }

std::optional<bool> Statement::yesNo(int column) const {
    if (isNull(column)) return std::nullopt;
    return integer(column) != 0;
}

}  // namespace quorint
