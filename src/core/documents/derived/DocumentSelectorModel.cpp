/*
 * Backs the two selection windows with one ListModel. Construction picks the query for the purpose
 * and type, presets both period ranges to the current month and lists once. Each setter stores its
 * value and calls refresh, which adds the ticked period's range to the filter and reloads the
 * list. choose turns a shown row into a document id, and act passes that id to DerivedDocuments
 * according to the purpose.
 */
#include "core/documents/derived/DocumentSelectorModel.h"

#include <chrono>
#include <utility>

#include "core/documents/derived/DerivedDocuments.h"
#include "core/platform/LocalDate.h"
#include "core/reports/ListWindows.h"

namespace quorint {

namespace {

// Maps a modification tab to the document type listed on it; Facturi, and any value outside the
// enum, give "Factura".
const char* typeOfTab(DocumentSelectorModel::Tab tab) {
    switch (tab) {
        case DocumentSelectorModel::Tab::Proforme:
            return "Proforma";
        case DocumentSelectorModel::Tab::Avize:
            return "Aviz";
        case DocumentSelectorModel::Tab::Facturi:
            break;
    }
    return "Factura";
}

ListQuery queryOf(DocumentSelectorModel::Purpose purpose, const std::string& type) {
    return purpose == DocumentSelectorModel::Purpose::Modificare
               ? ListWindows::modificationSelector(type)
               : ListWindows::derivedSelector(type);
}

}  // namespace

DocumentSelectorModel::DocumentSelectorModel(Database& db, const Clock& clock, Purpose purpose,
                                             std::string type)
    : purpose_(purpose), type_(std::move(type)), list_(db, queryOf(purpose, type_)) {
    const auto today = LocalDate::today(clock);
    // For a today of 2024-02-10, both ranges become 2024-02-01 to 2024-02-29, the last day coming
    // from year_month_day_last so that leap years count.
    const std::chrono::year_month_day first{today.year(), today.month(), std::chrono::day{1}};
    const std::chrono::year_month_day last{
        std::chrono::year_month_day_last{today.year(), std::chrono::month_day_last{today.month()}}};
    issuedFrom_ = dueFrom_ = LocalDate::iso(first);
    issuedTo_ = dueTo_ = LocalDate::iso(last);
    refresh();
}

DocumentSelectorModel DocumentSelectorModel::modification(Database& db, const Clock& clock) {
    return DocumentSelectorModel(db, clock, Purpose::Modificare, "Factura");
}

DocumentSelectorModel DocumentSelectorModel::derivation(Database& db, const Clock& clock,
                                                        std::string strTipDocument) {
    return DocumentSelectorModel(db, clock, Purpose::Derivare, std::move(strTipDocument));
}

std::string DocumentSelectorModel::caption() const {
    if (purpose_ == Purpose::Modificare) return kModificationCaption;
    if (type_ == "Proforma") return "Factura din proforma";
    if (type_ == "Aviz") return "Factura din aviz";
    return "Stornare facturi";
}

std::string DocumentSelectorModel::actionTip() const {
    if (purpose_ == Purpose::Modificare) return kModificationTip;
    return type_ == "Factura" ? kReversalTip : kInvoicingTip;
}

void DocumentSelectorModel::setTab(Tab tab) {
    // Derivation windows have no tabs, so their type stays the one they were opened for.
    if (purpose_ != Purpose::Modificare) return;
    tab_ = tab;
    type_ = typeOfTab(tab);
    list_.setQuery(queryOf(purpose_, type_));
    refresh();
}

std::vector<std::string> DocumentSelectorModel::currencyCaptions() {
    return {kAllCurrencies, "RON (Leu)", "EURO", "USD"};
}

void DocumentSelectorModel::setCurrency(std::string_view caption) {
    // A caption's first three letters are the currency code, so "RON (Leu)" filters by "RON",
    // while "...toate ..." clears the filter.
    filter_.currency =
        caption == kAllCurrencies ? std::string() : std::string(caption.substr(0, 3));
    refresh();
}

void DocumentSelectorModel::setIssuedPeriod(bool ticked) {
    tick(ListFilter::Period::Issued, ticked);
}

void DocumentSelectorModel::setDuePeriod(bool ticked) { tick(ListFilter::Period::Due, ticked); }

// Unticking a box that is not the active one leaves the other box ticked.
void DocumentSelectorModel::tick(ListFilter::Period period, bool ticked) {
    if (ticked) {
        filter_.period = period;
    } else if (filter_.period == period) {
        filter_.period = ListFilter::Period::None;
    }
    refresh();
}

void DocumentSelectorModel::setIssuedRange(std::string from, std::string to) {
    issuedFrom_ = std::move(from);
    issuedTo_ = std::move(to);
    refresh();
}

void DocumentSelectorModel::setDueRange(std::string from, std::string to) {
    dueFrom_ = std::move(from);
    dueTo_ = std::move(to);
    refresh();
}

void DocumentSelectorModel::setSearch(std::string text) {
    filter_.search = std::move(text);
    refresh();
}

void DocumentSelectorModel::refresh() {
    ListFilter filter = filter_;
    // Only a ticked due box sends the due range; otherwise the issued range goes along with
    // whatever period the filter holds.
    filter.from = duePeriod() ? dueFrom_ : issuedFrom_;
    filter.to = duePeriod() ? dueTo_ : issuedTo_;
    list_.setFilter(std::move(filter));
    list_.refresh();
}

std::optional<std::int64_t> DocumentSelectorModel::choose(std::size_t row) {
    const auto rows = list_.rows(row, 1);
    // Rows past the end, and rows that are not data (the empty and totals rows), choose nothing.
    if (rows.empty() || rows.front().kind != ListModel::Row::Kind::Data) return std::nullopt;
    return rows.front().id;
}

bool DocumentSelectorModel::act(DerivedDocuments& derived, std::int64_t documentId) {
    if (purpose_ == Purpose::Modificare) return derived.Modifica(documentId);
    return derived.cmdStorno_Click(documentId, type_);
}

}  // namespace quorint
