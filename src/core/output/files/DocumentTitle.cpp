/*
 * Builds the title by joining the type, series and number that are not blank after trimming with
 * single blanks, then adding the client after " - ". The whole is written in base letters.
 */
#include "core/output/files/DocumentTitle.h"

#include "core/text/AsciiText.h"
#include "core/text/BaseLetters.h"
#include "core/text/PrintableText.h"

namespace quorint {

std::string DocumentTitle::of(std::string_view type, std::string_view series,
                              std::string_view number, std::string_view client) {
    std::string title;
    for (const std::string_view part : {type, series, number}) {
        const std::string shown = PrintableText::of(part);
        const std::string_view trimmed = AsciiText::trimBlanks(shown);
        // A part that is blank once trimmed adds nothing, so no double blanks appear where a part
        // is empty.
        if (trimmed.empty()) continue;
        if (!title.empty()) title += ' ';
        title += trimmed;
    }
    const std::string name = PrintableText::of(client);
    if (const std::string_view trimmed = AsciiText::trimBlanks(name); !trimmed.empty()) {
        // With no type, series or number the client stands alone: client "Alfa" gives "Alfa", not
        // " - Alfa".
        title += (title.empty() ? "" : " - ") + std::string(trimmed);
    }
    return BaseLetters::of(title);
}

}  // namespace quorint
