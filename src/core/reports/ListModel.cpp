#include "core/reports/ListModel.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "core/configuration/SetariStore.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Statement.h"
#include "core/reports/AmountSum.h"
#include "core/reports/SearchText.h"
#include "core/reports/SortKey.h"
#include "core/text/AmountText.h"
#include "core/text/SearchFold.h"

namespace quorint {

namespace {

// The columns of the documents lists, under the names their columns use. A list cell is never
// NULL: an empty column shows as empty text. The key names its table: the e-Factura states
// joined to it have an ID of their own.
constexpr const char* kDocumentColumns =
    "SELECT tblDocumente.ID AS ID, IFNULL(CAST(ClientID AS TEXT), '') AS ClientID, Anulat, "
    "IFNULL(ClientNume, '') AS ClientNume, IFNULL(TipDocument, '') AS TipDocument, "
    "IFNULL(SerieDocument, '') || IFNULL(NumarDocument, '') AS SerieNumar, "
    "IFNULL(SerieDocument, '') AS Serie, IFNULL(NumarDocument, '') AS Numar, "
    "IFNULL(DataDocument, '') AS DataDocument, IFNULL(ScadentaDocument, '') AS ScadentaDocument, "
    "IFNULL(ProdusTotalValoare, '') AS ProdusTotalValoare, "
    "CASE WHEN IFNULL(TotalValoareValuta_Ron, '') = '' THEN IFNULL(ProdusTotalGENERAL, '') "
    "ELSE TotalValoareValuta_Ron END AS Valoare, "
    "IFNULL(ProdusTotalGENERAL, '') AS ProdusTotalGENERAL, IFNULL(RestDePlata, '') AS RestDePlata, "
    "CASE WHEN IFNULL(Moneda, '') = '' THEN 'RON' ELSE Moneda END AS MonedaLista, "
    "IFNULL(Moneda, '') AS Moneda, IFNULL(CursValutar, '') AS CursValutar, "
    "CASE WHEN Moneda = 'RON' THEN IFNULL(ProdusTotalGENERAL, '') "
    "ELSE IFNULL(TotalValoareValuta_Ron, '') END AS ValoareFactura";

// An invoice's state in the e-Factura online system, from its row of qxSpvFactura (at most one,
// under a unique index, so the join neither repeats a document nor costs a list that does not
// read the state): "netrimis" without a row, "ok" with the day of the authority's answer,
// otherwise the state as SpvInvoiceStore writes it.
constexpr const char* kSpvColumn =
    ", CASE WHEN q.Stare IS NULL THEN 'netrimis' WHEN q.Stare = 'ok' THEN 'ok ' || "
    "substr(q.DataStare, 9, 2) || '.' || substr(q.DataStare, 6, 2) || '.' || "
    "substr(q.DataStare, 1, 4) ELSE q.Stare END AS EFactura";
constexpr const char* kSpvJoin = " LEFT JOIN qxSpvFactura AS q ON q.DocumentID = tblDocumente.ID";

// The stored state a filter choice keeps; Netrimis is the absence of one.
const char* spvStateOf(ListFilter::Spv spv) {
    switch (spv) {
        case ListFilter::Spv::InPrelucrare:
            return "in prelucrare";
        case ListFilter::Spv::Ok:
            return "ok";
        case ListFilter::Spv::Nok:
            return "nok";
        case ListFilter::Spv::Necunoscut:
            return "necunoscut";
        case ListFilter::Spv::Toate:
        case ListFilter::Spv::Netrimis:
            break;
    }
    return "";
}

constexpr const char* kCollectionRows =
    "SELECT ID, Anulat, IFNULL(ClientNume, '') AS ClientNume, "
    "IFNULL(TipIncasare, '') AS TipIncasare, "
    "IFNULL(SerieChitanta, '') || IFNULL(NumarDocument, '') AS SerieNumar, "
    "IFNULL(DataIncasare, '') AS DataIncasare, IFNULL(Date_Factura, '') AS Date_Factura, "
    "IFNULL(ValoareIncasare, '') AS ValoareIncasare, "
    "CASE WHEN IFNULL(TotalValoare_Ron, '') = '' THEN IFNULL(ValoareIncasare, '') "
    "ELSE TotalValoare_Ron END AS ValoareRon, IFNULL(Moneda, '') AS Moneda "
    "FROM tblIncasari";

// The text just after every text that begins with `prefix` under NOCASE, so a prefix match is
// a range the type index serves.
// The rows of a list before its filters.
// `inTableOrder`: read in the table's own order, bypassing its indexes.
std::string rowsOf(const ListQuery& query, bool inTableOrder = false) {
    const std::string unindexed = inTableOrder ? " NOT INDEXED" : "";
    if (query.source == ListQuery::Source::Collections) return kCollectionRows + unindexed;
    std::string sql = kDocumentColumns;
    if (query.spvState) sql += kSpvColumn;
    sql += " FROM tblDocumente" + unindexed;
    if (query.spvState) sql += kSpvJoin;
    return sql;
}

std::string pastPrefix(std::string prefix) {
    prefix.back() = static_cast<char>(prefix.back() + 1);
    return prefix;
}

// The key bounds of a period: the first day's start and the last day's end, so a stored date
// with a time of day still counts. An invalid picker date keeps no row.
std::string periodStart(const std::string& day) { return SortKey::date(day); }
std::string periodEnd(const std::string& day) {
    const std::string key = SortKey::date(day);
    return key.empty() ? key : key.substr(0, 8) + "235959";
}

// A date cell as the lists show dates, dd.MM.yyyy; a text that is no date as it is stored.
std::string shownDate(const std::string& stored) {
    const std::string key = SortKey::date(stored);
    if (key.empty()) return stored;
    return key.substr(6, 2) + "." + key.substr(4, 2) + "." + key.substr(0, 4);
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The LIKE pattern of a text found anywhere, its wildcards escaped with a backslash. LIKE ignores
// the case of ASCII letters only: for an ASCII needle it finds what a search of the folded text
// finds in every text it matches, without a function call per row, and misses only texts with
// letters the fold turns into ASCII ("Brașov" for "brasov"), which hold a byte past ASCII.
std::string likeAnywhere(std::string_view needle) {
    std::string pattern = "%";
    for (const char c : needle) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

bool contains(const std::vector<std::size_t>& positions, std::size_t position) {
    return std::find(positions.begin(), positions.end(), position) != positions.end();
}

}  // namespace

ListModel::ListModel(Database& db, ListQuery query, ListFilter filter)
    : db_(db),
      query_(std::move(query)),
      filter_(std::move(filter)),
      sort_("ID", ListSort::Direction::Descending) {}

void ListModel::install(Database& db) {
    ListSort::install(db);
    SearchText::install(db);
    db.defineAggregate(AmountSum::kName, AmountSum::start);
}

ListFilter ListModel::effectiveFilter() const {
    ListFilter filter = filter_;
    if (query_.fixedPaid) filter.paid = *query_.fixedPaid;
    if (query_.fixedCancelled) filter.cancelled = *query_.fixedCancelled;
    return filter;
}

void ListModel::setQuery(ListQuery query) {
    query_ = std::move(query);
    sort_.forgetColumn();
}

std::string ListModel::selection(std::vector<std::string>& binds, bool inTableOrder) const {
    const ListFilter filter = effectiveFilter();
    const bool documents = query_.source == ListQuery::Source::Documents;
    std::vector<std::string> conditions;
    // A client's rows are a few among every client's: the client index finds them. The type
    // and currency are then checked on those rows, their columns kept ("+") from the lists'
    // index, which the planner would otherwise prefer for its two equal columns and walk
    // through every invoice in the currency.
    const bool byClient = documents && query_.clientByIndex && filter.client.has_value();
    const std::string type = byClient ? "+TipDocument" : "TipDocument";
    if (documents && !query_.type.empty()) {
        if (query_.typePrefix) {
            conditions.push_back(type + " >= ? COLLATE NOCASE AND " + type + " < ? COLLATE NOCASE");
            binds.push_back(query_.type);
            binds.push_back(pastPrefix(query_.type));
        } else {
            conditions.push_back(type + " = ? COLLATE NOCASE");
            binds.push_back(query_.type);
        }
    }
    if (!filter.currency.empty()) {
        conditions.emplace_back(byClient ? "+Moneda = ?" : "Moneda = ?");
        binds.push_back(filter.currency);
    }
    if (documents && query_.positiveOnly) {
        conditions.emplace_back("IFNULL(ProdusTotalValoare, '') <> '' AND " +
                                std::string(ListSort::kAmountKey) + "(ProdusTotalValoare) > ?");
        binds.push_back(SortKey::amount("0"));
    }
    if (filter.cancelled != ListFilter::Cancelled::Toate) {
        conditions.emplace_back(filter.cancelled == ListFilter::Cancelled::Anulate
                                    ? "IFNULL(Anulat, 0) <> 0"
                                    : "IFNULL(Anulat, 0) = 0");
    }
    if (filter.period != ListFilter::Period::None) {
        const char* dateColumn = !documents                                 ? "DataIncasare"
                                 : filter.period == ListFilter::Period::Due ? "ScadentaDocument"
                                                                            : "DataDocument";
        conditions.push_back(std::string(ListSort::kDateKey) + "(" + dateColumn +
                             ") BETWEEN ? AND ? AND " + ListSort::kDateKey + "(" + dateColumn +
                             ") <> ''");
        binds.push_back(periodStart(filter.from));
        binds.push_back(periodEnd(filter.to));
    }
    if (!filter.search.empty()) {
        const std::string needle = SearchFold::fold(filter.search);
        const bool ascii = isAscii(needle);
        const auto holds = [&](const std::string& text) {
            const std::string folded =
                "instr(" + std::string(SearchText::kFold) + "(" + text + "), ?) > 0";
            if (!ascii) {
                binds.push_back(needle);
                return folded;
            }
            // Only a text longer in bytes than in characters can hold a letter with a mark.
            binds.push_back(likeAnywhere(needle));
            binds.push_back(needle);
            return "(" + text + " LIKE ? ESCAPE '\\' OR (length(" + text + ") < length(CAST(" +
                   text + " AS BLOB)) AND " + folded + "))";
        };
        std::string found =
            holds(documents ? "IFNULL(SerieDocument, '') || IFNULL(NumarDocument, '')"
                            : "IFNULL(SerieChitanta, '') || IFNULL(NumarDocument, '')");
        if (query_.searchesNames) found += " OR " + holds("ClientNume");
        if (!documents && query_.searchesInvoices) found += " OR " + holds("Date_Factura");
        conditions.push_back("(" + found + ")");
    }
    if (documents && filter.paid != ListFilter::Paid::Toate) {
        conditions.push_back(std::string(ListSort::kAmountKey) + "(RestDePlata) " +
                             (filter.paid == ListFilter::Paid::AchitateIntegral ? "<=" : ">") +
                             " ?");
        binds.push_back(SortKey::amount("0"));
    }
    if (!documents && !filter.collectionKind.empty()) {
        conditions.emplace_back("TipIncasare = ?");
        binds.push_back(filter.collectionKind);
    }
    if (byClient) {
        conditions.emplace_back("ClientNume = ? COLLATE NOCASE");
        binds.push_back(*filter.client);
    } else if (filter.client) {
        conditions.push_back(std::string(SearchText::kFold) + "(ClientNume) = ?");
        binds.push_back(SearchFold::fold(*filter.client));
    }
    if (documents && query_.spvState && filter.spv != ListFilter::Spv::Toate) {
        if (filter.spv == ListFilter::Spv::Netrimis) {
            conditions.emplace_back("q.Stare IS NULL");
        } else {
            conditions.emplace_back("q.Stare = ?");
            binds.emplace_back(spvStateOf(filter.spv));
        }
    }
    // The lists' index holds the rows by type, not by ID: read in the table's own order, the
    // rows need no sorting before the first one can pass.
    std::string sql = rowsOf(query_, inTableOrder);
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        sql += (i == 0 ? " WHERE " : " AND ") + conditions[i];
    }
    return sql;
}

void ListModel::loadValuePattern() {
    try {
        valuePattern_ = SetariStore(db_).load().FormatareZecimale_Valori;
    } catch (const std::runtime_error&) {
        valuePattern_.clear();
    }
    if (valuePattern_.empty()) valuePattern_ = "0.00";
}

void ListModel::refresh() {
    sort_.forgetColumn();
    refreshed_ = true;
    dataRows_ = 0;
    order_.clear();
    totals_.clear();
    totalsSummed_ = false;
    loadValuePattern();
    try {
        readKept();
    } catch (const std::runtime_error&) {
        order_.clear();
        dataRows_ = 0;
    }
}

namespace {

// A row's currency as its totals count it: a row that names none is in lei.
std::string_view currencyAt(const Statement& row, int column) {
    const std::string_view currency = row.textView(column);
    return currency.empty() ? std::string_view(CurrencyTotals::kLei) : currency;
}

}  // namespace

void ListModel::readKept() {
    install(db_);
    std::vector<std::string> binds;
    // ID, Anulat and the currency when the list has one: the count of its totals rows; only
    // the IDs of a list without totals rows.
    const bool summed = query_.totalsLabel.has_value();
    std::string sql = "SELECT ID, Anulat";
    if (query_.currency && summed) sql += ", " + query_.columns.at(*query_.currency).field;
    sql += " FROM (" + selection(binds) + ") AS lista";
    auto statement = db_.prepare(sql);
    for (std::size_t i = 0; i < binds.size(); ++i)
        statement.bind(static_cast<int>(i + 1), binds[i]);
    CurrencyTotals totals(query_.amounts.size());
    while (statement.step()) {
        order_.push_back(statement.integer(0));
        if (!summed) continue;
        // Read as the cancelled mark reads it, so the rows left out are the rows marked.
        if (statement.yesNo(1).value_or(false)) continue;
        totals.of(query_.currency ? currencyAt(statement, 2) : std::string_view{});
    }
    sort_.arrange(order_);
    dataRows_ = order_.size();
    totals_ = totalsRowsOf(totals.inOrder());
}

CurrencyTotals ListModel::keptSums() {
    install(db_);
    std::vector<std::string> binds;
    std::string sql = "SELECT Anulat";
    if (query_.currency) sql += ", " + query_.columns.at(*query_.currency).field;
    const int firstAmount = query_.currency ? 2 : 1;
    for (const std::size_t amount : query_.amounts) {
        sql += ", " + query_.columns.at(amount).field;
    }
    sql += " FROM (" + selection(binds) + ") AS lista";
    auto statement = db_.prepare(sql);
    for (std::size_t i = 0; i < binds.size(); ++i)
        statement.bind(static_cast<int>(i + 1), binds[i]);
    CurrencyTotals totals(query_.amounts.size());
    while (statement.step()) {
        if (statement.yesNo(0).value_or(false)) continue;
        std::vector<AmountSum>& sums =
            totals.of(query_.currency ? currencyAt(statement, 1) : std::string_view{});
        for (std::size_t i = 0; i < sums.size(); ++i) {
            sums[i].add(statement.textView(firstAmount + static_cast<int>(i)));
        }
    }
    return totals;
}

void ListModel::sumTotals() {
    if (totalsSummed_ || !query_.totalsLabel || dataRows_ == 0) return;
    totalsSummed_ = true;
    std::optional<std::vector<Row>> summed;
    try {
        summed = totalsRowsOf(keptSums().inOrder());
    } catch (const std::runtime_error&) {
    }
    // Another user's save between the two passes may have changed the currencies; the rows
    // counted at the refresh stay, each with its own currency's sums, until the list reads its
    // rows again.
    for (Row& shown : totals_) {
        const Row* same = nullptr;
        if (summed) {
            for (const Row& row : *summed) {
                if (row.currency == shown.currency) same = &row;
            }
        }
        for (const std::size_t amount : query_.amounts) {
            shown.cells[amount] = same != nullptr ? same->cells[amount] : std::string{};
        }
    }
}

const std::vector<ListModel::Row>& ListModel::totalsRows() {
    sumTotals();
    return totals_;
}

std::string ListModel::totalCaption(const std::string& currency) {
    return "Total " + currency + ":";
}

std::vector<ListModel::Row> ListModel::totalsRowsOf(
    const std::vector<CurrencyTotals::Total>& totals) const {
    const auto row = [this](std::string currency, std::string caption,
                            const std::vector<Amount>& sums) {
        Row shown{.kind = Row::Kind::Totals,
                  .cells = std::vector<std::string>(query_.columns.size()),
                  .currency = std::move(currency)};
        if (query_.totalsLabel) shown.cells[*query_.totalsLabel] = std::move(caption);
        for (std::size_t i = 0; i < query_.amounts.size(); ++i) {
            shown.cells[query_.amounts[i]] =
                AmountText::format(i < sums.size() ? sums[i] : Amount{}, valuePattern_);
        }
        return shown;
    };
    // Every row cancelled: nothing counts, and the sums read 0.
    if (totals.empty()) return {row(effectiveFilter().currency, kTotal, {})};
    // One currency keeps the caption the list always had.
    if (totals.size() == 1) return {row(totals.front().currency, kTotal, totals.front().sums)};
    std::vector<Row> rows;
    for (const CurrencyTotals::Total& total : totals) {
        Row shown = row(total.currency, totalCaption(total.currency), total.sums);
        if (query_.currency) shown.cells[*query_.currency] = total.currency;
        rows.push_back(std::move(shown));
    }
    return rows;
}

void ListModel::sortKept() {
    const std::optional<std::string> field = sort_.sortedField();
    if (!field) {
        sort_.arrange(order_);
        return;
    }
    install(db_);
    std::vector<std::string> binds;
    auto statement =
        db_.prepare("SELECT ID, " + *field + " FROM (" + selection(binds) + ") AS lista");
    for (std::size_t i = 0; i < binds.size(); ++i)
        statement.bind(static_cast<int>(i + 1), binds[i]);
    std::vector<ListSort::Entry> entries;
    entries.reserve(order_.size());
    while (statement.step()) entries.push_back({statement.integer(0), sort_.keyOf(statement, 1)});
    sort_.arrange(entries);
    order_.clear();
    for (const ListSort::Entry& entry : entries) order_.push_back(entry.id);
    dataRows_ = order_.size();
}

void ListModel::forEachRow(const std::function<void(const Row&)>& visit) {
    loadValuePattern();
    install(db_);
    std::vector<std::string> binds;
    auto statement = db_.prepare("SELECT * FROM (" + selection(binds, !sort_.sortedField()) +
                                 ") AS lista " + sort_.orderBy(db_, query_.columns));
    for (std::size_t i = 0; i < binds.size(); ++i)
        statement.bind(static_cast<int>(i + 1), binds[i]);
    const Positions at = positionsIn(statement);
    // Summed as refresh() sums the kept rows, over the rows passed.
    std::optional<int> currency;
    if (query_.currency) currency = at.cells.at(*query_.currency);
    std::vector<int> amounts;
    for (const std::size_t amount : query_.amounts) amounts.push_back(at.cells.at(amount));
    CurrencyTotals totals(amounts.size());
    std::size_t position = 0;
    // One row's cells, refilled in place for each row read.
    Row row;
    while (statement.step()) {
        fillDataRow(statement, at, position++, row);
        visit(row);
        if (row.cancelled) continue;
        std::vector<AmountSum>& sums =
            totals.of(currency ? currencyAt(statement, *currency) : std::string_view{});
        for (std::size_t i = 0; i < sums.size(); ++i) sums[i].add(statement.textView(amounts[i]));
    }
    if (position == 0 || !query_.totalsLabel) return;
    visit(Row{.kind = Row::Kind::Blank, .cells = std::vector<std::string>(query_.columns.size())});
    for (const Row& total : totalsRowsOf(totals.inOrder())) visit(total);
}

std::optional<std::size_t> ListModel::positionOf(std::int64_t id) const {
    const auto found = std::find(order_.begin(), order_.end(), id);
    if (found == order_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - order_.begin());
}

std::size_t ListModel::rowCount() const {
    return dataRows_ + (dataRows_ > 0 && query_.totalsLabel ? 1 + totals_.size() : 0);
}

std::vector<ListModel::Row> ListModel::rows(std::size_t first, std::size_t count) {
    std::vector<Row> shown;
    const std::size_t end = std::min(rowCount(), first + count);
    if (first >= end) return shown;
    if (first < dataRows_) {
        try {
            shown = keptRows(first, std::min(end, dataRows_));
        } catch (const std::runtime_error&) {
            shown.clear();
        }
    }
    if (end > dataRows_ + 1) sumTotals();
    for (std::size_t position = std::max(first, dataRows_); position < end; ++position) {
        if (position == dataRows_) {
            shown.push_back(Row{.kind = Row::Kind::Blank,
                                .cells = std::vector<std::string>(query_.columns.size())});
        } else {
            shown.push_back(totals_.at(position - dataRows_ - 1));
        }
    }
    return shown;
}

std::vector<ListModel::Row> ListModel::keptRows(std::size_t first, std::size_t end) const {
    // Few enough bound values for every SQLite the program meets.
    constexpr std::size_t kIdsPerStatement = 500;
    std::unordered_map<std::int64_t, std::size_t> positions;
    for (std::size_t position = first; position < end; ++position) {
        positions.emplace(order_[position], position);
    }
    std::vector<std::optional<Row>> found(end - first);
    const std::string rows = rowsOf(query_);
    const char* key =
        query_.source == ListQuery::Source::Documents ? "tblDocumente.ID" : "tblIncasari.ID";
    for (std::size_t from = first; from < end; from += kIdsPerStatement) {
        const std::size_t to = std::min(end, from + kIdsPerStatement);
        std::string sql = rows + " WHERE " + key + " IN (?";
        for (std::size_t i = from + 1; i < to; ++i) sql += ", ?";
        auto statement = db_.prepare(sql + ")");
        int index = 0;
        for (std::size_t i = from; i < to; ++i) statement.bind(++index, order_[i]);
        const Positions at = positionsIn(statement);
        while (statement.step()) {
            const std::size_t position = positions.at(statement.integer(at.id));
            found[position - first] = dataRow(statement, at, position);
        }
    }
    // A row removed since the refresh is no longer shown.
    std::vector<Row> shown;
    shown.reserve(found.size());
    for (std::optional<Row>& row : found) {
        if (row) shown.push_back(std::move(*row));
    }
    return shown;
}

ListModel::Positions ListModel::positionsIn(const Statement& rows) const {
    Positions at{.id = rows.columnIndex("ID"), .cancelled = rows.columnIndex("Anulat")};
    at.cells.reserve(query_.columns.size());
    for (const ListColumn& column : query_.columns) {
        at.cells.push_back(column.field.empty() ? -1 : rows.columnIndex(column.field));
    }
    return at;
}

ListModel::Row ListModel::dataRow(const Statement& row, const Positions& at,
                                  std::size_t position) const {
    Row shown;
    fillDataRow(row, at, position, shown);
    return shown;
}

void ListModel::fillDataRow(const Statement& row, const Positions& at, std::size_t position,
                            Row& shown) const {
    shown.kind = Row::Kind::Data;
    shown.id = row.integer(at.id);
    shown.cancelled = row.yesNo(at.cancelled).value_or(false);
    shown.currency.clear();
    shown.cells.resize(query_.columns.size());
    for (std::size_t i = 0; i < query_.columns.size(); ++i) {
        const ListColumn& column = query_.columns[i];
        const int index = at.cells[i];
        std::string& cell = shown.cells[i];
        if (index < 0) {
            cell.clear();
        } else if (column.isYesNo()) {
            cell = column.text(row.yesNo(index));
        } else if (column.sort == ListColumn::Sort::Date) {
            cell = shownDate(row.text(index));
        } else if (contains(query_.amounts, i)) {
            const std::string_view stored = row.textView(index);
            if (stored.empty() && column.blankWhenEmpty) {
                cell.clear();
            } else {
                cell = AmountText::reformat(stored, valuePattern_);
            }
        } else {
            cell.assign(row.textView(index));
        }
    }
    if (query_.runningNumber) shown.cells[*query_.runningNumber] = std::to_string(position + 1);
    if (query_.cancelledMark && shown.cancelled) shown.cells.back() = kCancelledMark;
}

void ListModel::Sorteaza_Coloana(std::size_t column) {
    sort_.Sorteaza_Coloana(query_.columns, column);
    sortKeptAgain();
}

void ListModel::sortBy(std::size_t column, ListSort::Direction direction) {
    sort_.sortBy(query_.columns, column, direction);
    sortKeptAgain();
}

void ListModel::sortKeptAgain() {
    if (!refreshed_) return;
    try {
        sortKept();
    } catch (const std::runtime_error&) {
        // The rows stay in the order they were shown in.
    }
}

}  // namespace quorint
