#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/reports/ListColumn.h"

namespace quorint {

// A list as its window shows it, read row by row: what a writer needs to stream a list of any
// length (the CSV export) without asking how the list was filled or sorted.
class ListRowSource {
  public:
    virtual ~ListRowSource() = default;

    // The columns as the list created them, the key column first.
    virtual std::vector<ListColumn> columns() const = 0;
    // Every row shown, the closing empty and totals rows included.
    virtual std::size_t rowCount() const = 0;
    // Puts the cells of row `row` (below rowCount()) into `cells`, one per column, as shown.
    // The vector is handed back on every call so a long export reuses its storage.
    virtual void cells(std::size_t row, std::vector<std::string>& cells) const = 0;
};

}  // namespace quorint
