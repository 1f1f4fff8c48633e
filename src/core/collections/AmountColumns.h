#pragma once

#include <vector>

#include "core/foundation/registry/CompanyMove.h"

namespace quorint {

// The columns holding amounts in the tables of documents (tblDocumente), their lines
// (tblProduse) and collections (tblIncasari), as their column maps mark them: what a moved
// company's totals are checked by.
class AmountColumns {
  public:
    static std::vector<CompanyMove::AmountColumn> all();
};

}  // namespace quorint
