/*
 * Builds a client's statement in two passes. load reads the client's uncancelled invoices and
 * collections in one date-ordered query and folds them into per-currency parts and a list of open
 * invoices. arrange then turns those into the display rows that cells and style serve. Rows before
 * the period only move a part's opening balance and rows after it are dropped, while open invoices
 * are taken from every row whatever the period. Each load starts from clear, so parts, open
 * invoices and rows always come from the same load.
 */
#include "core/reports/ageing/ClientStatement.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/configuration/SetariStore.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Statement.h"
#include "core/platform/LocalDate.h"
#include "core/reports/CurrencyTotals.h"
#include "core/reports/ListFilter.h"
#include "core/reports/ListModel.h"
#include "core/reports/ListQuery.h"
#include "core/reports/ListSort.h"
#include "core/reports/SortKey.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

// The statement's eight columns, in the order columns() lists them; arrange fills each row's cells
// by these indexes.
enum Column : std::size_t {
    kMoneda,
    kData,
    kDocument,
    kScadenta,
    kExplicatii,
    kDebit,
    kCredit,
    kSold
};

// Turns the first eight characters of a sort key, yyyyMMdd, into dd.MM.yyyy. A key shorter than
// eight, as for an invoice with no due date, gives an empty text.
std::string shownDate(const std::string& key) {
    if (key.size() < 8) return {};
    return key.substr(6, 2) + "." + key.substr(4, 2) + "." + key.substr(0, 4);
}

// A month or day that fails to parse stays 0, which ok() rejects, so a short or malformed key
// gives no day, and the caller then counts the invoice as 0 days overdue.
std::optional<std::chrono::sys_days> dayOf(const std::string& key) {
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

// What a collection's receipt prints of the invoices it pays, without the ", " that closes it.
std::string paid(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == ',')) text.pop_back();
    return text;
}

// True only for the type "Factura" itself, in any letter case. Types that merely start with
// Factura are read by the query too: they appear in the parts but never among the open invoices.
bool isCollectable(const std::string& type) {
    return type.size() == 7 && std::equal(type.begin(), type.end(), "Factura",
                                          [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}

}  // namespace

ClientStatement::ClientStatement(Database& db) : db_(db) {}

// Traced: 1 gives "1 zi", 5 gives "5 zile", 20 gives "20 de zile", 105 (last two digits 5) gives
// "105 zile", and 100 or 120 gives "... de zile".
std::string ClientStatement::days(long long count) {
    if (count == 1) return "1 zi";
    const long long lastTwo = count % 100;
    const bool of = count >= 20 && (lastTwo == 0 || lastTwo >= 20);
    return std::to_string(count) + (of ? " de zile" : " zile");
}

void ClientStatement::clear() {
    client_.clear();
    parts_.clear();
    open_.clear();
    rows_.clear();
}

std::size_t ClientStatement::overdueCount() const {
    return static_cast<std::size_t>(std::count_if(
        open_.begin(), open_.end(), [](const OpenInvoice& open) { return open.daysOverdue > 0; }));
}

void ClientStatement::load(const std::string& client, const std::string& from,
                           const std::string& to, std::chrono::year_month_day today) {
    clear();
    client_ = client;
    // An empty decimal pattern in the settings falls back to two decimals.
    valuePattern_ = SetariStore(db_).load().FormatareZecimale_Valori;
    if (valuePattern_.empty()) valuePattern_ = "0.00";

    ListModel::install(db_);
    ListFilter filter;
    filter.client = client;
    filter.cancelled = ListFilter::Cancelled::Neanulate;
    ListQuery invoices;
    invoices.source = ListQuery::Source::Documents;
    invoices.type = "Factura";
    invoices.typePrefix = true;
    ListQuery collections;
    collections.source = ListQuery::Source::Collections;
    // Both selections share one binds vector, filled invoice selection first. That is the order
    // their text appears in the query, so binding by position lines up with the placeholders.
    std::vector<std::string> binds;
    const std::string invoiceRows = ListModel(db_, invoices, filter).selection(binds);
    const std::string collectionRows = ListModel(db_, collections, filter).selection(binds);
    // Source 0 marks invoices and 1 collections, and a collection without a currency counts in
    // RON. Ordering by date key, then source, then ID puts each day's invoices before its
    // collections.
    auto statement = db_.prepare(
        "SELECT Sursa, Tip, SerieNumar, Data, Scadenta, Suma, Moneda, Rest, Detalii FROM ("
        "SELECT 0 AS Sursa, ID, TipDocument AS Tip, SerieNumar, DataDocument AS Data, "
        "ScadentaDocument AS Scadenta, Valoare AS Suma, MonedaLista AS Moneda, "
        "RestDePlata AS Rest, '' AS Detalii FROM (" +
        invoiceRows +
        ") AS facturi UNION ALL SELECT 1, ID, TipIncasare, SerieNumar, DataIncasare, '', "
        "ValoareIncasare, "
        "CASE WHEN Moneda = '' THEN 'RON' ELSE Moneda END, '', Date_Factura FROM (" +
        collectionRows + ") AS incasari) AS fisa ORDER BY " + ListSort::kDateKey +
        "(Data), Sursa, ID");
    // Parameters are numbered from 1.
    for (std::size_t i = 0; i < binds.size(); ++i) {
        statement.bind(static_cast<int>(i + 1), binds[i]);
    }

    // Bounds and row days are compared as yyyyMMdd text, which orders days correctly; an empty
    // bound leaves that end open.
    const std::string first = from.empty() ? std::string() : SortKey::date(from).substr(0, 8);
    const std::string last = to.empty() ? std::string() : SortKey::date(to).substr(0, 8);
    const std::chrono::sys_days now{today};
    // Finds or adds the part of a currency. The returned reference into parts_ is used before any
    // later push_back could move it.
    const auto partOf = [this](const std::string& currency) -> Part& {
        for (Part& part : parts_) {
            if (part.currency == currency) return part;
        }
        parts_.push_back({.currency = currency});
        return parts_.back();
    };
    while (statement.step()) {
        const bool collection = statement.integer(0) == 1;
        const std::string type = statement.text(1);
        const std::string dateKey = SortKey::date(statement.textView(3));
        // A date key shorter than eight characters is taken whole.
        const std::string day = dateKey.substr(0, std::min<std::size_t>(8, dateKey.size()));
        const std::string currency = statement.text(6);
        const Amount amount = statement.amount(5);
        const std::string dueKey = SortKey::date(statement.textView(4));
        const std::string document = type + " " + statement.text(2);
        // Open invoices are gathered before the period checks, so an invoice issued outside the
        // period still lists when it has a rest to pay.
        if (!collection && isCollectable(type)) {
            const Amount rest = statement.amount(7);
            if (rest.isPositive()) {
                // Without a due date the invoice falls due on its issue day. E.g. due 10 days
                // before today gives daysOverdue 10; due today gives 0.
                const std::string& falls = dueKey.empty() ? dateKey : dueKey;
                const auto due = dayOf(falls);
                open_.push_back({.currency = currency,
                                 .date = shownDate(dateKey),
                                 .document = document,
                                 .due = shownDate(dueKey),
                                 .total = amount,
                                 .rest = rest,
                                 .daysOverdue = due ? (now - *due).count() : 0});
            }
        }
        // Rows after the period are dropped before a part is made, so a currency met only after
        // `to` gets no part.
        if (!last.empty() && day > last) continue;
        Part& part = partOf(currency);
        const Amount debit = collection ? Amount() : amount;
        const Amount credit = collection ? amount : Amount();
        // Before the period a row only moves the opening balance; e.g. an invoice of 100 and a
        // collection of 40, both before `from`, open the part at 60.
        if (!first.empty() && day < first) {
            part.opening += debit - credit;
            continue;
        }
        part.entries.push_back({.date = shownDate(dateKey),
                                .document = document,
                                .due = collection ? std::string() : shownDate(dueKey),
                                .details = collection ? paid(statement.text(8)) : std::string(),
                                .debit = debit,
                                .credit = credit,
                                .collection = collection});
        // The turnover counts only rows inside the period.
        part.debit += debit;
        part.credit += credit;
    }
    // Lei first, then the other currencies alphabetically, as the lists order their totals.
    std::sort(parts_.begin(), parts_.end(), [](const Part& a, const Part& b) {
        const bool aLei = a.currency == CurrencyTotals::kLei;
        const bool bLei = b.currency == CurrencyTotals::kLei;
        if (aLei != bLei) return aLei;
        return a.currency < b.currency;
    });
    for (Part& part : parts_) {
        // Example: an opening of 60, then an invoice of 100 and a collection of 30, gives balances
        // of 160 and 130 and a closing of 130.
        Amount balance = part.opening;
        for (Entry& entry : part.entries) {
            balance += entry.debit - entry.credit;
            entry.balance = balance;
        }
        part.closing = balance;
    }
    // The most days overdue come first, and not-yet-due invoices (0 or negative) come last. The
    // sort is stable, so equal days keep the query's date order.
    std::stable_sort(open_.begin(), open_.end(), [](const OpenInvoice& a, const OpenInvoice& b) {
        return a.daysOverdue > b.daysOverdue;
    });
    arrange(from, to, today);
}

void ClientStatement::arrange(const std::string& from, const std::string& to,
                              std::chrono::year_month_day today) {
    const auto amount = [this](const Amount& value) {
        return AmountText::format(value, valuePattern_);
    };
    // Every row starts as eight empty cells, one per Column, so a total row fills only the cells
    // it needs.
    const auto row = [](Style style) { return Shown{style, std::vector<std::string>(8)}; };
    // With a bound the caption names its day, as "Sold initial la dd.MM.yyyy"; without one it is
    // the bare caption.
    const std::string openingCaption =
        from.empty() ? std::string(kOpening)
                     : kOpening + std::string(" la ") + shownDate(SortKey::date(from));
    const std::string closingCaption =
        to.empty() ? std::string(kClosing)
                   : kClosing + std::string(" la ") + shownDate(SortKey::date(to));
    for (const Part& part : parts_) {
        Shown opening = row(Style::Total);
        opening.cells[kMoneda] = part.currency;
        opening.cells[kExplicatii] = openingCaption;
        opening.cells[kSold] = amount(part.opening);
        rows_.push_back(std::move(opening));
        // Debit shows only for invoices and credit only for collections, so the other column stays
        // empty rather than printing a zero.
        for (const Entry& entry : part.entries) {
            Shown shown = row(Style::Data);
            shown.cells = {part.currency,
                           entry.date,
                           entry.document,
                           entry.due,
                           entry.details,
                           entry.collection ? std::string() : amount(entry.debit),
                           entry.collection ? amount(entry.credit) : std::string(),
                           amount(entry.balance)};
            rows_.push_back(std::move(shown));
        }
        Shown turnover = row(Style::Total);
        turnover.cells[kMoneda] = part.currency;
        turnover.cells[kExplicatii] = kTurnover;
        turnover.cells[kDebit] = amount(part.debit);
        turnover.cells[kCredit] = amount(part.credit);
        rows_.push_back(std::move(turnover));
        Shown closing = row(Style::Total);
        closing.cells[kMoneda] = part.currency;
        closing.cells[kExplicatii] = closingCaption;
        closing.cells[kSold] = amount(part.closing);
        rows_.push_back(std::move(closing));
        // A blank row separates each part from the next, and from the open invoices.
        rows_.push_back(row(Style::Blank));
    }
    // With no open invoices the statement ends after the last part's blank row.
    if (open_.empty()) return;
    Shown caption = row(Style::Heading);
    caption.cells[kExplicatii] = kOpenInvoices + LocalDate::text(today);
    rows_.push_back(std::move(caption));
    for (const OpenInvoice& open : open_) {
        Shown shown = row(Style::Data);
        // Here Debit holds the total, Credit what is paid and Sold the rest; e.g. total 100 and
        // rest 30 show 100, 70 and 30. Days show only when positive, so an invoice due today reads
        // "in termen".
        shown.cells = {open.currency,
                       open.date,
                       open.document,
                       open.due,
                       open.daysOverdue > 0 ? "scadenta depasita cu " + days(open.daysOverdue)
                                            : std::string("in termen"),
                       amount(open.total),
                       amount(open.total - open.rest),
                       amount(open.rest)};
        rows_.push_back(std::move(shown));
    }
}

// The header order must match Column, by which arrange fills the cells.
std::vector<ListColumn> ClientStatement::columns() const {
    using Align = ListColumn::Align;
    return {{.header = "Moneda", .width = 800, .align = Align::Centre},
            {.header = "Data", .width = 1150, .align = Align::Centre},
            {.header = "Document", .width = 2200},
            {.header = "Scadenta", .width = 1150, .align = Align::Centre},
            {.header = "Explicatii", .width = 3600},
            {.header = "Debit", .width = 1400, .align = Align::Right},
            {.header = "Credit", .width = 1400, .align = Align::Right},
            {.header = "Sold", .width = 1400, .align = Align::Right}};
}

// row must be below rowCount(), since the index is not checked; the row's cells are copied whole.
void ClientStatement::cells(std::size_t row, std::vector<std::string>& cells) const {
    cells = rows_[row].cells;
}

}  // namespace quorint
