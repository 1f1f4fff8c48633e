/*
 * Computes the due dates of a recurring invoice template. Dates fall on a fixed day of the month,
 * moved to the month's last day when the month is shorter, every `interval_` months. The first
 * month is the one whose adjusted day is on or after the start. The constructor fixes that first
 * month, and `occurrence` turns an index into a date. `next` jumps to the index of a given date's
 * month and steps forward; `due` and `coveringMonthOf` are built on it. `of` and `nextOf` parse a
 * stored template row's text dates before doing the same.
 */
#include "core/documents/recurring/RecurringSchedule.h"

#include <algorithm>

#include "core/documents/recurring/RecurringInvoiceRow.h"
#include "core/text/StoredDate.h"

namespace quorint {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month;
using std::chrono::year_month_day;

// Day `day` of `month`, or its last day when it has fewer.
year_month_day dayOf(year_month month, unsigned day) {
    // The last day of `month` comes from `year_month_day_last`; for example, day 31 in February
    // 2024 gives `last` 29 and the date 2024-02-29.
    const unsigned last = static_cast<unsigned>(
        std::chrono::year_month_day_last(month.year(), std::chrono::month_day_last(month.month()))
            .day());
    return year_month_day(month.year(), month.month(), std::chrono::day(std::min(day, last)));
}

}  // namespace

RecurringSchedule::RecurringSchedule(int day, int intervalMonths, year_month_day start,
                                     std::optional<year_month_day> end)
    : day_(static_cast<unsigned>(day)),
      interval_(intervalMonths),
      first_(start.year(), start.month()),
      end_(end) {
    // When the start falls after this month's adjusted day, the first occurrence moves to the next
    // month; for example, day 5 with start 2024-03-10 makes `first_` April 2024.
    if (sys_days{dayOf(first_, day_)} < sys_days{start}) first_ += std::chrono::months(1);
}

std::optional<RecurringSchedule> RecurringSchedule::of(const RecurringInvoiceRow& row) {
    const auto start = StoredDate::parse(row.DataInceput);
    // A start date that does not parse gives no schedule; an end date that does not parse gives a
    // schedule with no end.
    if (!start) return std::nullopt;
    return RecurringSchedule(row.ZiuaLunii, row.IntervalLuni, *start,
                             StoredDate::parse(row.DataSfarsit));
}

std::optional<year_month_day> RecurringSchedule::nextOf(const RecurringInvoiceRow& row) {
    const auto schedule = of(row);
    if (!schedule) return std::nullopt;
    // When `EmisPanaLa` does not parse, `next` gets an empty `after` and returns the first
    // occurrence of all.
    return schedule->next(StoredDate::parse(row.EmisPanaLa));
}

year_month_day RecurringSchedule::occurrence(int index) const {
    return dayOf(first_ + std::chrono::months(index * interval_), day_);
}

std::vector<year_month_day> RecurringSchedule::due(std::optional<year_month_day> after,
                                                   year_month_day today) const {
    std::vector<year_month_day> dates;
    // Each pass asks for the occurrence after the one just found, so the loop stops at the end
    // date (when `next` is empty) or at the first date after `today`.
    for (auto date = next(after); date && sys_days{*date} <= sys_days{today}; date = next(date)) {
        dates.push_back(*date);
    }
    return dates;
}

std::optional<year_month_day> RecurringSchedule::next(std::optional<year_month_day> after) const {
    int index = 0;
    if (after) {
        // The occurrence in `after`'s month or the first one, whichever is later, then on.
        const year_month month(after->year(), after->month());
        const int months = static_cast<int>((month - first_).count());
        // Integer division gives the last index whose month is not after `after`'s month; for
        // example, interval 3 with months 7 gives index 2 (month 6). A month before `first_` gives
        // a negative count, which is clamped to index 0.
        index = std::max(0, months / interval_);
    }
    year_month_day date = occurrence(index);
    while (after && sys_days{date} <= sys_days{*after}) date = occurrence(++index);
    if (end_ && sys_days{date} > sys_days{*end_}) return std::nullopt;
    return date;
}

std::optional<year_month_day> RecurringSchedule::coveringMonthOf(year_month_day day) const {
    const int months = static_cast<int>((year_month(day.year(), day.month()) - first_).count());
    // A day in a month before the first occurrence's month has no covering occurrence.
    if (months < 0) return std::nullopt;
    // For example, interval 2 with a day in month 3 after `first_` gives index 1, which is the
    // occurrence in month 2.
    return occurrence(months / interval_);
}

}  // namespace quorint
