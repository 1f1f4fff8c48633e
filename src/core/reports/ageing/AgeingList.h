#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "core/reports/CurrencyTotals.h"
#include "core/reports/ReportRows.h"
#include "core/text/Amount.h"

namespace quorint {

class Database;

// What the clients owe, by how long it is past due (the ageing list): a row per client and
// currency with the rest to pay of its invoices split by the days since each fell due, not yet
// due, 1 to 30, 31 to 60, 61 to 90 and over 90, and the day of the last payment reminder sent to
// it. The invoices are those the collection window offers (normal invoices not cancelled with a
// rest to pay), in their own currency; one due without a due date falls due on its issue day.
// The totals add the rows one currency at a time (CurrencyTotals), lei first.
//
// The invoices are read in one statement through the lists' selection (ListModel); the last
// reminders (qxMementoPlata, a row per client) are read once beside them.
class AgeingList final : public ReportRows {
  public:
    static constexpr std::size_t kBuckets = 5;
    static constexpr std::array<const char*, kBuckets> kBucketHeaders{
        "Nescadent", "1-30 zile", "31-60 zile", "61-90 zile", "Peste 90 zile"};

    struct Row {
        std::string ClientNume{};
        std::string Moneda{};
        std::size_t invoices = 0;
        Amount total{};
        std::array<Amount, kBuckets> buckets{};
        // dd.MM.yyyy; empty when none was sent.
        std::string lastReminder{};

        // Whether any of it is past due.
        bool overdue() const;
    };

    enum Column : std::size_t {
        kNrCrt,
        kClient,
        kMoneda,
        kFacturi,
        kTotal,
        kFirstBucket,
        kUltimulMemento = kFirstBucket + kBuckets,
        kColumns
    };

    explicit AgeingList(Database& db);

    // The rests as they stand, the days counted to `today`. Throws DatabaseError.
    void load(std::chrono::year_month_day today);
    void clear();

    // By client name in Romanian order, then lei first and the other currencies alphabetically.
    const std::vector<Row>& rows() const { return rows_; }
    // Per currency: the total, then the buckets.
    const std::vector<CurrencyTotals::Total>& totals() const { return totals_; }
    const std::string& valuePattern() const { return valuePattern_; }

    // The rows, then, when there are any, an empty row and a totals row per currency ("Total:"
    // alone when all are in one currency, "Total RON:", "Total EUR:"… otherwise).
    std::vector<ListColumn> columns() const override;
    std::size_t rowCount() const override;
    void cells(std::size_t row, std::vector<std::string>& cells) const override;
    Style style(std::size_t row) const override;

  private:
    Database& db_;
    std::string valuePattern_ = "0.00";
    std::vector<Row> rows_;
    std::vector<CurrencyTotals::Total> totals_;
};

}  // namespace quorint
