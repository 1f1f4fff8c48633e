/*
 * Finds the last day for sending an invoice by counting working days forward from its issue date,
 * then builds the dashboard warning. due() takes the invoices the store lists as not accepted
 * since sixty days before today and keeps those whose last day is at most kWarnedDays away or
 * already past. working() feeds lastDay, lastDay feeds due, and warning only formats what due
 * returns.
 */
#include "core/efactura/spv/SpvDeadlines.h"

#include "core/documents/currency/RomanianHolidays.h"
#include "core/efactura/spv/SpvInvoiceStore.h"
#include "core/platform/LocalDate.h"
#include "core/text/StoredDate.h"

namespace quorint {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// A day counts only when it is neither Saturday nor Sunday and RomanianHolidays does not mark it.
bool working(year_month_day day) {
    const std::chrono::weekday weekday{sys_days(day)};
    return weekday != std::chrono::Saturday && weekday != std::chrono::Sunday &&
           !RomanianHolidays::isHoliday(day);
}

}  // namespace

year_month_day SpvDeadlines::lastDay(year_month_day issued) {
    year_month_day day = issued;
    // Counting starts the day after issue, so the issue day never counts; with no holidays, an
    // invoice issued on a Friday runs Monday as 1 through Friday as 5, and the following Friday is
    // returned.
    for (int counted = 0; counted < kWorkingDays;) {
        day = year_month_day{sys_days(day) + days(1)};
        if (working(day)) ++counted;
    }
    return day;
}

std::vector<SpvDeadlines::Due> SpvDeadlines::due(Database& db, year_month_day today) {
    // The system keeps its messages sixty days; an invoice older than that was sent another
    // way or is long past any warning.
    const year_month_day since{sys_days(today) - days(60)};
    std::vector<Due> found;
    for (const SpvInvoiceStore::Pending& pending :
         SpvInvoiceStore(db).notAcceptedSince(StoredDate::text(since))) {
        const auto issued = StoredDate::parse(pending.DataDocument);
        // An invoice whose stored date cannot be parsed is skipped, so it is never warned of.
        if (!issued) continue;
        const year_month_day last = lastDay(*issued);
        // An overdue invoice gives a negative difference and is always kept; a last day 3 days
        // ahead is skipped, 2 days ahead is kept.
        if (sys_days(last) - sys_days(today) > days(kWarnedDays)) continue;
        // passed is true only after the last day, so on the day itself the text says the term
        // expires.
        found.push_back({pending.key, last, sys_days(last) < sys_days(today)});
    }
    return found;
}

std::string SpvDeadlines::warning(const std::vector<Due>& due) {
    if (due.empty()) return {};
    // The heading counts every due invoice, but only the first five are listed.
    constexpr std::size_t kListed = 5;
    std::string text = "Facturi de trimis in SPV (" + std::to_string(due.size()) + "):";
    for (std::size_t i = 0; i < due.size() && i < kListed; ++i) {
        const Due& one = due[i];
        text += "\n" + one.key.TipDocument + " " + one.key.SerieDocument + one.key.NumarDocument +
                (one.passed ? ": termenul a trecut la " : ": termenul expira la ") +
                LocalDate::text(one.lastDay);
    }
    if (due.size() > kListed) text += "\n… si inca " + std::to_string(due.size() - kListed);
    return text;
}

}  // namespace quorint
