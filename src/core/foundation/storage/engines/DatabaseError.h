#pragma once

#include <stdexcept>
#include <string>

namespace quorint {

// A failure of the database engine: the engine's result code and its message.
class DatabaseError : public std::runtime_error {
  public:
    DatabaseError(int code, const std::string& message)
        : std::runtime_error(message), code_(code) {}

    // The SQLite primary or extended result code.
    int code() const { return code_; }

  private:
    int code_;
};

}  // namespace quorint
