/*
 * Forwards every bind and read to the engine's Cursor it owns, adding only the program's
 * conversions: a null C string or empty optional binds NULL, yes/no values go in as -1 or 0,
 * amounts are parsed from text, and columns can be found by name. Each bind returns the statement
 * itself, so binds chain as bindAll does.
 */
#include "core/foundation/storage/Statement.h"

#include <utility>

#include "core/text/AmountText.h"
#include "core/text/AsciiText.h"

namespace quorint {

Statement::Statement(std::unique_ptr<Cursor> cursor) : cursor_(std::move(cursor)) {}

Statement::~Statement() = default;
Statement::Statement(Statement&& other) noexcept = default;
Statement& Statement::operator=(Statement&& other) noexcept = default;

Statement& Statement::bind(int index, std::string_view text) {
    cursor_->bindText(index, text);
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    cursor_->bindBlob(index, bytes);
    return *this;
}

Statement& Statement::bind(int index, const char* text) {
    if (text == nullptr) return bindNull(index);
    return bind(index, std::string_view(text));
}

Statement& Statement::bind(int index, std::int64_t value) {
    cursor_->bindInteger(index, value);
    return *this;
}

Statement& Statement::bind(int index, int value) {
    cursor_->bindInteger(index, value);
    return *this;
}

Statement& Statement::bind(int index, double value) {
    cursor_->bindReal(index, value);
    return *this;
}

Statement& Statement::bind(int index, std::optional<bool> yesNo) {
    if (!yesNo) return bindNull(index);
    // Goes through the int overload, so true reaches the cursor as the integer -1.
    return bind(index, *yesNo ? -1 : 0);
}

Statement& Statement::bindNull(int index) {
    cursor_->bindNull(index);
    return *this;
}

bool Statement::step() { return cursor_->step(); }

void Statement::run() {
    // Steps until the cursor reports no more rows, so any rows a statement returns are read and
    // dropped before the reset.
    while (step()) {
    }
    reset();
}

void Statement::reset() { cursor_->reset(); }

int Statement::columnCount() const { return cursor_->columnCount(); }

std::string Statement::columnName(int column) const { return cursor_->columnName(column); }

int Statement::columnIndex(std::string_view name) const {
    const int count = columnCount();
    // A linear scan in column order: with two columns of the same name, the lower index is
    // returned.
    for (int i = 0; i < count; ++i) {
        if (AsciiText::equalsIgnoringCase(cursor_->columnName(i), name)) return i;
    }
    return -1;
}

bool Statement::isNull(int column) const { return cursor_->isNull(column); }

// Copies the view, so the text stays valid after the next step() or reset().
std::string Statement::text(int column) const { return std::string(cursor_->textView(column)); }

std::string Statement::blob(int column) const { return cursor_->blob(column); }

std::string_view Statement::textView(int column) const { return cursor_->textView(column); }

std::int64_t Statement::integer(int column) const { return cursor_->integer(column); }

double Statement::real(int column) const { return cursor_->real(column); }

// Reads the column's text rather than its integer or real value, so AmountText::read decides what
// the amount is.
Amount Statement::amount(int column) const { return AmountText::read(textView(column)); }

std::optional<bool> Statement::yesNo(int column) const {
    if (isNull(column)) return std::nullopt;
    // Any nonzero value, 1 as well as -1, reads as true.
    return integer(column) != 0;
}

}  // namespace quorint
