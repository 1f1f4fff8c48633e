#include "core/reports/ageing/AgeingList.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_map>

#include "core/configuration/SetariStore.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Statement.h"
#include "core/reports/ListModel.h"
#include "core/reports/ListWindows.h"
#include "core/reports/SearchText.h"
#include "core/reports/SortKey.h"
#include "core/text/AmountText.h"
#include "core/text/RomanianOrder.h"
#include "core/text/SearchFold.h"

namespace quorint {

namespace {

// The day of a date key (yyyyMMdd…), counted from the epoch; empty for no date.
std::optional<std::chrono::sys_days> dayOf(std::string_view key) {
    if (key.size() < 8) return std::nullopt;
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    std::from_chars(key.data(), key.data() + 4, year);
    std::from_chars(key.data() + 4, key.data() + 6, month);
    std::from_chars(key.data() + 6, key.data() + 8, day);
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days{date};
}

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
    valuePattern_ = SetariStore(db_).load().FormatareZecimale_Valori;
    if (valuePattern_.empty()) valuePattern_ = "0.00";
    ListModel::install(db_);
    std::vector<std::string> binds;
    const std::string kept = ListModel(db_, ListWindows::invoicesToCollect()).selection(binds);
    const std::string fold = SearchText::kFold;
    auto statement = db_.prepare(
        "SELECT k.ID, k.ClientNume, " + fold +
        "(k.ClientNume), k.MonedaLista, k.ScadentaDocument, k.DataDocument, k.RestDePlata, "
        "IFNULL(d.ClientCodFiscal, ''), IFNULL(m.DataMemento, '') FROM (" +
        kept +
        ") AS k JOIN tblDocumente AS d ON d.ID = k.ID "
        "LEFT JOIN qxMementoPlata AS m ON m.CheieClient = " +
        fold + "(k.ClientNume)");
    for (std::size_t i = 0; i < binds.size(); ++i) {
        statement.bind(static_cast<int>(i + 1), binds[i]);
    }
    const std::chrono::sys_days now{today};
    // The row of each client and currency, and the ID of the newest invoice that named it.
    std::unordered_map<std::string, std::size_t> positions;
    std::vector<std::int64_t> newest;
    std::string key;
    while (statement.step()) {
        const std::int64_t id = statement.integer(0);
        const std::string_view currency = statement.textView(3);
        key.assign(statement.textView(2));
        key += '\n';
        key += currency;
        auto [found, added] = positions.try_emplace(key, rows_.size());
        if (added) {
            rows_.push_back(
                {.Moneda = std::string(currency), .lastReminder = shownDate(statement.text(8))});
            newest.push_back(0);
        }
        Row& row = rows_[found->second];
        if (id > newest[found->second]) {
            newest[found->second] = id;
            row.ClientNume = statement.text(1);
            row.ClientCodFiscal = statement.text(7);
        }
        const Amount rest = AmountText::read(statement.textView(6));
        std::string due = SortKey::date(statement.textView(4));
        if (due.empty()) due = SortKey::date(statement.textView(5));
        const auto day = dayOf(due);
        row.buckets[bucketOf(day ? (now - *day).count() : 0)] += rest;
        row.total += rest;
        ++row.invoices;
    }
    std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
        if (const int order = RomanianOrder::compare(a.ClientNume, b.ClientNume); order != 0) {
            return order < 0;
        }
        const bool aLei = a.Moneda == CurrencyTotals::kLei;
        const bool bLei = b.Moneda == CurrencyTotals::kLei;
        if (aLei != bLei) return aLei;
        return a.Moneda < b.Moneda;
    });
    CurrencyTotals totals(1 + kBuckets);
    for (const Row& row : rows_) {
        std::vector<AmountSum>& sums = totals.of(row.Moneda);
        sums[0].add(AmountText::plain(row.total));
        for (std::size_t b = 0; b < kBuckets; ++b)
            sums[1 + b].add(AmountText::plain(row.buckets[b]));
    }
    totals_ = totals.inOrder();
}

std::optional<std::size_t> AgeingList::rowOf(const std::string& client) const {
    const std::string folded = SearchFold::fold(client);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (SearchFold::fold(rows_[i].ClientNume) == folded) return i;
    }
    return std::nullopt;
}

std::vector<ListColumn> AgeingList::columns() const {
    using Align = ListColumn::Align;
    std::vector<ListColumn> shown{
        {.header = "Nr.crt", .width = 600, .align = Align::Right},
        {.header = "Client", .width = 3400},
        {.header = "Cod fiscal", .width = 1400},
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
    return rows_.empty() ? 0 : rows_.size() + 1 + totals_.size();
}

ReportRows::Style AgeingList::style(std::size_t row) const {
    if (row < rows_.size()) return Style::Data;
    return row == rows_.size() ? Style::Blank : Style::Total;
}

void AgeingList::cells(std::size_t row, std::vector<std::string>& cells) const {
    cells.assign(kColumns, std::string());
    const auto amount = [this](const Amount& value) {
        return AmountText::format(value, valuePattern_);
    };
    if (row == rows_.size()) return;
    if (row > rows_.size()) {
        const CurrencyTotals::Total& total = totals_.at(row - rows_.size() - 1);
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
    cells[kCodFiscal] = shown.ClientCodFiscal;
    cells[kMoneda] = shown.Moneda;
    cells[kFacturi] = std::to_string(shown.invoices);
    cells[kTotal] = amount(shown.total);
    for (std::size_t b = 0; b < kBuckets; ++b) cells[kFirstBucket + b] = amount(shown.buckets[b]);
    cells[kUltimulMemento] = shown.lastReminder;
}

}  // namespace quorint
