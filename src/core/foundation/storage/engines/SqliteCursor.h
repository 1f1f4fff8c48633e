/*
 * Declares the Cursor over one prepared SQLite statement, holding the statement handle and the
 * connection it was compiled on. It cannot be copied because the destructor finalizes the
 * statement, and two copies would finalize it twice.
 */
#pragma once

#include <string_view>

#include "core/foundation/storage/engines/Cursor.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quorint {

// A statement of a company file.
class SqliteCursor : public Cursor {
  public:
    // Throws DatabaseError when the text does not compile or holds more than one statement.
    SqliteCursor(sqlite3* db, std::string_view sql);
    ~SqliteCursor() override;
    SqliteCursor(const SqliteCursor&) = delete;
    SqliteCursor& operator=(const SqliteCursor&) = delete;

    void bindText(int index, std::string_view text) override;
    void bindInteger(int index, std::int64_t value) override;
    void bindReal(int index, double value) override;
    void bindNull(int index) override;
    void bindBlob(int index, std::string_view bytes) override;

    bool step() override;
    void reset() override;

    int columnCount() const override;
    std::string columnName(int column) const override;
    bool isNull(int column) const override;
    std::string_view textView(int column) const override;
    std::string blob(int column) const override;
    std::int64_t integer(int column) const override;
    double real(int column) const override;

  private:
    // Borrowed: the cursor never closes it, so the connection must outlive every cursor prepared
    // on it.
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace quorint
