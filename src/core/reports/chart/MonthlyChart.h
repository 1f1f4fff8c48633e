#pragma once

#include <string_view>
#include <vector>

#include "core/reports/chart/ChartTable.h"
#include "core/text/Amount.h"

namespace quorint {

class Database;

// The data of the dashboard's monthly turnover chart: the grand totals of the documents that
// are not cancelled (invoices of every kind, proformas, delivery notes) in one currency, summed
// per month and year.
//
// The documents are summed exactly per issue date, and the days then merged into months.
class MonthlyChart {
  public:
    // One sum of a month of a year.
    struct Entry {
        int month = 0;
        int year = 0;
        Amount value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit MonthlyChart(Database& db);

    // The chart of `currency` ("RON", "EUR" or "USD"); empty when nothing was issued in it or
    // the documents cannot be read. A document whose date cannot be read is left out.
    ChartTable Afisare_Situatii(std::string_view currency);

    // Entries of the same month and year become one holding their sum, in the order each
    // month and year first appears.
    static std::vector<Entry> Grupeaza_elementele_identice(const std::vector<Entry>& entries);
    // The years of `years` once each, ascending.
    static std::vector<int> Grupeaza_Anii(std::vector<int> years);

  private:
    std::vector<Entry> dailySums(std::string_view currency);

    Database& db_;
};

}  // namespace quorint
