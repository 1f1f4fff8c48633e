/*
 * Escapes one CSV cell. looksLikeFormula decides on a leading apostrophe, and append quotes the
 * cell when it holds the separator, a quote or a line break.
 */
#include "core/reports/csv/CsvField.h"

#include "core/reports/SortKey.h"

namespace quorint {

bool CsvField::looksLikeFormula(std::string_view cell) {
    if (cell.empty()) return false;
    switch (cell.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
            // A leading sign is harmless when SortKey::number yields a key for the cell, as for
            // "-5.00".
            return SortKey::number(cell).empty();
        default:
            return false;
    }
}

std::string CsvField::write(std::string_view cell, char separator) {
    std::string text;
    append(text, cell, separator);
    return text;
}

void CsvField::append(std::string& line, std::string_view cell, char separator) {
    const bool formula = looksLikeFormula(cell);
    bool quoted = false;
    for (const char c : cell) {
        if (c == separator || c == '"' || c == '\r' || c == '\n') {
            quoted = true;
            break;
        }
    }
    if (!quoted) {
        if (formula) line += '\'';
        line += cell;
        return;
    }
    line += '"';
    // The apostrophe goes inside the quotes: with ';' as separator, =a;b is written "'=a;b".
    if (formula) line += '\'';
    for (const char c : cell) {
        if (c == '"') line += '"';
        line += c;
    }
    line += '"';
}

}  // namespace quorint
