#pragma once

#include <string>

namespace quorint {

// One line of a printed document: its running number and its tblProduse texts, the numbers
// already written with the company's quantity and value patterns (a rate stored as a rate
// item, "19% - Normala", stays as it is).
struct PrintLine {
    int number = 0;
    std::string ProdusDenumire{};
    std::string ProdusUM{};
    std::string cantitate{};
    // Value without VAT divided by quantity; empty when the quantity is zero.
    std::string pretUnitar{};
    std::string valoare{};
    std::string valoareTVA{};
    std::string cotaTVA{};
};

}  // namespace quorint
