#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "core/reports/ReportRows.h"
#include "core/text/Amount.h"

namespace quorint {

class Database;

// A client's statement (fisa client): every invoice written for it (of every kind) and every
// collection from it, neither cancelled, in date order, with the balance before the period and
// the balance after each row; one part per currency, lei first. An invoice is owed in its own
// currency (its total, negative for a reversal), a collection pays in its own. The client is its
// name as the lists compare names (SearchFold).
//
// After the parts come the client's invoices that still have a rest to pay, as the collection
// window lists them, the oldest due first, each with the days since it fell due.
//
// The rows are read in one statement: the client's documents and collections through the
// lists' selections (ListModel), joined.
class ClientStatement final : public ReportRows {
  public:
    struct Entry {
        // dd.MM.yyyy.
        std::string date{};
        // "Factura A12", "Chitanta CH7".
        std::string document{};
        // The due date of an invoice, dd.MM.yyyy.
        std::string due{};
        // What a collection pays, as its receipt prints it.
        std::string details{};
        Amount debit{};
        Amount credit{};
        Amount balance{};
        bool collection = false;
    };

    struct Part {
        std::string currency{};
        Amount opening{};
        std::vector<Entry> entries{};
        Amount debit{};
        Amount credit{};
        Amount closing{};
    };

    struct OpenInvoice {
        std::string currency{};
        std::string date{};
        std::string document{};
        std::string due{};
        Amount total{};
        Amount rest{};
        // Days since the due date; 0 or less while it is not due.
        long long daysOverdue = 0;
    };

    static constexpr const char* kOpening = "Sold initial";
    static constexpr const char* kTurnover = "Total rulaj";
    static constexpr const char* kClosing = "Sold final";
    static constexpr const char* kOpenInvoices = "Facturi neachitate la ";

    // "1 zi", "5 zile", "20 de zile", as Romanian counts days.
    static std::string days(long long count);

    explicit ClientStatement(Database& db);

    // The statement of `client` from `from` to `to` (yyyy-MM-dd, both days included; an empty
    // one leaves that end open), the days overdue counted to `today`. Throws DatabaseError.
    void load(const std::string& client, const std::string& from, const std::string& to,
              std::chrono::year_month_day today);
    void clear();

    const std::string& client() const { return client_; }
    const std::vector<Part>& parts() const { return parts_; }
    const std::vector<OpenInvoice>& openInvoices() const { return open_; }
    // Those of the open invoices that are past their due date.
    std::size_t overdueCount() const;
    const std::string& valuePattern() const { return valuePattern_; }

    // Per part: its opening balance, its entries, its turnover and its closing balance, then an
    // empty row; then the open invoices under their caption.
    std::vector<ListColumn> columns() const override;
    std::size_t rowCount() const override { return rows_.size(); }
    void cells(std::size_t row, std::vector<std::string>& cells) const override;
    Style style(std::size_t row) const override { return rows_[row].style; }

  private:
    struct Shown {
        Style style;
        std::vector<std::string> cells;
    };
    void arrange(const std::string& from, const std::string& to, std::chrono::year_month_day today);

    Database& db_;
    std::string client_;
    std::string valuePattern_ = "0.00";
    std::vector<Part> parts_;
    std::vector<OpenInvoice> open_;
    std::vector<Shown> rows_;
};

}  // namespace quorint
