/*
 * Carries out the reversible password scrambling described with the class. scramble() maps each
 * byte by its 0-based position and the repeated key, writing "!" escapes for low results and "!~"
 * plus two hex digits for bytes outside 1 to 126. unscramble() reads the same forms back and
 * advances its position once per clear byte. It rejects any text those rules cannot produce.
 */
#include "core/mail/CryptPassEmail.h"

#include <stdexcept>

namespace quorint {

namespace {

constexpr int kModulus = 127;
constexpr char kEscape = '!';
constexpr int kEscapedBelow = 35;
constexpr int kEscapeOffset = 40;
// Follows kEscape for a byte the modulo-127 scheme cannot carry; never a value + kEscapeOffset.
constexpr char kByteEscape = '~';
constexpr char kHexDigits[] = "0123456789ABCDEF";

int code(char ch) { return static_cast<unsigned char>(ch); }

// Key codes must lie in 1 to 127 so that each step modulo 127 can be reversed. An empty key is
// also rejected, since keyCode divides by the key's length.
void checkKey(std::string_view key) {
    bool usable = !key.empty();
    for (char ch : key) usable = usable && code(ch) >= 1 && code(ch) <= kModulus;
    if (!usable) throw std::invalid_argument("scrambling key must be ASCII text without NUL");
}

// The key repeats: with key "ab", positions 0, 2 and 4 use 'a', and positions 1, 3 and 5 use 'b'.
int keyCode(std::string_view key, std::size_t position) { return code(key[position % key.size()]); }

// Positions count from 0 here: position 0 is the first, odd, one.
bool firstOfPair(std::size_t position) { return position % 2 == 0; }

bool carriedByScheme(int c) { return c >= 1 && c < kModulus; }

int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

[[noreturn]] void malformed() { throw std::invalid_argument("text is not a scrambled password"); }

}  // namespace

std::string CryptPassEmail::scramble(std::string_view clear, std::string_view key) {
    checkKey(key);
    std::string out;
    out.reserve(clear.size() * 2);
    for (std::size_t i = 0; i < clear.size(); ++i) {
        const int c = code(clear[i]);
        const int k = keyCode(key, i);
        if (!carriedByScheme(c)) {
            // Byte 0xC3 with key code 65 gives (195 + 65) % 256 = 4, written as "!~04".
            // unscramble() subtracts the key code again to get 195.
            const int w = (c + k) % 256;
            out += kEscape;
            out += kByteEscape;
            out += kHexDigits[w / 16];
            out += kHexDigits[w % 16];
            continue;
        }
        int v;
        // With key code 97, 'A' (65) at position 0 becomes 65 - 97 + 127 = 95, which is '_', and
        // 'b' (98) at position 1 becomes 98 + 97 - 127 = 68, which is 'D'.
        if (firstOfPair(i)) {
            v = c - k;
            if (v < 0) v += kModulus;
        } else {
            v = c + k;
            if (v > kModulus) v -= kModulus;
        }
        // Results 0 to 34 never appear raw. For example, 0 (a character equal to its key code at
        // an even position) is written as "!" followed by '(' (0 + 40).
        if (v < kEscapedBelow) {
            out += kEscape;
            out += static_cast<char>(v + kEscapeOffset);
        } else {
            out += static_cast<char>(v);
        }
    }
    return out;
}

std::string CryptPassEmail::unscramble(std::string_view scrambled, std::string_view key) {
    checkKey(key);
    std::string out;
    out.reserve(scrambled.size());
    std::size_t i = 0;
    // position counts clear bytes, not scrambled ones, because an escaped character takes two or
    // four scrambled bytes but uses only one key position.
    for (std::size_t position = 0; i < scrambled.size(); ++position) {
        const int k = keyCode(key, position);
        int v;
        if (scrambled[i] == kEscape) {
            if (i + 1 >= scrambled.size()) malformed();
            const char next = scrambled[i + 1];
            if (next == kByteEscape) {
                if (i + 4 > scrambled.size()) malformed();
                const int high = hexValue(scrambled[i + 2]);
                const int low = hexValue(scrambled[i + 3]);
                if (high < 0 || low < 0) malformed();
                // A byte that decodes into 1 to 126 would have been written by the modulo scheme
                // instead, so finding one here means scramble() did not make this text.
                const int c = (high * 16 + low - k + 256) % 256;
                if (carriedByScheme(c)) malformed();
                out += static_cast<char>(c);
                i += 4;
                continue;
            }
            v = code(next) - kEscapeOffset;
            // Only codes 40 to 74 may follow "!", the range that v + 40 covers for v below 35.
            if (v < 0 || v >= kEscapedBelow) malformed();
            i += 2;
        } else {
            v = code(scrambled[i]);
            // A raw character must be one that scramble() writes unescaped, which means a code
            // from 35 to 127.
            if (v < kEscapedBelow || v > kModulus) malformed();
            i += 1;
        }
        int c;
        if (firstOfPair(position)) {
            c = v + k;
            if (c > kModulus) c -= kModulus;
        } else {
            c = v - k;
            if (c < 0) c += kModulus;
        }
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace quorint
