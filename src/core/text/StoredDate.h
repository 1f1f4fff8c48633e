#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quorint {

// Dates as the company file holds them: "YYYY-MM-DD HH:MM:SS", the time always midnight.
class StoredDate {
  public:
    // The date of a stored text; empty for a text that does not begin with a valid date.
    static std::optional<std::chrono::year_month_day> parse(std::string_view text);
    static std::string text(std::chrono::year_month_day date);
};

}  // namespace quorint
