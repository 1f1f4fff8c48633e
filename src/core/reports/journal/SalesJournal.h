#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/reports/ListColumn.h"
#include "core/reports/ReportRows.h"
#include "core/reports/journal/SalesCategory.h"
#include "core/text/Amount.h"
#include "core/text/ColumnAmount.h"

namespace quorint {

class Database;

// The sales journal (jurnal de vanzari) of a period: one row per invoice issued in it, of every
// kind (reversals and advance invoices too), in the order of their dates, series and numbers.
//
// Every amount is in lei and is the figure the invoice itself prints, rounded with the company's
// value pattern: for an invoice in lei its base and VAT of each rate and its total; for one in
// another currency each of them times the invoice's stored rate, rounded on its own as the
// invoice rounds its lei equivalents, and its total the lei equivalent it stores. The columns
// add those figures, so a total of the journal is the sum of what the documents show. A
// cancelled invoice stays listed, marked, with every amount 0.
//
// The taxable base and the VAT are those of the invoice's lines, added per rate item (like the
// rates an invoice of several rates prints); an invoice without lines counts its stored totals
// under its own rate. A rate has its two columns, and each kind of sale without VAT its one
// column (SalesCategory), when the period holds such an amount.
//
// The invoices are read in one statement through the lists' selection (ListModel), their lines
// joined to them.
class SalesJournal final : public ReportRows {
  public:
    struct Row {
        std::int64_t ID = 0;
        std::string TipDocument;
        // dd.MM.yyyy.
        std::string DataDocument;
        // Series followed by number, as the lists show it.
        std::string document;
        std::string ClientNume;
        std::string ClientCodFiscal;
        // "RON" for an invoice in lei, also one that names no currency.
        std::string Moneda;
        // The stored rate, shown as stored; empty for lei.
        ColumnAmount CursValutar;
        // The total in the invoice's own currency; 0 for lei.
        Amount totalInCurrency;
        // The total in lei.
        Amount total;
        // One per amount column (amountColumns()), in that order.
        std::vector<Amount> amounts;
        bool FacturaCuTvaLaIncasare = false;
        bool Anulat = false;
    };

    // The fixed columns, in order, before the amounts of the categories; after them come
    // "TVA la incasare" and "Stare".
    enum Column : std::size_t {
        kNrCrt,
        kData,
        kDocument,
        kTip,
        kClient,
        kCodFiscal,
        kMoneda,
        kCurs,
        kTotalValuta,
        kTotal,
        kFixedColumns
    };

    static constexpr const char* kTotalCaption = "Total:";
    static constexpr const char* kCancelled = "anulata";
    static constexpr const char* kYes = "da";

    explicit SalesJournal(Database& db);

    // Reads the invoices issued from `from` to `to`, both days included (yyyy-MM-dd). Throws
    // DatabaseError.
    void load(const std::string& from, const std::string& to);
    // No rows.
    void clear();

    const std::vector<Row>& rows() const { return rows_; }
    // The amount categories the period holds, in the order of their columns.
    const std::vector<SalesCategory>& categories() const { return categories_; }
    // One amount column per base and per VAT: the category and whether it is the VAT column.
    struct AmountColumn {
        std::size_t category;
        bool vat;
    };
    const std::vector<AmountColumn>& amountColumns() const { return amountColumns_; }

    // The sum of the rows, in lei.
    const Amount& total() const { return total_; }
    // The value pattern every amount is written with.
    const std::string& valuePattern() const { return valuePattern_; }

    // The rows, then, when there are any, an empty row and the "Total:" row.
    std::vector<ListColumn> columns() const override;
    std::size_t rowCount() const override;
    void cells(std::size_t row, std::vector<std::string>& cells) const override;
    Style style(std::size_t row) const override;

  private:
    Database& db_;
    std::string valuePattern_ = "0.00";
    std::vector<Row> rows_;
    std::vector<SalesCategory> categories_;
    std::vector<AmountColumn> amountColumns_;
    Amount total_;
    std::vector<Amount> columnTotals_;
};

}  // namespace quorint
