#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorint {

// One row of a CSV file with the number a spreadsheet shows it under: the first row of the
// file is 1, and a row whose quoted cell runs over several lines is still one row.
struct CsvRecord {
    std::size_t row = 0;
    std::vector<std::string> cells{};
};

// CSV as RFC 4180 writes it, read strictly: cells apart by one separator, rows ending in CR LF,
// LF or CR; a cell in double quotes may hold the separator, line ends and quotes, each quote
// doubled. A quote inside a cell without quotes, text after a closing quote, a quote never
// closed and a row with another number of cells than the first are refused, with the row
// named, never guessed at.
class CsvReader {
  public:
    // The separators a file may use, in the order a tie is settled in.
    static constexpr std::array<char, 3> kSeparators{';', ',', '\t'};

    struct Table {
        // Every row that holds something; empty lines are left out but counted.
        std::vector<CsvRecord> records;
        // Why the text is no CSV table; empty when it is.
        std::string problem;
    };

    // `text` is UTF-8; separators and quotes are ASCII, so no character is cut.
    static Table read(std::string_view text, char separator);

    // The separator of `text`: the one that splits its first row into the most cells while
    // the rows after it (up to a screenful) have as many; when none splits every row alike,
    // the one that splits the first row into the most cells.
    static char detectSeparator(std::string_view text);
};

}  // namespace quorint
