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
            return SortKey::number(cell).empty();
        default:
            return false;
    }
}

std::string CsvField::write(std::string_view cell, char separator) {
    std::string text;
    text.reserve(cell.size() + 3);
    if (looksLikeFormula(cell)) text += '\'';
    text += cell;
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
        return text;
    }
    std::string quoted;
    quoted.reserve(text.size() + 4);
    quoted += '"';
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace quorint
