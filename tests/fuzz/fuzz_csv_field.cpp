// Exported cells: a line of written cells read back by an RFC 4180 reader gives every cell as
// it was, a formula behind its apostrophe.
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "core/reports/csv/CsvField.h"

namespace {

// Reads one line under RFC 4180 rules. A quote opens quoting only at the start of a cell, a
// doubled quote inside quotes gives one quote, and a separator splits cells only outside quotes.
// The line starts with one empty cell, so an empty line reads as one empty cell.
std::vector<std::string> readLine(std::string_view line, char separator) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"' && cells.back().empty()) {
            quoted = true;
        } else if (c == separator) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    // A quote still open at the end of the line means a written cell left its quoting unclosed.
    if (quoted) quorint::fuzz::FuzzInput::fail();
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorint::CsvField;
    using quorint::fuzz::FuzzInput;
    if (size == 0) return 0;
    // The low bit of the first byte chooses the separator, and the remaining bytes form the cells.
    const char separator = (data[0] & 1) != 0 ? ';' : ',';
    const FuzzInput input(data + 1, size - 1);
    // Always eight cells split at 0x1f; an input with fewer separators gives empty trailing cells.
    const auto cells = input.parts(8, '\x1f');
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += separator;
        line += CsvField::write(cells[i], separator);
    }
    const std::vector<std::string> back = readLine(line, separator);
    if (back.size() != cells.size()) FuzzInput::fail();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A cell that looks like a formula is expected back with an apostrophe in front of it.
        const std::string expected =
            (CsvField::looksLikeFormula(cells[i]) ? "'" : "") + std::string(cells[i]);
        if (back[i] != expected) FuzzInput::fail();
    }
    return 0;
}
