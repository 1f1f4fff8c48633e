#pragma once

#include <string>

namespace quorint {

// One row of the company selection list.
struct CompanyRow {
    // "#": running number, empty for the demo row and the add row.
    std::string number;
    // "Nume firma"
    std::string name;
    // "Cod fiscal (CUI)"; "Demo" for the demo row, empty for the add row.
    std::string cui;
    bool isDemo = false;
    bool isAddRow = false;
};

}  // namespace quorint
