/*
 * Gathers every column marked Amount in the column maps of documents, document lines and
 * collections. Each one is paired with its table name, in map order: tblDocumente, then
 * tblProduse, then tblIncasari.
 */
#include "core/collections/AmountColumns.h"

#include <string>

#include "core/collections/CollectionRow.h"
#include "core/documents/DocumentLineRow.h"
#include "core/documents/DocumentRow.h"

namespace quorint {

namespace {

template <typename Columns>
void addAmounts(std::vector<CompanyMove::AmountColumn>& all, const char* table,
                const Columns& columns) {
    for (const auto& column : columns) {
        if (column.kind() == ColumnKind::Amount) all.push_back({table, std::string(column.name)});
    }
}

}  // namespace

std::vector<CompanyMove::AmountColumn> AmountColumns::all() {
    std::vector<CompanyMove::AmountColumn> all;
    addAmounts(all, "tblDocumente", kDocumentColumns);
    addAmounts(all, "tblProduse", kDocumentLineColumns);
    addAmounts(all, "tblIncasari", kCollectionColumns);
    return all;
}

}  // namespace quorint
