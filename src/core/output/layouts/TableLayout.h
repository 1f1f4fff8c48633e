#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/output/layouts/LayoutInputs.h"

namespace quorint {

class Clock;

// A report printed as a table on as many A4 pages as its rows take, portrait or landscape: the
// title and the heading lines at the top of every page, the column captions (wrapped over up to
// four rows) under them, a row per line of the report, and at the foot the program credit, the
// day it was printed and "Pagina N din M".
//
// The columns take the width their captions and cells need at the table's size; when together
// they need more than the page has, the size shrinks (down to a floor) and the stretching column
// (a name) takes what the others leave, its texts cut with "…". Amounts shrink as far as they
// must and are never cut.
//
// A table with page totals adds, under the rows of each page, the sums of its summed columns
// ("Total pagina:") and the sums up to that page ("Total de reportat:", on the last page "Total
// general:"), and above the rows of each page after the first the sums carried from the pages
// before ("Report din pagina anterioara:"). The sums add the cells of the data rows as printed,
// read exactly, so each page's figures add up to the ban.
class TableLayout {
  public:
    enum class Align { Left, Right, Centre };

    struct Column {
        std::string header;
        Align align = Align::Left;
        // Takes the width the other columns leave.
        bool stretches = false;
        // Summed under each page when the table has page totals.
        bool summed = false;
    };

    enum class Style {
        Data,
        // A data row printed grey: a cancelled document.
        Muted,
        // A caption or a total of the report itself, printed bold and counted in no page total.
        Bold
    };

    struct Row {
        std::vector<std::string> cells;
        Style style = Style::Data;
    };

    struct Table {
        std::string title;
        // Under the title, one text a line: the company, the period, the client.
        std::vector<std::string> heading;
        bool landscape = false;
        std::vector<Column> columns;
        std::vector<Row> rows;
        // The column holding the captions of the page totals; without one there are none.
        std::optional<std::size_t> pageTotals;
    };

    static constexpr const char* kPageTotal = "Total pagina:";
    static constexpr const char* kCarried = "Total de reportat:";
    static constexpr const char* kBroughtForward = "Report din pagina anterioara:";
    static constexpr const char* kGrandTotal = "Total general:";

    // Writes the PDF to `file`; the amounts of the page totals are written with
    // `inputs.valuePattern`. Throws std::runtime_error when the file cannot be written; a partly
    // written file may then remain.
    static void draw(const Table& table, const LayoutInputs& inputs,
                     const std::filesystem::path& file, const Clock& clock);
};

}  // namespace quorint
