/*
 * Cuts a UTF-8 text after a count of whole characters, stepping with decodeUtf8, and reports
 * whether any bytes were left out.
 */
#include "core/documents/lines/CharacterLimit.h"

#include "core/text/Windows1252.h"

namespace quorint {

CharacterLimit::Result CharacterLimit::apply(std::string_view utf8, std::size_t characters) {
    std::size_t pos = 0;
    for (std::size_t count = 0; count < characters && pos < utf8.size(); ++count) {
        Windows1252::decodeUtf8(utf8, pos);
    }
    return Result{std::string(utf8.substr(0, pos)), pos < utf8.size()};
}

}  // namespace quorint
