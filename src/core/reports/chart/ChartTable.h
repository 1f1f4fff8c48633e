#pragma once

#include <array>
#include <vector>

#include "core/text/Amount.h"

namespace quorint {

// The dashboard chart's grid: one row per year, ascending, and twelve columns, one per month;
// a cell is the month's sum, 0 where the month has no document.
struct ChartTable {
    static constexpr std::array<const char*, 12> kMonths{
        "Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
        "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};

    std::vector<int> years;
    // cells[row][month - 1], row by row as `years`.
    std::vector<std::array<Amount, 12>> cells;

    bool empty() const { return years.empty(); }
};

}  // namespace quorint
