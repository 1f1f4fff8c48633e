/*
 * Copies a text, keeping only the bytes a predicate accepts. The test runs on single bytes, so
 * every byte of a multi-byte UTF-8 letter is dropped.
 */
#include "core/text/TextFilter.h"

namespace quorint {

namespace {

// Plain ASCII ranges, unlike std::isalpha, which depends on the locale.
bool isLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

template <typename Keep>
std::string keepOnly(std::string_view text, Keep keep) {
    std::string out;
    for (char ch : text) {
        if (keep(ch)) out += ch;
    }
    return out;
}

}  // namespace

std::string TextFilter::lettersOnly(std::string_view text) { return keepOnly(text, isLetter); }

std::string TextFilter::lettersAndDigits(std::string_view text) {
    return keepOnly(text, [](char ch) { return isLetter(ch) || isDigit(ch); });
}

}  // namespace quorint
