#pragma once

#include <string>

namespace quorint {

// Who is at this computer, as the program records it beside what that person writes: another
// user of the same company, told that a document changed under them, learns whom to ask.
// Tests fix it.
class SessionUser {
  public:
    virtual ~SessionUser() = default;
    // "login@computer", e.g. "ion@birou-2".
    virtual std::string name() const = 0;
};

}  // namespace quorint
