#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorint {

// What an import did: the rows it added and those it left out as duplicates.
struct ImportSummary {
    struct Skipped {
        // The row's number in the file, the header being row 1.
        std::size_t row = 0;
        // The client's or product's name as the row gives it.
        std::string name{};
        // Why it was left out: "acelasi cod fiscal ca randul 4".
        std::string reason{};
    };

    std::size_t imported = 0;
    std::vector<Skipped> skipped{};
};

}  // namespace quorint
