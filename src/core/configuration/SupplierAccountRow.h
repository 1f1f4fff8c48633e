#pragma once

#include <string>

namespace quorint {

// A bank account of the company (tblConturiFurnizor), members named after the columns.
struct SupplierAccountRow {
    // Marks the account printed on documents.
    std::string FurnizorContIbanActiv{};
    std::string FurnizorIban{};
    std::string FurnizorBanca{};
};

}  // namespace quorint
