#pragma once

#include <string>
#include <string_view>

namespace quorint {

// One cell of an exported line, made safe for whatever opens the file: a spreadsheet must
// neither split the cell nor run it.
class CsvField {
  public:
    // The cell as written between separators: a text a spreadsheet would take for a formula
    // (starting with "=", "+", "-", "@", a tab or a carriage return, and not a number) gets an
    // apostrophe in front; a cell holding the separator, a quote or a line break is quoted,
    // its quotes doubled (RFC 4180).
    static std::string write(std::string_view cell, char separator);
    // The same written at the end of `line`.
    static void append(std::string& line, std::string_view cell, char separator);

    // A cell a spreadsheet would evaluate rather than show: "=1+1", "@SUM(A1)", "-2+3", but
    // not "-5.00", which is a plain negative number.
    static bool looksLikeFormula(std::string_view cell);
};

}  // namespace quorint
