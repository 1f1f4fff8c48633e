/*
 * Reads and writes issued documents in tblDocumente, their lines in tblProduse and each document's
 * client origin in qxDocumentClient through one Database. Statements used repeatedly (the two
 * inserts, line deletion, the rest update) are prepared on first use, kept in optional members and
 * rebound on each call. All other statements are prepared per call. Number lookups expand a series
 * type through typesOfSeriesType into every stored type that begins with it, ignoring case.
 */
#include "core/documents/DocumentStore.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RowMapping.h"
#include "core/foundation/storage/SchemaUpgrade.h"
#include "core/reports/AmountSum.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// The cancellation's own column: only a new row sets it, a rewrite leaves it.
constexpr std::string_view kCancelled = "Anulat";

}  // namespace

DocumentStore::DocumentStore(Database& db) : db_(db) {}

// The ID comes from the connection's last insert, read right after run, so nothing may insert on
// this connection between the two calls.
std::int64_t DocumentStore::addDocument(const DocumentRow& row) {
    if (!insertDocument_) {
        insertDocument_.emplace(db_.prepare(
            "INSERT INTO tblDocumente (" + RowMapping::names<DocumentRow>(kDocumentColumns) +
            ") VALUES (" + RowMapping::placeholders<DocumentRow>(kDocumentColumns) + ")"));
    }
    RowMapping::bind<DocumentRow>(*insertDocument_, row, kDocumentColumns);
    insertDocument_->run();
    return db_.lastInsertRowId();
}

// Assigns every mapped column except Anulat and leaves the document's lines alone.
void DocumentStore::rewriteDocument(std::int64_t id, const DocumentRow& row) {
    auto update = db_.prepare("UPDATE tblDocumente SET " +
                              RowMapping::assignments<DocumentRow>(kDocumentColumns, kCancelled) +
                              " WHERE ID = ?");
    // bind fills parameters from 1 onward and returns the next free index, which takes the ID of
    // the WHERE clause.
    const int next = RowMapping::bind<DocumentRow>(update, row, kDocumentColumns, 1, kCancelled);
    update.bind(next, id).run();
}

// Returns nullopt when no row has this ID.
std::optional<DocumentStore::Key> DocumentStore::keyOf(std::int64_t id) {
    auto query = db_.prepare(
        "SELECT TipDocument, SerieDocument, NumarDocument FROM tblDocumente WHERE ID = ?");
    query.bindAll(id);
    if (!query.step()) return std::nullopt;
    return Key{query.text(0), query.text(1), query.text(2)};
}

void DocumentStore::deleteLines(const Key& key) {
    if (!deleteLines_) {
        // Exact texts, so the search descends the lines' key index instead of reading every
        // line of the company.
        deleteLines_.emplace(
            db_.prepare("DELETE FROM tblProduse WHERE TipDocument = ? AND SerieDocument = ? "
                        "AND NumarDocument = ?"));
    }
    deleteLines_->bindAll(key.TipDocument, key.SerieDocument, key.NumarDocument).run();
}

// When several documents share the key, the one with the lowest ID is returned.
std::optional<StoredDocument> DocumentStore::document(const Key& key) {
    auto query = db_.prepare("SELECT ID, " + RowMapping::names<DocumentRow>(kDocumentColumns) +
                             " FROM tblDocumente WHERE TipDocument = ? AND SerieDocument = ? "
                             "AND NumarDocument = ? ORDER BY ID LIMIT 1");
    query.bindAll(key.TipDocument, key.SerieDocument, key.NumarDocument);
    return storedOf(query);
}

std::optional<StoredDocument> DocumentStore::document(std::int64_t id) {
    auto query = db_.prepare("SELECT ID, " + RowMapping::names<DocumentRow>(kDocumentColumns) +
                             " FROM tblDocumente WHERE ID = ?");
    query.bindAll(id);
    return storedOf(query);
}

// Steps once and reads column 0 as the ID, with the mapped columns starting at 1. The lines are
// then fetched by the document's own type, series and number in ID order, each emplace_back giving
// a default line that read fills.
std::optional<StoredDocument> DocumentStore::storedOf(Statement& query) {
    if (!query.step()) return std::nullopt;
    StoredDocument stored;
    stored.ID = query.integer(0);
    RowMapping::read<DocumentRow>(query, stored.row, kDocumentColumns, 1);
    auto lines = db_.prepare("SELECT " + RowMapping::names<DocumentLineRow>(kDocumentLineColumns) +
                             " FROM tblProduse WHERE TipDocument = ? AND SerieDocument = ? AND "
                             "NumarDocument = ? ORDER BY ID");
    lines.bindAll(stored.row.TipDocument, stored.row.SerieDocument, stored.row.NumarDocument);
    while (lines.step()) {
        RowMapping::read<DocumentLineRow>(lines, stored.lines.emplace_back(), kDocumentLineColumns);
    }
    return stored;
}

// Matches the client name ignoring case, the type exactly and a NULL currency as empty text, keeps
// only IDs below beforeId, and returns the newest first. For example, beforeId 10 with matches 3,
// 7 and 12 gives 7, 3.
std::vector<std::int64_t> DocumentStore::documentsBefore(std::string_view type,
                                                         std::string_view client,
                                                         std::string_view currency,
                                                         std::int64_t beforeId) {
    auto query = db_.prepare(
        "SELECT ID FROM tblDocumente WHERE ClientNume = ? COLLATE NOCASE AND TipDocument = ? "
        "AND IFNULL(Moneda, '') = ? AND ID < ? ORDER BY ID DESC");
    query.bindAll(client, type, currency, beforeId);
    std::vector<std::int64_t> ids;
    while (query.step()) ids.push_back(query.integer(0));
    return ids;
}

// A document without a row yields a default ClientOrigin. Any non-zero PersoanaFizica reads as
// true.
DocumentStore::ClientOrigin DocumentStore::clientOrigin(std::int64_t id) {
    auto query =
        db_.prepare("SELECT Tara, PersoanaFizica FROM qxDocumentClient WHERE DocumentID = ?");
    query.bindAll(id);
    if (!query.step()) return {};
    return {query.text(0), query.integer(1) != 0};
}

void DocumentStore::setClientOrigin(std::int64_t id, const ClientOrigin& origin) {
    // A default origin is stored as no row at all, so clientOrigin returns the same default. Any
    // other origin replaces the document's row.
    if (origin.Tara == ClientOrigin{}.Tara && !origin.PersoanaFizica) {
        db_.execute("DELETE FROM qxDocumentClient WHERE DocumentID = ?", id);
        return;
    }
    db_.execute(
        "INSERT OR REPLACE INTO qxDocumentClient (DocumentID, Tara, PersoanaFizica) "
        "VALUES (?, ?, ?)",
        id, origin.Tara, static_cast<std::int64_t>(origin.PersoanaFizica));
}

// An empty type lists every document.
std::vector<std::int64_t> DocumentStore::documentIds(std::string_view type) {
    auto query = type.empty()
                     ? db_.prepare("SELECT ID FROM tblDocumente ORDER BY ID")
                     : db_.prepare("SELECT ID FROM tblDocumente WHERE TipDocument = ? ORDER BY ID");
    if (!type.empty()) query.bindAll(type);
    std::vector<std::int64_t> ids;
    while (query.step()) ids.push_back(query.integer(0));
    return ids;
}

// Returns one entry per document, oldest first, so a client named on several documents appears
// several times.
std::vector<DocumentStore::ClientCopy> DocumentStore::clientColumnsOf(std::string_view name) {
    auto query = db_.prepare(
        "SELECT ClientNume, ClientSediu, ClientJudet, ClientCodFiscal, ClientNrRegCom, "
        "ClientIban, ClientBanca, ClientTelefon, ClientEmail FROM tblDocumente "
        "WHERE ClientNume = ? COLLATE NOCASE ORDER BY ID");
    query.bindAll(name);
    std::vector<ClientCopy> rows;
    while (query.step()) {
        rows.push_back({query.text(0), query.text(1), query.text(2), query.text(3), query.text(4),
                        query.text(5), query.text(6), query.text(7), query.text(8)});
    }
    return rows;
}

void DocumentStore::addLine(const DocumentLineRow& row) {
    if (!insertLine_) {
        insertLine_.emplace(db_.prepare(
            "INSERT INTO tblProduse (" + RowMapping::names<DocumentLineRow>(kDocumentLineColumns) +
            ") VALUES (" + RowMapping::placeholders<DocumentLineRow>(kDocumentLineColumns) + ")"));
    }
    RowMapping::bind<DocumentLineRow>(*insertLine_, row, kDocumentLineColumns);
    insertLine_->run();
}

// Queries each expanded type in turn on one statement, reset between runs. A row replaces the
// current best only when its value is strictly greater, so on a tie the first type in NOCASE order
// keeps it. For example, "Factura" at 41 and "Factura fiscala" at 57 give 57 with its stored text.
// The result is nullopt when nothing matches.
std::optional<DocumentStore::HighestNumber> DocumentStore::highestNumber(
    std::string_view seriesType, std::string_view series) {
    auto query =
        db_.prepare(std::string("SELECT NumarDocument, ") + SchemaUpgrade::kNumarDocumentValue +
                    " FROM tblDocumente WHERE TipDocument = ? COLLATE NOCASE "
                    "AND SerieDocument = ? COLLATE NOCASE ORDER BY " +
                    SchemaUpgrade::kNumarDocumentValue + " DESC LIMIT 1");
    std::optional<HighestNumber> highest;
    for (const std::string& type : typesOfSeriesType(seriesType)) {
        query.reset();
        query.bindAll(type, series);
        if (query.step() && (!highest || query.integer(1) > highest->value)) {
            highest = HighestNumber{query.text(0), query.integer(1)};
        }
    }
    return highest;
}

// True when any document of an expanded type and this series, other than exceptId, has this
// numeric value. It stops at the first hit.
bool DocumentStore::holdsNumber(std::string_view seriesType, std::string_view series,
                                std::int64_t value, std::int64_t exceptId) {
    auto query = db_.prepare(std::string("SELECT 1 FROM tblDocumente WHERE TipDocument = ? "
                                         "COLLATE NOCASE AND SerieDocument = ? COLLATE NOCASE "
                                         "AND ") +
                             SchemaUpgrade::kNumarDocumentValue + " = ? AND ID <> ? LIMIT 1");
    for (const std::string& type : typesOfSeriesType(seriesType)) {
        query.reset();
        query.bindAll(type, series, value, exceptId);
        if (query.step()) return true;
    }
    return false;
}

std::vector<std::string> DocumentStore::typesOfSeriesType(std::string_view seriesType) {
    // An empty type would have no last character to raise for the upper bound.
    if (seriesType.empty()) throw std::logic_error("a series type is never empty");
    // Under NOCASE the texts beginning with "factura" in any case lie from "factura" up to,
    // not including, "facturb".
    std::string end = AsciiText::lower(seriesType);
    ++end.back();
    // The first search may find the series type itself; each later one starts past the type
    // found before, skipping its rows on the index.
    auto first = db_.prepare(
        "SELECT TipDocument FROM tblDocumente WHERE TipDocument >= ? COLLATE NOCASE "
        "AND TipDocument < ? COLLATE NOCASE ORDER BY TipDocument COLLATE NOCASE LIMIT 1");
    auto later = db_.prepare(
        "SELECT TipDocument FROM tblDocumente WHERE TipDocument > ? COLLATE NOCASE "
        "AND TipDocument < ? COLLATE NOCASE ORDER BY TipDocument COLLATE NOCASE LIMIT 1");
    // Each step yields the next distinct type under NOCASE, in the stored spelling. Spellings
    // equal under NOCASE come back only once, because later searches start strictly past the type
    // just found.
    std::vector<std::string> types;
    Statement* query = &first;
    query->bindAll(seriesType, end);
    while (query->step()) {
        types.push_back(query->text(0));
        query = &later;
        query->reset();
        query->bindAll(types.back(), end);
    }
    return types;
}

// Each non-empty text is listed once, ordered by its first use, and newest is the text whose
// latest use has the highest ID. For example, A at IDs 2 and 9 and B at ID 5 give [A, B] with
// newest A.
DocumentStore::OfferedObservations DocumentStore::offeredObservations() {
    auto query = db_.prepare(
        "SELECT Observatii, MAX(ID) FROM tblDocumente WHERE Observatii <> '' "
        "GROUP BY Observatii ORDER BY MIN(ID)");
    OfferedObservations offered;
    std::int64_t newestId = 0;
    while (query.step()) {
        offered.texts.push_back(query.text(0));
        if (query.integer(1) > newestId) {
            newestId = query.integer(1);
            offered.newest = offered.texts.back();
        }
    }
    return offered;
}

// Only type exactly 'Factura' is read. One InvoiceRest is reused for every row, so the visitor
// must copy anything it keeps past its call.
void DocumentStore::forEachInvoiceRest(const std::function<void(const InvoiceRest&)>& visit) {
    auto query = db_.prepare(
        "SELECT ID, SerieDocument, NumarDocument, TotalValoareValuta_Ron, RestDePlata "
        "FROM tblDocumente WHERE TipDocument = 'Factura'");
    InvoiceRest invoice;
    while (query.step()) {
        invoice.ID = query.integer(0);
        invoice.SerieDocument = query.text(1);
        invoice.NumarDocument = query.text(2);
        invoice.TotalValoareValuta_Ron = query.text(3);
        invoice.RestDePlata = query.text(4);
        visit(invoice);
    }
}

void DocumentStore::setRestDePlata(std::int64_t id, const std::string& rest) {
    if (!updateRest_) {
        updateRest_.emplace(db_.prepare("UPDATE tblDocumente SET RestDePlata = ? WHERE ID = ?"));
    }
    updateRest_->bindAll(rest, id).run();
}

// Documents with a NULL Anulat count as not cancelled.
std::vector<DocumentStore::DayTotal> DocumentStore::totalsPerDay(std::string_view currency) {
    // In the chart index's order a day's documents come one after another: each day is summed
    // as it passes, without looking it up among the days already seen.
    auto query = db_.prepare(
        "SELECT DataDocument, TotalValoareValuta_Ron FROM tblDocumente "
        "WHERE Moneda = ? AND IFNULL(Anulat, 0) = 0 ORDER BY DataDocument");
    query.bindAll(std::string(currency));
    std::vector<DayTotal> totals;
    AmountSum day;
    const auto close = [&] {
        totals.back().total = day.sum();
        day = AmountSum();
    };
    while (query.step()) {
        const std::string_view date = query.textView(0);
        // A new date first closes the previous day's sum into its entry. For example, dates D1,
        // D1, D2 with totals 10, 5, 7 give D1 15 and D2 7.
        if (totals.empty() || totals.back().DataDocument != date) {
            if (!totals.empty()) close();
            totals.push_back({std::string(date), Amount()});
        }
        day.add(query.textView(1));
    }
    // The last day has no following date to close it.
    if (!totals.empty()) close();
    return mergedDays(std::move(totals));
}

std::vector<DocumentStore::DayTotal> DocumentStore::mergedDays(std::vector<DayTotal> days) {
    // SQL orders a NULL or a number stored as a date before every text, where its text need not
    // belong; such a day is put in its place and joined with its text's twin.
    const auto byText = [](const DayTotal& a, const DayTotal& b) {
        return a.DataDocument < b.DataDocument;
    };
    // A list already in text order with no repeated date is returned unchanged.
    if (std::is_sorted(days.begin(), days.end(), byText) &&
        std::adjacent_find(days.begin(), days.end(), [](const DayTotal& a, const DayTotal& b) {
            return a.DataDocument == b.DataDocument;
        }) == days.end()) {
        return days;
    }
    // stable_sort keeps entries with the same date in query order before they are added together.
    std::stable_sort(days.begin(), days.end(), byText);
    std::vector<DayTotal> merged;
    for (DayTotal& day : days) {
        if (!merged.empty() && merged.back().DataDocument == day.DataDocument) {
            merged.back().total += day.total;
        } else {
            merged.push_back(std::move(day));
        }
    }
    return merged;
}

// Returns nullopt when the ID is missing or its document is not a 'Factura'.
std::optional<DocumentStore::InvoiceRest> DocumentStore::invoiceRest(std::int64_t id) {
    auto query = db_.prepare(
        "SELECT ID, SerieDocument, NumarDocument, TotalValoareValuta_Ron, RestDePlata "
        "FROM tblDocumente WHERE ID = ? AND TipDocument = 'Factura'");
    query.bindAll(id);
    if (!query.step()) return std::nullopt;
    return InvoiceRest{query.integer(0), query.text(1), query.text(2), query.text(3),
                       query.text(4)};
}

std::optional<Amount> DocumentStore::restDePlataOf(std::int64_t id) {
    auto query = db_.prepare("SELECT RestDePlata FROM tblDocumente WHERE ID = ?");
    query.bindAll(id);
    if (!query.step()) return std::nullopt;
    return query.amount(0);
}

// Writes Anulat directly, the one column rewriteDocument leaves untouched.
void DocumentStore::setCancelled(std::int64_t id, bool cancelled) {
    db_.execute("UPDATE tblDocumente SET Anulat = ? WHERE ID = ?", std::optional<bool>(cancelled),
                id);
}

bool DocumentStore::hasClient(const std::string& name) {
    auto query =
        db_.prepare("SELECT 1 FROM tblDocumente WHERE ClientNume = ? COLLATE NOCASE LIMIT 1");
    query.bindAll(name);
    return query.step();
}

// A NULL code reads as empty, so a NULL and an empty code for one name give one pair. A name with
// several codes appears once per code, in no set order.
std::vector<DocumentStore::ClientCode> DocumentStore::clientCodes() {
    auto query = db_.prepare(
        "SELECT DISTINCT ClientNume, IFNULL(ClientCodFiscal, '') FROM tblDocumente "
        "WHERE ClientNume <> ''");
    std::vector<ClientCode> codes;
    while (query.step()) codes.push_back({query.text(0), query.text(1)});
    return codes;
}

std::vector<std::string> DocumentStore::clientNames() {
    auto query = db_.prepare(
        "SELECT DISTINCT ClientNume FROM tblDocumente WHERE ClientNume <> '' ORDER BY ClientNume");
    std::vector<std::string> names;
    while (query.step()) names.push_back(query.text(0));
    return names;
}

}  // namespace quorint
