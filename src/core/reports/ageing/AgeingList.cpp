/*
 * Builds the ageing list of unpaid invoices for ReportRows. load() reads the collection window's
 * invoices, keeping those whose rest is above zero, and groups them by folded client name and
 * currency. Each group's rest is summed into a total and into buckets by days past due, and the
 * group gets the client's last reminder day. The rows are then sorted by name with lei first.
 * cells(), style() and rowCount() read what load() left: the data rows, one blank row, then one
 * total row per currency. clear() empties both, and load() starts with it.
 */
#include "core/reports/ageing/AgeingList.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "core/configuration/SetariStore.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Statement.h"
#include "core/reports/ListFilter.h"
#include "core/reports/ListModel.h"
#include "core/reports/ListQuery.h"
#include "core/reports/ListWindows.h"
#include "core/reports/SearchText.h"
#include "core/reports/SortKey.h"
#include "core/reports/ageing/ReminderStore.h"
#include "core/text/AmountText.h"
#include "core/text/RomanianOrder.h"
#include "core/text/SearchFold.h"

namespace quorint {

namespace {

// SQL name of the sign of a stored amount: "1", "0" or "-1".
constexpr const char* kRestSign = "qxAmountSign";

// The day of a stored date, "YYYY-MM-DD…" read directly and any other form the lists read as a
// date through its sort key; empty for a text that holds no date.
std::optional<std::chrono::sys_days> dayOf(std::string_view stored) {
    // Returns -1 on any non-digit. The caller only reads positions it has checked, up to 9 in a
    // stored date and up to 7 in a 14-character sort key.
    const auto digits = [](std::string_view text, std::size_t from, std::size_t count) {
        unsigned value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        }
        return static_cast<int>(value);
    };
    std::string key;
    std::string_view date = stored;
    std::size_t month = 5;
    std::size_t day = 8;
    // Any other form goes through SortKey::date: for example "05.03.2024" gives "20240305000000",
    // whose month starts at 4 and whose day starts at 6.
    if (stored.size() < 10 || stored[4] != '-' || stored[7] != '-') {
        key = SortKey::date(stored);
        if (key.size() < 8) return std::nullopt;
        date = key;
        month = 4;
        day = 6;
    }
    const int y = digits(date, 0, 4);
    const int m = digits(date, month, 2);
    const int d = digits(date, day, 2);
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    const std::chrono::year_month_day value{std::chrono::year{y},
                                            std::chrono::month{static_cast<unsigned>(m)},
                                            std::chrono::day{static_cast<unsigned>(d)}};
    // A stored date read directly can still be impossible (for example 2024-02-30), and ok()
    // rejects it here.
    if (!value.ok()) return std::nullopt;
    return std::chrono::sys_days{value};
}

// Buckets by days past due: 0 or less means not yet overdue, then up to 30, 31 to 60, 61 to 90 and
// beyond. For example 31 days gives 2.
std::size_t bucketOf(long long daysOverdue) {
    if (daysOverdue <= 0) return 0;
    if (daysOverdue <= 30) return 1;
    if (daysOverdue <= 60) return 2;
    if (daysOverdue <= 90) return 3;
    return 4;
}

std::string shownDate(const std::string& stored) {
    const std::string key = SortKey::date(stored);
    if (key.empty()) return stored;
    // Turns the key's yyyyMMdd into dd.MM.yyyy, so "20240305…" shows as "05.03.2024"; a text that
    // is not a date is shown as stored.
    return key.substr(6, 2) + "." + key.substr(4, 2) + "." + key.substr(0, 4);
}

}  // namespace

bool AgeingList::Row::overdue() const {
    return std::any_of(buckets.begin() + 1, buckets.end(),
                       [](const Amount& amount) { return !amount.isZero(); });
}

AgeingList::AgeingList(Database& db) : db_(db) {}

void AgeingList::clear() {
    rows_.clear();
    totals_.clear();
}

void AgeingList::load(std::chrono::year_month_day today) {
    clear();
    // The decimal pattern for values comes from the settings, with "0.00" when none is set.
    valuePattern_ = SetariStore(db_).load().FormatareZecimale_Valori;
    if (valuePattern_.empty()) valuePattern_ = "0.00";
    ListModel::install(db_);
    // Any rest that AmountText reads as zero or negative gives "0" or "-1", so the WHERE below
    // skips it.
    db_.defineFunction(kRestSign, [](std::string_view rest) -> std::string {
        const Amount value = AmountText::read(rest);
        return value.isPositive() ? "1" : value.isZero() ? "0" : "-1";
    });
    // The collection window's invoices; their rest above zero is asked of its sign, which costs
    // a fraction of the sort key the list's filter compares.
    ListQuery query = ListWindows::invoicesToCollect();
    query.fixedPaid = ListFilter::Paid::Toate;
    std::vector<std::string> binds;
    // selection() fills `binds` for its own placeholders, and they are bound below from position 1
    // in the same order.
    const std::string kept = ListModel(db_, query).selection(binds);
    const std::string fold = SearchText::kFold;
    // Result columns: 0 ID, 1 name as stored, 2 folded name, 3 currency, 4 due date, 5 issue date,
    // 6 rest; the loop reads them by these positions.
    auto statement = db_.prepare(
        "SELECT k.ID, k.ClientNume, " + fold +
        "(k.ClientNume), k.MonedaLista, k.ScadentaDocument, k.DataDocument, k.RestDePlata "
        "FROM (" +
        kept + ") AS k WHERE " + kRestSign + "(k.RestDePlata) = '1'");
    for (std::size_t i = 0; i < binds.size(); ++i) {
        statement.bind(static_cast<int>(i + 1), binds[i]);
    }
    const std::chrono::sys_days now{today};
    // The row of each client and currency, the ID of the newest invoice that named it, and its
    // exact sums (the total, then the buckets) while the invoices are read.
    std::unordered_map<std::string, std::size_t> positions;
    std::vector<std::string> clients;
    std::vector<std::int64_t> newest;
    std::vector<std::array<AmountSum, 1 + kBuckets>> sums;
    CurrencyTotals totals(1 + kBuckets);
    std::string key;
    while (statement.step()) {
        const std::int64_t id = statement.integer(0);
        const std::string_view currency = statement.textView(3);
        // The folded name and the currency form the group key, so names that differ only in letter
        // case or Romanian marks share one row per currency.
        key.assign(statement.textView(2));
        key += '\n';
        key += currency;
        // A new key is given the next row's position, and the client, newest and sums vectors all
        // grow together so they stay index-aligned with rows_.
        auto [found, added] = positions.try_emplace(key, rows_.size());
        const std::size_t at = found->second;
        if (added) {
            rows_.push_back({.Moneda = std::string(currency)});
            clients.emplace_back(statement.textView(2));
            newest.push_back(0);
            sums.emplace_back();
        }
        Row& row = rows_[at];
        // The name shown is the one on the invoice with the highest ID.
        if (id > newest[at]) {
            newest[at] = id;
            row.ClientNume = statement.text(1);
        }
        std::optional<std::chrono::sys_days> due = dayOf(statement.textView(4));
        // An invoice without a readable due date is aged from its issue date; with neither, it
        // counts 0 days and is not overdue.
        if (!due) due = dayOf(statement.textView(5));
        const std::string_view rest = statement.textView(6);
        // Index 0 of the sums is the total, so the buckets start at 1. For example an invoice due
        // 30 days before today gives bucketOf 1 and is added at index 2.
        const std::size_t bucket = 1 + bucketOf(due ? (now - *due).count() : 0);
        sums[at][0].add(rest);
        sums[at][bucket].add(rest);
        // The per-currency totals use the same layout: total first, then the buckets.
        std::vector<AmountSum>& inCurrency = totals.of(row.Moneda);
        inCurrency[0].add(rest);
        inCurrency[bucket].add(rest);
        ++row.invoices;
    }
    // One row per client, read at once: joined row by row to the invoices, the small table's
    // pages would be read again for most of them while the invoices stream past.
    const std::unordered_map<std::string, std::string> reminded = ReminderStore(db_).lastDays();
    for (std::size_t at = 0; at < rows_.size(); ++at) {
        // The reminder days are looked up by the folded name the rows were grouped by.
        if (const auto day = reminded.find(clients[at]); day != reminded.end()) {
            rows_[at].lastReminder = shownDate(day->second);
        }
        // buckets[0] is the not-yet-overdue sum, which is why Row::overdue() starts after it.
        rows_[at].total = sums[at][0].sum();
        for (std::size_t b = 0; b < kBuckets; ++b) rows_[at].buckets[b] = sums[at][1 + b].sum();
    }
    // By name, each name's order key made once; then lei first, the others alphabetically.
    std::vector<std::tuple<std::string, bool, std::string, std::size_t>> order;
    order.reserve(rows_.size());
    for (std::size_t at = 0; at < rows_.size(); ++at) {
        const Row& row = rows_[at];
        order.emplace_back(RomanianOrder::sortKey(row.ClientNume),
                           row.Moneda != CurrencyTotals::kLei, row.Moneda, at);
    }
    std::sort(order.begin(), order.end());
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (const auto& entry : order) sorted.push_back(std::move(rows_[std::get<3>(entry)]));
    rows_ = std::move(sorted);
    totals_ = totals.inOrder();
}

// Five fixed columns, one per bucket header, then the reminder; the k-constants that cells()
// writes through must match this order.
std::vector<ListColumn> AgeingList::columns() const {
    using Align = ListColumn::Align;
    std::vector<ListColumn> shown{
        {.header = "Nr.crt", .width = 600, .align = Align::Right},
        {.header = "Client", .width = 3400},
        {.header = "Moneda", .width = 800, .align = Align::Centre},
        {.header = "Facturi", .width = 800, .align = Align::Right},
        {.header = "Total de incasat", .width = 1500, .align = Align::Right},
    };
    for (const char* bucket : kBucketHeaders) {
        shown.push_back({.header = bucket, .width = 1400, .align = Align::Right});
    }
    shown.push_back({.header = "Ultimul memento", .width = 1400, .align = Align::Centre});
    return shown;
}

std::size_t AgeingList::rowCount() const {
    // With no rows there is no blank row and no totals either. For example 10 rows in two
    // currencies give 10 + 1 + 2 = 13.
    return rows_.empty() ? 0 : rows_.size() + 1 + totals_.size();
}

ReportRows::Style AgeingList::style(std::size_t row) const {
    if (row < rows_.size()) return Style::Data;
    return row == rows_.size() ? Style::Blank : Style::Total;
}

void AgeingList::cells(std::size_t row, std::vector<std::string>& cells) const {
    // The vector is reused from call to call, so every cell is reset to empty first; the blank row
    // returns with all cells empty.
    cells.assign(kColumns, std::string());
    const auto amount = [this](const Amount& value) {
        return AmountText::format(value, valuePattern_);
    };
    if (row == rows_.size()) return;
    if (row > rows_.size()) {
        // The first total is the row right after the blank one: with 10 data rows, row 11 shows
        // totals_[0].
        const CurrencyTotals::Total& total = totals_.at(row - rows_.size() - 1);
        // A single currency gets the plain total caption, while several currencies get one caption
        // per currency.
        cells[kClient] =
            totals_.size() == 1 ? ListModel::kTotal : ListModel::totalCaption(total.currency);
        cells[kMoneda] = total.currency;
        cells[kTotal] = amount(total.sums[0]);
        for (std::size_t b = 0; b < kBuckets; ++b)
            cells[kFirstBucket + b] = amount(total.sums[1 + b]);
        return;
    }
    const Row& shown = rows_[row];
    cells[kNrCrt] = std::to_string(row + 1);
    cells[kClient] = shown.ClientNume;
    cells[kMoneda] = shown.Moneda;
    cells[kFacturi] = std::to_string(shown.invoices);
    cells[kTotal] = amount(shown.total);
    for (std::size_t b = 0; b < kBuckets; ++b) cells[kFirstBucket + b] = amount(shown.buckets[b]);
    cells[kUltimulMemento] = shown.lastReminder;
}

}  // namespace quorint
