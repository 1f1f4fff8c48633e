#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/reports/ListRowSource.h"

namespace quorint {

// A report's rows as a window, a CSV file and a printed page read them: the cells of a list
// (ListRowSource) and how each row stands among the others. A report is held whole, so its rows
// are also reached by number.
class ReportRows : public ListRowSource {
  public:
    enum class Style {
        Data,
        // A cancelled document: listed, marked, and counted in no total.
        Cancelled,
        // A caption over the rows that follow it (a currency's part of a statement).
        Heading,
        // The empty row before the totals.
        Blank,
        // A sum or a balance of the rows above it.
        Total
    };

    // Puts the cells of row `row` (below rowCount()) into `cells`, one per column, as shown.
    // The vector is handed back on every call so a long report reuses its storage.
    virtual void cells(std::size_t row, std::vector<std::string>& cells) const = 0;
    virtual Style style(std::size_t row) const = 0;

    void forEachRow(const Visit& visit) const override {
        std::vector<std::string> shown;
        for (std::size_t row = 0; row < rowCount(); ++row) {
            cells(row, shown);
            visit(shown);
        }
    }
};

}  // namespace quorint
