/*
 * Reads a document number's leading digits as a value that stops at the 64-bit maximum rather than
 * wrapping, and gives the value after it, or that value's text, throwing rather than passing the
 * maximum.
 */
#include "core/documents/series/DocumentNumber.h"

#include <limits>
#include <stdexcept>

namespace quorint {

std::int64_t DocumentNumber::valueOf(std::string_view number) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const char c : number) {
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        // value*10+digit stays within kMax only while value is at most (kMax-digit)/10; past that
        // bound the read returns kMax instead of wrapping.
        if (value > (kMax - digit) / 10) return kMax;
        value = value * 10 + digit;
    }
    return value;
}

std::int64_t DocumentNumber::after(std::int64_t value) {
    if (value == std::numeric_limits<std::int64_t>::max()) {
        throw std::overflow_error("the series has no number left");
    }
    return value + 1;
}

std::string DocumentNumber::following(std::int64_t value) { return std::to_string(after(value)); }

}  // namespace quorint
