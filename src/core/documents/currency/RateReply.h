#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace quorint {

// What one fetch of the exchange rates brought.
struct RateReply {
    enum class Status {
        Fetched,
        // No server reached: the program treats it as being offline.
        NoConnection,
        // The service did not answer in time.
        Timeout,
        // The service answered with an error status (httpStatus).
        ServerError,
        // An answer came but holds no EUR and USD rate that can be read.
        Unreadable,
        // The rates that came are of a day (date) older than the last one the bank has
        // published: they are not the current rate.
        Stale,
    };

    Status status = Status::NoConnection;
    // When fetched: item 0 the lei for one euro, item 1 for one US dollar, as "." decimals;
    // further items, if the source sends any, are not used.
    std::vector<std::string> items{};
    // The status of a ServerError.
    long httpStatus = 0;
    // The day of the rates a Stale reply refused.
    std::chrono::year_month_day date{};
};

}  // namespace quorint
