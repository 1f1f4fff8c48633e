#pragma once

#include <string>
#include <string_view>

namespace quorint {

// The reversible scrambling of the mail passwords kept in the company database. It hides a
// password from a casual look at the file; it is not encryption.
//
// Characters are taken byte by byte against the key repeated to the text's length; odd
// positions (counting from 1) go down by the key code, even ones up, modulo 127; results below
// 35 are written as "!" and the character 40 codes higher. The key is settable (ScrambleKey of
// config.ini) and must be non-empty ASCII without NUL.
//
// That scheme only returns bytes 1 to 126 intact, so every other byte (NUL, DEL and each byte
// of a non-ASCII UTF-8 character) is written as "!~" and two hex digits of the byte plus the
// key code modulo 256. A text of printable ASCII scrambles exactly as it always did, and
// scrambled texts stored earlier unscramble as before.
class CryptPassEmail {
  public:
    // Throws std::invalid_argument for an unusable key.
    static std::string scramble(std::string_view clear, std::string_view key);

    // Throws std::invalid_argument for an unusable key or a text that scramble() cannot have
    // produced (a damaged or never-scrambled value), rather than return a wrong password.
    static std::string unscramble(std::string_view scrambled, std::string_view key);
};

}  // namespace quorint
