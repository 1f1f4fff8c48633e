#include "core/foundation/storage/LikePattern.h"

namespace quorint {

std::string LikePattern::contains(std::string_view text) {
    std::string pattern = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

}  // namespace quorint
