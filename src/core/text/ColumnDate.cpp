/*
 * Builds a date column either from stored text, parsed once, or from a date, written as StoredDate
 * stores it.
 */
#include "core/text/ColumnDate.h"

#include <utility>

#include "core/text/StoredDate.h"

namespace quorint {

// text_ is declared before date_, so parse() reads the moved-in text.
ColumnDate::ColumnDate(std::string text)
    : text_(std::move(text)), date_(StoredDate::parse(text_)) {}

ColumnDate::ColumnDate(std::chrono::year_month_day date)
    : text_(StoredDate::text(date)), date_(date) {}

}  // namespace quorint
