/*
 * Hands the visitor each ListModel row's cells and nothing else.
 */
#include "core/reports/csv/ListModelRows.h"

namespace quorint {

void ListModelRows::forEachRow(const Visit& visit) const {
    list_.forEachRow([&visit](const ListModel::Row& row) { visit(row.cells); });
}

}  // namespace quorint
