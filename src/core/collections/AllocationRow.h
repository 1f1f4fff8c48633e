#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorint {

// The share of one collection that went to one invoice (tblIncasaridefalcate), members named
// after the columns. The two IDs are stored as text, as the table has them.
struct AllocationRow {
    // ID of the invoice in tblDocumente.
    std::int64_t IDFactura = 0;
    // ID of the collection in tblIncasari.
    std::int64_t IDIncasare = 0;
    std::string ValoareIncasare{};
    // Cancelled together with its collection.
    std::optional<bool> Anulat{};
};

}  // namespace quorint
