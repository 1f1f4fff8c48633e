#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/foundation/storage/engines/Cursor.h"
#include "core/foundation/storage/engines/PostgresConnection.h"

namespace quorint {

// A statement prepared on the server. Parameters go as text (bytes as binary) of no declared
// type, so the server reads each as its place in the statement needs. The answer is read whole
// when the statement first steps, in text form: a caller may run other statements on the same
// connection while it walks the rows, as it may on a file.
class PostgresCursor : public Cursor {
  public:
    PostgresCursor(PostgresConnection& connection,
                   std::shared_ptr<const PostgresConnection::Prepared> prepared);
    ~PostgresCursor() override;
    PostgresCursor(const PostgresCursor&) = delete;
    PostgresCursor& operator=(const PostgresCursor&) = delete;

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
    struct Value {
        std::optional<std::string> bytes;
        bool binary = false;
    };
    Value& slot(int index);
    // The answer, or the description of its columns before the statement ran.
    pg_result* columns() const;
    bool onRow(int column) const;

    PostgresConnection& connection_;
    std::shared_ptr<const PostgresConnection::Prepared> prepared_;
    std::vector<Value> values_;
    pg_result* result_ = nullptr;
    mutable pg_result* description_ = nullptr;
    int row_ = -1;
    bool ran_ = false;
};

}  // namespace quorint
