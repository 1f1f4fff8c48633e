#pragma once

#include <cstddef>

#include "core/reports/ListRowSource.h"

namespace quorint {

// A report's rows as a window, a CSV file and a printed page read them: the cells of a list
// (ListRowSource) and how each row stands among the others.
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

    virtual Style style(std::size_t row) const = 0;
};

}  // namespace quorint
