#pragma once

#include <string>
#include <string_view>

namespace quorint {

// A company's fiscal code names its database and settings files, so it must be a plain,
// harmless file name on every platform the files may travel to.
class FiscalCode {
  public:
    // Empty when usable as a file name; otherwise the message to show the user.
    // Refuses an empty code, "/", "\\", control characters, the characters Windows does not
    // allow in file names (< > : " | ? *), dots (the registry takes the name before the first
    // dot as the fiscal code, so "..", "12." or "a.b" could never be found again), leading or
    // trailing blanks and reserved names ("Demo" in any case, CON, PRN, AUX, NUL, COM1-9,
    // LPT1-9).
    static std::string problem(std::string_view cui);
};

}  // namespace quorint
