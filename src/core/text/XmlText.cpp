/*
 * Rewrites a UTF-8 text one character at a time, decoding with Windows1252::decodeUtf8. Each kept
 * character is copied as its own source bytes. Tabs and line breaks become blanks, and the codes
 * in dropped() are left out.
 */
#include "core/text/XmlText.h"

#include "core/text/Windows1252.h"

namespace quorint {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool lineBreakOrTab(char32_t code) {
    return code == U'\t' || code == U'\n' || code == U'\v' || code == U'\f' || code == U'\r' ||
           code == 0x85 || code == 0x2028 || code == 0x2029;
}

bool dropped(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2060 && code <= 0x2069) ||
           code == 0xFEFF || code == 0xFFFE || code == 0xFFFF;
}

}  // namespace

std::string XmlText::of(std::string_view utf8) {
    std::string clean;
    clean.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const char32_t code = Windows1252::decodeUtf8(utf8, pos);
        // This test must come before dropped(), since tab, LF, VT, FF, CR and NEL also lie in its
        // ranges and would vanish instead of becoming blanks.
        if (lineBreakOrTab(code)) {
            clean += ' ';
        } else if (code == kReplacement) {
            // Also what an undecodable byte reads as; the replacement is written whole.
            clean += "\xEF\xBF\xBD";
        } else if (!dropped(code)) {
            // The source bytes are copied unchanged, so a valid character keeps its exact
            // encoding.
            clean.append(utf8.substr(start, pos - start));
        }
    }
    return clean;
}

}  // namespace quorint
