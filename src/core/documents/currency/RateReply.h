#pragma once

#include <string>
#include <vector>

namespace quorint {

// What one fetch of the exchange rates brought.
struct RateReply {
    enum class Status {
        Fetched,
        // The request failed: no connection, no answer in time, an error status. The program
        // treats it as being offline.
        NoConnection,
        // An answer came but holds no EUR and USD rate that can be read.
        Unreadable,
    };

    Status status = Status::NoConnection;
    // When fetched: item 0 the lei for one euro, item 1 for one US dollar, as "." decimals;
    // further items, if the source sends any, are not used.
    std::vector<std::string> items{};
};

}  // namespace quorint
