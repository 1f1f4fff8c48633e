#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/reports/ListModel.h"
#include "core/reports/ListRowSource.h"

namespace quorint {

// A list model read for a writer, a batch of rows at a time in the order shown, so a list of
// any length streams through without being held whole.
class ListModelRows final : public ListRowSource {
  public:
    static constexpr std::size_t kBatch = 2000;

    explicit ListModelRows(ListModel& list) : list_(list) {}

    std::vector<ListColumn> columns() const override { return list_.columns(); }
    std::size_t rowCount() const override { return list_.rowCount(); }
    void cells(std::size_t row, std::vector<std::string>& cells) const override;

  private:
    ListModel& list_;
    mutable std::vector<ListModel::Row> batch_;
    mutable std::size_t first_ = 0;
};

}  // namespace quorint
