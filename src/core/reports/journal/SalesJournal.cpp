/*
 * Builds the sales journal of the invoices issued in a period and serves it as list rows. load()
 * runs one query returning each invoice joined with its product lines. It sums the lines exactly
 * per VAT category, rounds each sum to lei once as the invoice prints it, then sorts the
 * categories found into amount columns and totals them. columns(), rowCount(), style() and cells()
 * read only what load() left, so load() must run first, and each load() starts from clear().
 */
#include "core/reports/journal/SalesJournal.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/configuration/SetariStore.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Statement.h"
#include "core/reports/ListFilter.h"
#include "core/reports/ListModel.h"
#include "core/reports/ListQuery.h"
#include "core/reports/ListSort.h"
#include "core/reports/SortKey.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

// The columns after the amounts.
constexpr const char* kVatOnCollectionHeader = "TVA la incasare";
constexpr const char* kStateHeader = "Stare";

// SortKey::date gives a yyyymmdd key, reordered here into dd.mm.yyyy; a date it cannot read is
// shown as stored.
std::string shownDate(const std::string& stored) {
    const std::string key = SortKey::date(stored);
    if (key.empty()) return stored;
    return key.substr(6, 2) + "." + key.substr(4, 2) + "." + key.substr(0, 4);
}

// One invoice while its lines are read: the exact sums of its lines per category.
struct Reading {
    SalesJournal::Row row;
    bool foreign = false;
    // The stored totals; an invoice without a grand total has its lei computed.
    std::optional<Amount> storedGeneral;
    Amount storedBase;
    Amount storedVat;
    std::string cotaTVA;
    bool hasLines = false;
    // The exact base and VAT sums per category, in the order each category first appears.
    std::vector<std::pair<SalesCategory, std::pair<Amount, Amount>>> sums;

    // Repeats of a category are merged into one entry holding their sums.
    void add(const SalesCategory& category, const Amount& base, const Amount& vat) {
        auto found = std::find_if(sums.begin(), sums.end(),
                                  [&](const auto& each) { return each.first == category; });
        if (found == sums.end()) {
            sums.push_back({category, {base, vat}});
            return;
        }
        found->second.first += base;
        found->second.second += vat;
    }
};

}  // namespace

SalesJournal::SalesJournal(Database& db) : db_(db) {}

void SalesJournal::clear() {
    rows_.clear();
    categories_.clear();
    amountColumns_.clear();
    columnTotals_.clear();
    total_ = Amount();
}

void SalesJournal::load(const std::string& from, const std::string& to) {
    clear();
    // An empty pattern from settings falls back to two decimals.
    valuePattern_ = SetariStore(db_).load().FormatareZecimale_Valori;
    if (valuePattern_.empty()) valuePattern_ = "0.00";
    // A figure as the invoice prints it: rounded with the value pattern.
    const auto printed = [this](const Amount& value) {
        return AmountText::rounded(value, valuePattern_);
    };

    ListModel::install(db_);
    ListQuery query;
    query.source = ListQuery::Source::Documents;
    query.type = "Factura";
    query.typePrefix = true;
    ListFilter filter;
    filter.period = ListFilter::Period::Issued;
    filter.from = from;
    filter.to = to;
    std::vector<std::string> binds;
    // selection() returns the SQL that picks the matching documents and fills `binds` with its
    // parameters, which are bound in order from index 1 below.
    const std::string kept = ListModel(db_, query, filter).selection(binds);
    // The LEFT JOIN keeps invoices without product lines as one row with a null line ID. Ordering
    // by k.ID before p.ID keeps each invoice's rows together, so they can be grouped as they
    // arrive.
    auto statement = db_.prepare(
        "SELECT k.ID, k.Anulat, k.TipDocument, k.DataDocument, IFNULL(d.SerieDocument, ''), "
        "IFNULL(d.NumarDocument, ''), k.ClientNume, IFNULL(d.ClientCodFiscal, ''), k.Moneda, "
        "k.CursValutar, k.ProdusTotalValoare, IFNULL(d.ProdusTotalTVA, ''), "
        "k.ProdusTotalGENERAL, k.Valoare, d.FacturaCuTvaLaIncasare, IFNULL(d.CotaTVA, ''), "
        "p.ID, IFNULL(p.ProdusCotaTVA, ''), IFNULL(p.ProdusValoareFaraTVA, ''), "
        "IFNULL(p.ProdusValoareTVA, '') FROM (" +
        kept +
        ") AS k JOIN tblDocumente AS d ON d.ID = k.ID "
        "LEFT JOIN tblProduse AS p ON p.TipDocument = d.TipDocument "
        "AND p.SerieDocument = d.SerieDocument AND p.NumarDocument = d.NumarDocument "
        "ORDER BY " +
        ListSort::kDateKey + "(k.DataDocument), d.SerieDocument, " + ListSort::kNumberKey +
        "(d.NumarDocument), k.ID, p.ID");
    for (std::size_t i = 0; i < binds.size(); ++i) {
        statement.bind(static_cast<int>(i + 1), binds[i]);
    }

    std::vector<Reading> read;
    while (statement.step()) {
        const std::int64_t id = statement.integer(0);
        // A new ID starts a new invoice. The invoice columns repeat on each of its line rows and
        // are read only from the first.
        if (read.empty() || read.back().row.ID != id) {
            Reading invoice;
            Row& row = invoice.row;
            row.ID = id;
            row.Anulat = statement.yesNo(1).value_or(false);
            row.TipDocument = statement.text(2);
            row.DataDocument = shownDate(statement.text(3));
            row.document = statement.text(4) + statement.text(5);
            row.ClientNume = statement.text(6);
            row.ClientCodFiscal = statement.text(7);
            const std::string currency = statement.text(8);
            // An empty currency counts as RON; only other currencies keep a rate and a total in
            // their own currency.
            row.Moneda = currency.empty() ? "RON" : currency;
            invoice.foreign = row.Moneda != "RON";
            if (invoice.foreign) {
                row.CursValutar = statement.text(9);
                row.totalInCurrency = statement.amount(13);
            }
            invoice.storedBase = statement.amount(10);
            invoice.storedVat = statement.amount(11);
            // The grand total is kept only when its stored text is present; otherwise the lei
            // total is computed later from the currency total.
            if (!statement.textView(12).empty()) invoice.storedGeneral = statement.amount(12);
            row.FacturaCuTvaLaIncasare = statement.yesNo(14).value_or(false);
            invoice.cotaTVA = statement.text(15);
            read.push_back(std::move(invoice));
        }
        // A null line ID marks the LEFT JOIN's row for an invoice without lines.
        if (statement.isNull(16)) continue;
        Reading& invoice = read.back();
        invoice.hasLines = true;
        // Line amounts are summed unrounded; rounding happens once per category, after conversion.
        invoice.add(SalesCategory::of(statement.textView(17)), statement.amount(18),
                    statement.amount(19));
    }

    // The figures each invoice prints, in lei, and the categories the period holds.
    std::vector<std::vector<std::pair<SalesCategory, std::pair<Amount, Amount>>>> printedSums;
    printedSums.reserve(read.size());
    for (Reading& invoice : read) {
        Row& row = invoice.row;
        std::vector<std::pair<SalesCategory, std::pair<Amount, Amount>>> sums;
        // A cancelled invoice contributes no category amounts and adds no category of its own; its
        // currency total is cleared.
        if (!row.Anulat) {
            // Without lines, the stored base and VAT stand in, under the invoice's own rate item.
            if (!invoice.hasLines) {
                invoice.add(SalesCategory::of(invoice.cotaTVA), invoice.storedBase,
                            invoice.storedVat);
            }
            const auto lei = [&](const Amount& value) {
                // The value is converted before it is rounded: a base of 10 in a currency at rate
                // 4.97 gives 49.70 with pattern 0.00.
                return printed(invoice.foreign ? value * row.CursValutar.amount() : value);
            };
            for (const auto& [category, values] : invoice.sums) {
                sums.push_back({category, {lei(values.first), lei(values.second)}});
                if (std::find(categories_.begin(), categories_.end(), category) ==
                    categories_.end()) {
                    categories_.push_back(category);
                }
            }
            // A document in another currency keeps its lei equivalent beside its own total.
            row.total =
                invoice.storedGeneral ? printed(*invoice.storedGeneral) : lei(row.totalInCurrency);
            // The currency total is rounded only after it has served the lei conversion above.
            if (invoice.foreign) row.totalInCurrency = printed(row.totalInCurrency);
        } else {
            row.totalInCurrency = Amount();
        }
        printedSums.push_back(std::move(sums));
    }
    // Sorted with SalesCategory's ordering: rates from the highest, then the kinds without VAT.
    std::sort(categories_.begin(), categories_.end());
    for (std::size_t c = 0; c < categories_.size(); ++c) {
        // A rate category gives a base column and a VAT column, the others a base column only.
        // Categories 21%, 9% and SDD give five amount columns.
        amountColumns_.push_back({c, false});
        if (categories_[c].hasVat()) amountColumns_.push_back({c, true});
    }
    columnTotals_.assign(amountColumns_.size(), Amount());
    rows_.reserve(read.size());
    for (std::size_t r = 0; r < read.size(); ++r) {
        Row& row = read[r].row;
        row.amounts.assign(amountColumns_.size(), Amount());
        for (std::size_t a = 0; a < amountColumns_.size(); ++a) {
            const SalesCategory& category = categories_[amountColumns_[a].category];
            for (const auto& [each, values] : printedSums[r]) {
                // A category the invoice lacks leaves zero in that column.
                if (each == category) {
                    row.amounts[a] = amountColumns_[a].vat ? values.second : values.first;
                }
            }
            // Totals add the rounded figures shown, so each total equals the sum of its column.
            columnTotals_[a] += row.amounts[a];
        }
        total_ += row.total;
        rows_.push_back(std::move(row));
    }
}

// The amount headers come in amountColumns_ order, the same order in which cells() fills them
// after the fixed columns.
std::vector<ListColumn> SalesJournal::columns() const {
    using Align = ListColumn::Align;
    std::vector<ListColumn> shown{
        {.header = "Nr.crt", .width = 600, .align = Align::Right},
        {.header = "Data", .width = 1150, .align = Align::Centre},
        {.header = "Document", .width = 1300},
        {.header = "Tip document", .width = 1500},
        {.header = "Client", .width = 3200},
        {.header = "Cod fiscal", .width = 1400},
        {.header = "Moneda", .width = 800, .align = Align::Centre},
        {.header = "Curs", .width = 900, .align = Align::Right},
        {.header = "Total valuta", .width = 1300, .align = Align::Right},
        {.header = "Total (lei)", .width = 1400, .align = Align::Right},
    };
    for (const AmountColumn& column : amountColumns_) {
        const SalesCategory& category = categories_[column.category];
        shown.push_back({.header = column.vat ? category.vatHeader() : category.baseHeader(),
                         .width = 1400,
                         .align = Align::Right});
    }
    shown.push_back({.header = kVatOnCollectionHeader, .width = 1000, .align = Align::Centre});
    shown.push_back({.header = kStateHeader, .width = 900, .align = Align::Centre});
    return shown;
}

// One row per invoice, then a blank row and a totals row. An empty journal shows no rows at all,
// not even the totals.
std::size_t SalesJournal::rowCount() const { return rows_.empty() ? 0 : rows_.size() + 2; }

ReportRows::Style SalesJournal::style(std::size_t row) const {
    if (row < rows_.size()) return rows_[row].Anulat ? Style::Cancelled : Style::Data;
    // Of the indexes past the invoices, the first is the blank row and every later one the totals
    // row.
    return row == rows_.size() ? Style::Blank : Style::Total;
}

void SalesJournal::cells(std::size_t row, std::vector<std::string>& cells) const {
    // The fixed columns, one per amount column, and the two trailing columns for VAT on collection
    // and state.
    const std::size_t count = kFixedColumns + amountColumns_.size() + 2;
    cells.assign(count, std::string());
    const auto amount = [this](const Amount& value) {
        return AmountText::format(value, valuePattern_);
    };
    // The blank row stays all empty.
    if (row == rows_.size()) return;
    if (row > rows_.size()) {
        // The totals row fills only the caption, the lei total and the amount columns.
        cells[kClient] = kTotalCaption;
        cells[kTotal] = amount(total_);
        for (std::size_t a = 0; a < amountColumns_.size(); ++a) {
            cells[kFixedColumns + a] = amount(columnTotals_[a]);
        }
        return;
    }
    const Row& shown = rows_[row];
    cells[kNrCrt] = std::to_string(row + 1);
    cells[kData] = shown.DataDocument;
    cells[kDocument] = shown.document;
    cells[kTip] = shown.TipDocument;
    cells[kClient] = shown.ClientNume;
    cells[kCodFiscal] = shown.ClientCodFiscal;
    cells[kMoneda] = shown.Moneda;
    cells[kCurs] = shown.CursValutar.text();
    // The currency total appears only on rows with a rate text, which load() sets only for foreign
    // invoices.
    if (!shown.CursValutar.empty()) cells[kTotalValuta] = amount(shown.totalInCurrency);
    cells[kTotal] = amount(shown.total);
    for (std::size_t a = 0; a < amountColumns_.size(); ++a) {
        cells[kFixedColumns + a] = amount(shown.amounts[a]);
    }
    // The last two cells are VAT on collection and the state, matching the last two headers of
    // columns().
    if (shown.FacturaCuTvaLaIncasare) cells[count - 2] = kYes;
    if (shown.Anulat) cells[count - 1] = kCancelled;
}

}  // namespace quorint
