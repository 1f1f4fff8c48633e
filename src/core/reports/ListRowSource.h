#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/reports/ListColumn.h"

namespace quorint {

// A list as its window shows it, passed row by row: what a writer needs to stream a list of
// any length (the CSV export) without asking how the list was filled or sorted.
class ListRowSource {
  public:
    // The cells of one row, one per column, as shown.
    using Visit = std::function<void(const std::vector<std::string>& cells)>;

    virtual ~ListRowSource() = default;

    // The columns as the list created them, the key column first.
    virtual std::vector<ListColumn> columns() const = 0;
    // The rows the list held when it was last filled, the closing empty and totals rows
    // included: what a progress bar counts to. forEachRow() reads the rows again and may pass
    // a few more or fewer when another installation wrote meanwhile.
    virtual std::size_t rowCount() const = 0;
    // Hands every row shown to `visit` as it is read, in the order shown, the closing rows
    // last.
    virtual void forEachRow(const Visit& visit) const = 0;
};

}  // namespace quorint
