#pragma once

#include <cstdint>
#include <string>

namespace quorint {

// A person who draws documents up (tblDateEmitenti), members named after the columns.
struct IssuerRow {
    std::int64_t ID = 0;
    std::string EmitentNume{};
    std::string EmitentCNP{};
    // "activ" for the issuer proposed by default, empty otherwise.
    std::string EmitentActiv{};

    friend bool operator==(const IssuerRow&, const IssuerRow&) = default;
};

}  // namespace quorint
