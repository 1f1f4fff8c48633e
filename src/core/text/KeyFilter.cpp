/*
 * Accepts or refuses single keys for amount boxes, and replays a key sequence through the numeric
 * rule. typeNumeric() calls acceptNumeric() with the caret at the end of the text typed so far, so
 * its result is what such a box would hold.
 */
#include "core/text/KeyFilter.h"

namespace quorint {

namespace {

constexpr char32_t kBackspace = U'\b';

bool isDigit(char32_t key) { return key >= U'0' && key <= U'9'; }

bool contains(std::string_view text, char ch) { return text.find(ch) != std::string_view::npos; }

}  // namespace

bool KeyFilter::acceptNumeric(char32_t key, std::string_view text, std::size_t caret) {
    // Backspace passes even in an empty box; typeNumeric() then removes nothing.
    if (key == kBackspace || isDigit(key)) return true;
    if (key == U'.') return !contains(text, '.');
    if (key == U'-') return !contains(text, '-') && caret == 0;
    return false;
}

bool KeyFilter::acceptLight(char32_t key, std::string_view text) {
    if (key == kBackspace || isDigit(key)) return true;
    if (key == U'.') return !contains(text, '.');
    // With no caret to check, an empty text is the only way to know that "-" lands first.
    if (key == U'-') return text.empty();
    return false;
}

std::string KeyFilter::typeNumeric(std::string_view keys) {
    std::string text;
    for (char ch : keys) {
        // Cast through unsigned char, so a byte of 0x80 or more becomes a code point above 0x7F
        // and is refused instead of turning negative.
        const char32_t key = static_cast<unsigned char>(ch);
        // The caret equals text.size(), so "-" passes only while the text is empty: "-1-2" gives
        // "-12", and "1-2" gives "12".
        if (!acceptNumeric(key, text, text.size())) continue;
        if (key == kBackspace) {
            if (!text.empty()) text.pop_back();
        } else {
            text += ch;
        }
    }
    return text;
}

}  // namespace quorint
