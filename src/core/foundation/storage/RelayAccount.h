#pragma once

#include <string>

namespace quorint {

// The maker's mail relay, written into the first mail account of every new company. The values
// are program settings; the password arrives already scrambled, as it is stored.
struct RelayAccount {
    std::string host;
    std::string sender;
    std::string passwordScrambled;
};

}  // namespace quorint
