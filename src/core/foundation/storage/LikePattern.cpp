/*
 * Builds LIKE patterns by putting a backslash before every %, _ and backslash, then adding %
 * wildcards. For example, contains("10%") gives "%10\%%".
 */
#include "core/foundation/storage/LikePattern.h"

namespace quorint {

std::string LikePattern::escaped(std::string_view text) {
    std::string pattern;
    pattern.reserve(text.size() + 2);
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

std::string LikePattern::contains(std::string_view text) { return "%" + escaped(text) + "%"; }

std::string LikePattern::startsWith(std::string_view text) { return escaped(text) + "%"; }

}  // namespace quorint
