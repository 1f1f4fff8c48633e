#pragma once

#include <string>

namespace quorint {

// A unit as people type it and its UN/ECE code (qxCoduriUM), members named after the columns.
struct UnitCodeRow {
    std::string UM{};
    std::string CodUNECE{};
};

}  // namespace quorint
