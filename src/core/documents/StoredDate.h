#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace quorint {

// A date as tblDocumente stores it: "YYYY-MM-DD 00:00:00".
class StoredDate {
  public:
    static std::string text(std::chrono::year_month_day date);
    // The date at the start of `text`; empty when it holds none.
    static std::optional<std::chrono::year_month_day> parse(const std::string& text);
};

}  // namespace quorint
