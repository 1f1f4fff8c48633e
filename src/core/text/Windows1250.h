#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorint {

// The code page of Central European Windows, in which older Romanian programs wrote their files:
// it holds ă, â, î and the cedilla forms ş and ţ (the comma-below ș and ț came later, with
// Unicode), where Windows-1252 has ã, º and þ on the same bytes.
class Windows1250 {
  public:
    // The character of one byte; nullopt for the five codes the encoding leaves undefined
    // (0x81, 0x83, 0x88, 0x90, 0x98).
    static std::optional<char32_t> toCodePoint(unsigned char byte);
    // `bytes` read in this encoding, as UTF-8; nullopt when a byte is one left undefined.
    static std::optional<std::string> toUtf8(std::string_view bytes);
};

}  // namespace quorint
