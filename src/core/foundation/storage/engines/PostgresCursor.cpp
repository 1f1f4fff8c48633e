/*
 * Runs one prepared statement on the server through its PostgresConnection and reads the answer as
 * the file engine would. The bind methods fill one slot per parameter the translation counted, and
 * the first step passes them to the connection's run and keeps the whole result. reset frees that
 * result, so the next step runs the statement again with the current bindings. The column readers
 * convert the server's text form: a boolean becomes 1 or 0, hexadecimal bytes become raw bytes,
 * and numbers are parsed leniently.
 */
#include "core/foundation/storage/engines/PostgresCursor.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <string>
#include <utility>

#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint {

namespace {

// Gives one hexadecimal digit's value, or -1 for any other character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Every slot starts empty, which is NULL, so a parameter never bound is sent as NULL.
PostgresCursor::PostgresCursor(PostgresConnection& connection,
                               std::shared_ptr<const PostgresConnection::Prepared> prepared)
    : connection_(connection),
      prepared_(std::move(prepared)),
      values_(static_cast<std::size_t>(prepared_->translation.parameters)) {}

PostgresCursor::~PostgresCursor() {
    PQclear(result_);
    PQclear(description_);
}

// Parameters are numbered from 1, as on a file: on a three-slot statement, index 2 is values_[1],
// while 0 or 4 throws SQLITE_RANGE.
PostgresCursor::Value& PostgresCursor::slot(int index) {
    if (index < 1 || index > static_cast<int>(values_.size())) {
        throw DatabaseError(SQLITE_RANGE, "No parameter " + std::to_string(index) +
                                              " in: " + prepared_->translation.sql);
    }
    return values_[static_cast<std::size_t>(index - 1)];
}

void PostgresCursor::bindText(int index, std::string_view text) {
    // The server's texts hold no NUL. A file keeps it, and what the program writes out of a text
    // drops it: the server keeps the rest of the text, never cut at the NUL.
    std::string kept(text);
    std::erase(kept, '\0');
    slot(index) = {std::move(kept), false};
}

void PostgresCursor::bindInteger(int index, std::int64_t value) {
    slot(index) = {std::to_string(value), false};
}

void PostgresCursor::bindReal(int index, double value) {
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // always with a point.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    slot(index) = {std::string(buffer, end), false};
}

void PostgresCursor::bindNull(int index) { slot(index) = {}; }

void PostgresCursor::bindBlob(int index, std::string_view bytes) {
    slot(index) = {std::string(bytes), true};
}

bool PostgresCursor::step() {
    if (!ran_) {
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        for (const Value& value : values_) {
            // A null pointer marks a NULL parameter. Format 1 sends a blob's bytes as they are,
            // and 0 sends text.
            values.push_back(value.bytes ? value.bytes->c_str() : nullptr);
            lengths.push_back(value.bytes ? static_cast<int>(value.bytes->size()) : 0);
            formats.push_back(value.binary ? 1 : 0);
        }
        // The result is freed and nulled before run, so if run throws, result_ points to nothing
        // freed.
        PQclear(result_);
        result_ = nullptr;
        result_ = connection_.run(*prepared_, values, lengths, formats);
        ran_ = true;
        row_ = -1;
    }
    // An INSERT's RETURNING row is the connection's, not the caller's: the file engine's
    // INSERT returns nothing.
    if (prepared_->translation.inserts) return false;
    // row_ starts at -1, so the first call moves to row 0. A result with no rows returns false at
    // once.
    ++row_;
    return row_ < PQntuples(result_);
}

void PostgresCursor::reset() {
    PQclear(result_);
    result_ = nullptr;
    ran_ = false;
    row_ = -1;
}

pg_result* PostgresCursor::columns() const {
    // After a run, the result itself names the columns. Before a run, describe is asked once and
    // kept until the destructor frees it.
    if (result_ != nullptr) return result_;
    if (description_ == nullptr) description_ = connection_.describe(*prepared_);
    return description_;
}

int PostgresCursor::columnCount() const {
    // No columns for an INSERT, matching step, which hides its RETURNING row.
    if (prepared_->translation.inserts) return 0;
    return PQnfields(columns());
}

std::string PostgresCursor::columnName(int column) const {
    const char* name = PQfname(columns(), column);
    return name != nullptr ? name : "";
}

// This is false before the first step, past the last row, or for a column out of range, so isNull
// treats such reads as NULL.
bool PostgresCursor::onRow(int column) const {
    return result_ != nullptr && row_ >= 0 && row_ < PQntuples(result_) && column >= 0 &&
           column < PQnfields(result_);
}

bool PostgresCursor::isNull(int column) const {
    return !onRow(column) || PQgetisnull(result_, row_, column) != 0;
}

std::string_view PostgresCursor::textView(int column) const {
    if (isNull(column)) return {};
    const char* text = PQgetvalue(result_, row_, column);
    // A yes/no the server computed (a comparison, EXISTS) reads as the file engine's 1 and 0.
    if (PQftype(result_, column) == 16) return text[0] == 't' ? "1" : "0";
    return {text, static_cast<std::size_t>(PQgetlength(result_, row_, column))};
}

std::string PostgresCursor::blob(int column) const {
    const std::string_view text = textView(column);
    // Bytes come back written in hexadecimal after "\x".
    if (PQftype(result_, column) != 17 || text.size() < 2 || text[0] != '\\' || text[1] != 'x') {
        return std::string(text);
    }
    std::string bytes;
    bytes.reserve((text.size() - 2) / 2);
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<char>(hexValue(text[i]) * 16 + hexValue(text[i + 1])));
    }
    return bytes;
}

std::int64_t PostgresCursor::integer(int column) const {
    const std::string_view text = textView(column);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars must consume the whole text. So "12" gives 12, while "12.7" falls to real and
    // truncates to 12, and "abc" gives 0.
    if (error == std::errc() && end == text.data() + text.size()) return value;
    // As the file engine reads a text as a number: its leading number, truncated, else 0.
    return static_cast<std::int64_t>(real(column));
}

double PostgresCursor::real(int column) const {
    std::string_view text = textView(column);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    // Never the locale's decimal comma: the server writes a point.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

}  // namespace quorint
