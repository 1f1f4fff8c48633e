#pragma once

#include <string_view>

namespace quorint {

// The e-mail address check of the mail settings, the send dialog and the reply-to address.
class EmailValidator {
  public:
    // True when the text splits at "@" into exactly two parts, each non-empty, neither
    // beginning nor ending with ".", made only of ASCII letters, digits, "_", "-" and ".";
    // the second part holds a "." and the part after its last "." is 2 or 3 characters long;
    // and nowhere is there "..".
    static bool EmailValidator_mdl(std::string_view address);
};

}  // namespace quorint
