#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorint {

// One engine's prepared statement behind Statement. Parameters are 1-based, columns 0-based;
// every failure is a DatabaseError carrying the program's result codes (SQLite's), whatever the
// engine.
class Cursor {
  public:
    virtual ~Cursor() = default;

    virtual void bindText(int index, std::string_view text) = 0;
    virtual void bindInteger(int index, std::int64_t value) = 0;
    virtual void bindReal(int index, double value) = 0;
    virtual void bindNull(int index) = 0;
    virtual void bindBlob(int index, std::string_view bytes) = 0;

    virtual bool step() = 0;
    virtual void reset() = 0;

    virtual int columnCount() const = 0;
    virtual std::string columnName(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    // Valid until the next step() or reset().
    virtual std::string_view textView(int column) const = 0;
    virtual std::string blob(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
};

}  // namespace quorint
