#pragma once

#include "core/output/layouts/TableLayout.h"
#include "core/reports/ReportRows.h"

namespace quorint {

// A report's rows as a printed table: the columns that have a header, aligned as the window
// aligns them, and the rows with their styles (a cancelled row grey, captions and totals bold).
class ReportTable {
  public:
    enum class Closing {
        // The empty and totals rows printed as the window shows them.
        Kept,
        // Left out: the page totals of the table add the rows instead.
        LeftOut
    };

    // Fills the columns and rows of `table`, which keeps its title, heading and orientation.
    static void fill(TableLayout::Table& table, const ReportRows& rows, Closing closing);
};

}  // namespace quorint
