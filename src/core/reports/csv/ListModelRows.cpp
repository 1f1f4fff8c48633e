#include "core/reports/csv/ListModelRows.h"

namespace quorint {

void ListModelRows::cells(std::size_t row, std::vector<std::string>& cells) const {
    if (row < first_ || row >= first_ + batch_.size()) {
        first_ = row;
        batch_ = list_.rows(row, kBatch);
    }
    const std::size_t at = row - first_;
    if (at < batch_.size()) {
        cells = batch_[at].cells;
    } else {
        cells.assign(list_.columns().size(), std::string());
    }
}

}  // namespace quorint
