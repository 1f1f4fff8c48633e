#pragma once

#include <chrono>
#include <optional>
#include <vector>

namespace quorint {

struct RecurringInvoiceRow;

// When a recurring invoice falls due: on day `day` of the month (the month's last day when it
// has fewer), every `intervalMonths` months, the first time on or after `start`, never after
// `end`.
class RecurringSchedule {
  public:
    // `day` from 1 to 31, `intervalMonths` from 1.
    RecurringSchedule(int day, int intervalMonths, std::chrono::year_month_day start,
                      std::optional<std::chrono::year_month_day> end);

    // The schedule a template keeps; empty when its first day is no date.
    static std::optional<RecurringSchedule> of(const RecurringInvoiceRow& row);
    // The first occurrence the template has not issued; empty past its end.
    static std::optional<std::chrono::year_month_day> nextOf(const RecurringInvoiceRow& row);

    // The occurrences after `after` (from the first when empty) up to `today`, oldest first.
    std::vector<std::chrono::year_month_day> due(std::optional<std::chrono::year_month_day> after,
                                                 std::chrono::year_month_day today) const;
    // The first occurrence after `after` (the first of all when empty); empty past the end.
    std::optional<std::chrono::year_month_day> next(
        std::optional<std::chrono::year_month_day> after) const;
    // The occurrence in the month of `day`, or the last one before that month; empty when the
    // first occurrence comes later. A changed schedule counts the period it falls in as
    // invoiced when the old one invoiced that month.
    std::optional<std::chrono::year_month_day> coveringMonthOf(
        std::chrono::year_month_day day) const;

  private:
    // Occurrence `index`, counted from 0.
    std::chrono::year_month_day occurrence(int index) const;

    unsigned day_;
    int interval_;
    std::chrono::year_month first_;
    std::optional<std::chrono::year_month_day> end_;
};

}  // namespace quorint
