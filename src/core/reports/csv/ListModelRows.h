#pragma once

#include <cstddef>
#include <vector>

#include "core/reports/ListModel.h"
#include "core/reports/ListRowSource.h"

namespace quorint {

// A list model passed to a writer as its rows are read (ListModel::forEachRow), so a list of
// any length streams through without being held whole.
class ListModelRows final : public ListRowSource {
  public:
    explicit ListModelRows(ListModel& list) : list_(list) {}

    std::vector<ListColumn> columns() const override { return list_.columns(); }
    std::size_t rowCount() const override { return list_.rowCount(); }
    void forEachRow(const Visit& visit) const override;

  private:
    ListModel& list_;
};

}  // namespace quorint
