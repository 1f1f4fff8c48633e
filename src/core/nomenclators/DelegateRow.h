#pragma once

#include <cstdint>
#include <string>

namespace quorint {

// A person who takes delivery for a client (tblDateDelegati), members named after the columns.
struct DelegateRow {
    std::int64_t ID = 0;
    // ID of the client (tblDateClienti) the delegate belongs to.
    std::int64_t ClientID = 0;
    std::string DelegatNume{};
    std::string DelegatCI{};
    std::string DelegatAuto{};
    // "activ" for the client's delegate proposed by default, empty otherwise.
    std::string DelegatActiv{};

    friend bool operator==(const DelegateRow&, const DelegateRow&) = default;
};

}  // namespace quorint
