#include "core/documents/parties/TextLimit.h"

namespace quorint {

bool TextLimit::cut(std::string& text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes belong to the character begun before them.
        if ((byte & 0xC0U) == 0x80U) continue;
        if (seen == characters) {
            text.erase(i);
            return true;
        }
        ++seen;
    }
    return false;
}

}  // namespace quorint
