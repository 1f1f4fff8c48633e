#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quorint {

// The dates a script gives, in an option or a JSON key, read strictly: a text that is not a day
// of the calendar is refused, never moved to a neighbouring one.
class DateArgument {
  public:
    // A date written YYYY-MM-DD and nothing else.
    static std::optional<std::chrono::year_month_day> iso(std::string_view text);
    // A day as the date pickers of the lists take it, dd.MM.yyyy or yyyy-MM-dd, written
    // yyyy-MM-dd; empty for any other text.
    static std::string isoDay(const std::string& text);
};

}  // namespace quorint
