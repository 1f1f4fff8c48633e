#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace quorint {

// A date column of a stored row: the date, read once (StoredDate::parse), beside the exact
// text the column holds. A file written by an older installation may hold a text that is no
// date; it is kept, written back and printed as it is, and date() is empty for it.
class ColumnDate {
  public:
    ColumnDate() = default;
    // Implicit: a stored column's text becomes the column as it is.
    ColumnDate(std::string text);
    ColumnDate(const char* text) : ColumnDate(std::string(text)) {}
    // The text this program stores for a date.
    ColumnDate(std::chrono::year_month_day date);

    const std::optional<std::chrono::year_month_day>& date() const { return date_; }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    std::optional<std::chrono::year_month_day> date_;
};

}  // namespace quorint
