#pragma once

#include <cstdint>
#include <vector>

#include "core/documents/DocumentLineRow.h"
#include "core/documents/DocumentRow.h"

namespace quorint {

// An issued document as the company file holds it: its ID, its row and its lines in the order
// they were added.
struct StoredDocument {
    std::int64_t ID = 0;
    DocumentRow row;
    std::vector<DocumentLineRow> lines;
};

}  // namespace quorint
