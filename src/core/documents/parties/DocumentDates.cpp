/*
 * Holds the document date, due date and due days, keeping dueDate_ equal to documentDate_ plus
 * dueDays_ after each change. open must run first: it takes today from the Clock in local time and
 * the due days from tblSetari. Typed due days are saved back as the company's default; a picked
 * due date only recomputes the days.
 */
#include "core/documents/parties/DocumentDates.h"

#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>

#include "core/configuration/SetariStore.h"
#include "core/platform/Clock.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

year_month_day plusDays(year_month_day date, int count) {
    // Going through sys_days handles month and year ends: five days after the 30th of a 31-day
    // month lands on the 4th of the next.
    return year_month_day{sys_days{date} + days{count}};
}

}  // namespace

DocumentDates::DocumentDates(Database& db, const Clock& clock, Prompter& prompter)
    : db_(db), clock_(clock), prompter_(prompter) {}

void DocumentDates::open() {
    const std::time_t now = std::chrono::system_clock::to_time_t(clock_.now());
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets below.
    localtime_r(&now, &local);
    documentDate_ = year_month_day{std::chrono::year{local.tm_year + 1900},
                                   std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                   std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    std::int64_t kept = 0;
    try {
        kept = SetariStore(db_).load().NrZileScadenta;
    } catch (const std::runtime_error&) {
        kept = 0;
    }
    // The box holds three digits; a value written by hand into the file stays within them.
    dueDays_ = kept < 0 || kept > 999 ? 0 : static_cast<int>(kept);
    dueDaysText_ = std::to_string(dueDays_);
    dueDate_ = plusDays(documentDate_, dueDays_);
}

bool DocumentDates::setDueDays(const std::string& text) {
    if (text.size() > kDueDaysDigits) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    // The text is kept as typed, so "045" shows as "045" while dueDays_ is 45; three digits at
    // most cannot overflow stoi.
    dueDaysText_ = text.empty() ? "0" : text;
    dueDays_ = std::stoi(dueDaysText_);
    dueDate_ = plusDays(documentDate_, dueDays_);
    saveDueDays();
    return true;
}

void DocumentDates::setDocumentDate(year_month_day date) {
    documentDate_ = date;
    dueDate_ = plusDays(documentDate_, dueDays_);
}

void DocumentDates::setDueDate(year_month_day date) {
    if (sys_days{date} < sys_days{documentDate_}) {
        prompter_.showMessage(MessageIcon::Information,
                              "Atentie data scadenta nu poate fi mai mica decat data "
                              "documentului !",
                              "Data scadenta");
        date = documentDate_;
    }
    dueDate_ = date;
    // Example: a due date 15 days after the document date gives 15; a refused earlier date gives
    // 0.
    dueDays_ = static_cast<int>((sys_days{dueDate_} - sys_days{documentDate_}).count());
    dueDaysText_ = std::to_string(dueDays_);
}

void DocumentDates::saveDueDays() {
    try {
        SetariStore store(db_);
        SetariRow row = store.load();
        row.NrZileScadenta = dueDays_;
        store.save(row);
    } catch (const std::runtime_error&) {
        // The default stays as it was; the document keeps the days typed.
    }
}

}  // namespace quorint
