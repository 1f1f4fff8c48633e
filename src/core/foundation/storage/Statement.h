#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/foundation/storage/engines/Cursor.h"
#include "core/text/Amount.h"

namespace quorint {

// One prepared statement, of whichever engine holds the company. Values go in only as bound
// parameters (1-based, written `?` in the SQL text); columns are read by 0-based index or by
// name (compared without regard to case).
class Statement {
  public:
    explicit Statement(std::unique_ptr<Cursor> cursor);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::string_view text);
    // A null pointer binds NULL.
    Statement& bind(int index, const char* text);
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value);
    Statement& bind(int index, double value);
    // A yes/no column: true is stored as -1, false as 0, nullopt as NULL.
    Statement& bind(int index, std::optional<bool> yesNo);
    // A plain bool would be stored as 1, which no yes/no column holds.
    Statement& bind(int index, bool value) = delete;
    Statement& bindNull(int index);
    // Bytes kept as they are (a downloaded archive), never read as text.
    Statement& bindBlob(int index, std::string_view bytes);

    // Binds the arguments to parameters 1, 2, 3… in order.
    template <typename... Args>
    Statement& bindAll(Args&&... args) {
        int index = 0;
        (bind(++index, std::forward<Args>(args)), ...);
        return *this;
    }

    // Advances to the next row; false when the statement is done. Throws DatabaseError.
    bool step();
    // Runs a statement that returns no rows to the end, then resets it for another run.
    void run();
    // Ready to run again; bindings are kept.
    void reset();

    int columnCount() const;
    std::string columnName(int column) const;
    // Index of a column of the result, or -1.
    int columnIndex(std::string_view name) const;
    bool isNull(int column) const;
    // NULL reads as empty text and as 0.
    std::string text(int column) const;
    // The bytes of a BLOB column; empty for NULL.
    std::string blob(int column) const;
    // The same text without a copy, for a pass over many rows: valid until the next step(),
    // reset() or read of that column as another type.
    std::string_view textView(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    // An amount column, read once where its row is read: the value AmountText::read finds in
    // its text, so "12.5" reads 12.5 and "4,9750" reads 4; NULL and a text without a number
    // read 0.
    Amount amount(int column) const;
    // A yes/no column: NULL reads as nullopt, 0 as false, any other value as true.
    std::optional<bool> yesNo(int column) const;

  private:
    std::unique_ptr<Cursor> cursor_;
};

}  // namespace quorint
