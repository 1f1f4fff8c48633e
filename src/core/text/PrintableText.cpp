/*
 * Turns a stored UTF-8 text into the text a page draws. It walks the text one code point at a time
 * with decodeUtf8 and copies the original bytes of each character it keeps.
 */
#include "core/text/PrintableText.h"

#include "core/text/Windows1252.h"

namespace quorint {

namespace {

bool invisible(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2060 && code <= 0x2069) ||
           code == 0xFEFF;
}

}  // namespace

std::string PrintableText::of(std::string_view utf8) {
    std::string shown;
    shown.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const char32_t code = Windows1252::decodeUtf8(utf8, pos);
        // Checked before invisible(), which also covers these codes. A CR LF pair gives two
        // blanks.
        if (code == U'\t' || code == U'\r' || code == U'\n') {
            shown += ' ';
        } else if (!invisible(code)) {
            // The stored bytes themselves, not a re-encoding, so whatever decodeUtf8 read is
            // reproduced byte for byte.
            shown.append(utf8.substr(start, pos - start));
        }
    }
    return shown;
}

}  // namespace quorint
