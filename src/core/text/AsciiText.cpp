/*
 * Changes case and trims ends byte by byte, comparing each byte with the ASCII ranges instead of
 * calling locale functions. Every byte outside A-Z and a-z, UTF-8 lead and continuation bytes
 * included, passes through unchanged.
 */
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

char lowerChar(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

char upperChar(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

}  // namespace

std::string AsciiText::lower(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = lowerChar(ch);
    return out;
}

std::string AsciiText::upper(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = upperChar(ch);
    return out;
}

bool AsciiText::equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Texts of different lengths can never match, since folding maps one byte to one byte.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerChar(a[i]) != lowerChar(b[i])) return false;
    }
    return true;
}

std::string_view AsciiText::trimBlanks(std::string_view text) {
    // An empty or all-blank text gives an empty view. The result points into the caller's text, so
    // that text must outlive it.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string_view AsciiText::trimWhitespace(std::string_view text) {
    constexpr std::string_view kWhitespace = " \t\r\n";
    const auto first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kWhitespace);
    return text.substr(first, last - first + 1);
}

}  // namespace quorint
