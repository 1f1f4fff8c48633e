/*
 * Builds the dashboard chart grid from the documents' per-day totals in one currency. dailySums()
 * turns each dated day into a month, year and amount, and Grupeaza_elementele_identice() sums
 * those per month. Grupeaza_Anii() then gives the sorted distinct years, and Afisare_Situatii()
 * places each month's sum in its year's row.
 */
#include "core/reports/chart/MonthlyChart.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/documents/DocumentStore.h"
#include "core/reports/SortKey.h"

namespace quorint {

namespace {

// Parses the leading digits; a text that does not parse leaves 0.
int number(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

}  // namespace

MonthlyChart::MonthlyChart(Database& db) : db_(db) {}

std::vector<MonthlyChart::Entry> MonthlyChart::dailySums(std::string_view currency) {
    std::vector<Entry> entries;
    for (const DocumentStore::DayTotal& day : DocumentStore(db_).totalsPerDay(currency)) {
        // yyyyMMddHHmmss, or empty for a text that holds no date.
        const std::string key = SortKey::date(day.DataDocument);
        // Days whose date text yields no sort key are left out of the chart.
        if (key.empty()) continue;
        entries.push_back({number(std::string_view(key).substr(4, 2)),
                           number(std::string_view(key).substr(0, 4)), day.total});
    }
    return entries;
}

ChartTable MonthlyChart::Afisare_Situatii(std::string_view currency) {
    ChartTable table;
    std::vector<Entry> months;
    try {
        months = Grupeaza_elementele_identice(dailySums(currency));
    } catch (const std::runtime_error&) {
        // A database that cannot be read gives an empty table, with no years and no cells.
        return table;
    }
    std::vector<int> years;
    years.reserve(months.size());
    for (const Entry& entry : months) years.push_back(entry.year);
    table.years = Grupeaza_Anii(std::move(years));
    table.cells.assign(table.years.size(), {});
    for (const Entry& entry : months) {
        // Every entry's year is in table.years, so lower_bound lands on its exact row; with years
        // {2023, 2024}, March 2023 goes to cells[0][2].
        const auto row = std::lower_bound(table.years.begin(), table.years.end(), entry.year);
        table.cells[static_cast<std::size_t>(row - table.years.begin())]
                   [static_cast<std::size_t>(entry.month - 1)] = entry.value;
    }
    return table;
}

std::vector<MonthlyChart::Entry> MonthlyChart::Grupeaza_elementele_identice(
    const std::vector<Entry>& entries) {
    std::vector<Entry> merged;
    std::map<std::pair<int, int>, std::size_t> position;
    for (const Entry& entry : entries) {
        // The map keeps each (year, month)'s index in merged, so days of 100 and 50 in March 2024
        // become one entry of 150, in first-seen order.
        const auto [at, isNew] = position.try_emplace({entry.year, entry.month}, merged.size());
        if (isNew) {
            merged.push_back(entry);
        } else {
            merged[at->second].value += entry.value;
        }
    }
    return merged;
}

std::vector<int> MonthlyChart::Grupeaza_Anii(std::vector<int> years) {
    std::sort(years.begin(), years.end());
    // Sorting comes first because unique only drops adjacent duplicates.
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

}  // namespace quorint
