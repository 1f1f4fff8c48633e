/*
 * Holds the state behind the reports window: the chosen tab, the invoice kind, and two ListModel
 * lists, one of documents and one of collections. Every filter setter copies its list's current
 * ListFilter, changes it through a lambda, stores it and refreshes that list. Setters that need
 * other columns (kind, paid state, period) first rebuild the documents query from the tab's type.
 * Row actions ignore non-data rows, then pass the row id and cell texts, found by column header,
 * to ReportRowActions, CancelRestoreModel, the e-Factura exporter or the SPV service. The last two
 * are offered only after offerEfactura or offerSpv supplies them.
 */
#include "core/reports/window/RapoarteModel.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "core/collections/CancelRestoreModel.h"
#include "core/documents/series/DocumentTypes.h"
#include "core/efactura/EfacturaExport.h"
#include "core/efactura/spv/SpvInvoiceStore.h"
#include "core/efactura/spv/SpvService.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/reports/ListWindows.h"
#include "core/reports/csv/CsvExportFile.h"
#include "core/reports/csv/ListModelRows.h"
#include "core/text/StoredDate.h"

namespace quorint {

namespace {

// Series and number are joined with no separator; type "Factura", series "AB", number "12" give
// "Factura AB12".
std::string labelOf(const DocumentStore::Key& key) {
    return key.TipDocument + " " + key.SerieDocument + key.NumarDocument;
}

// A stored date as every list shows it; the stored text when it is no date.
std::string shownDay(const std::string& stored) {
    const auto day = StoredDate::parse(stored);
    return day ? LocalDate::text(*day) : stored;
}

}  // namespace

// Any other type, "Factura storno" included, falls to the invoices tab.
RapoarteModel::Tab RapoarteModel::tabOf(const std::string& tipDocument) {
    if (tipDocument == "Proforma") return Tab::Proforme;
    if (tipDocument == "Aviz") return Tab::Avize;
    if (tipDocument == "Chitanta") return Tab::Incasari;
    return Tab::Facturi;
}

// The documents list starts on the invoice query (kind Toate, paid Toate, no due period), matching
// the default tab_ and kind_.
RapoarteModel::RapoarteModel(Database& db, const Clock& clock, ReportRowActions& actions,
                             CancelRestoreModel& cancelRestore, CsvExportFile& exporter)
    : db_(db),
      clock_(clock),
      actions_(actions),
      cancelRestore_(cancelRestore),
      exporter_(exporter),
      documents_(db,
                 ListWindows::reportsDocuments("Factura", false, ListFilter::Paid::Toate, false)),
      collections_(db, ListWindows::reportsCollections()) {}

std::pair<std::string, std::string> RapoarteModel::currentMonth() const {
    using namespace std::chrono;
    const year_month_day today = LocalDate::today(clock_);
    const year_month_day first{today.year(), today.month(), day{1}};
    // The year/month/last form gives the month's real last day, whatever its length (28 to 31).
    const year_month_day last{today.year() / today.month() / std::chrono::last};
    return {LocalDate::iso(first), LocalDate::iso(last)};
}

// Opening goes through the tab click, so the filters are set up and both lists are read the same
// way as on any tab change.
void RapoarteModel::Form_Load() { SSTab1_Click(Tab::Facturi); }

void RapoarteModel::SSTab1_Click(Tab tab) {
    tab_ = tab;
    // The kind resets so that a reversal-only choice does not carry over to another tab.
    kind_ = InvoiceKind::Toate;
    // The currencies stay, and so does the documents' search; the collections' search is
    // emptied when their tab is chosen.
    ListFilter documents;
    // Each new ListFilter starts from its defaults; only the currency and the search are copied
    // over.
    documents.currency = documents_.filter().currency;
    documents.search = documents_.filter().search;
    ListFilter collections;
    collections.currency = collections_.filter().currency;
    if (tab != Tab::Incasari) collections.search = collections_.filter().search;
    documents_.setFilter(documents);
    collections_.setFilter(collections);
    // The query is rebuilt before the refresh so the list is read with the new tab's type and
    // columns.
    applyDocumentsQuery();
    refreshDocuments();
    refreshCollections();
}

std::string RapoarteModel::strTipDocument() const {
    switch (tab_) {
        case Tab::Proforme:
            return "Proforma";
        case Tab::Avize:
            return "Aviz";
        case Tab::Incasari:
            return {};
        case Tab::Facturi:
            return kind_ == InvoiceKind::Storno ? "Factura storno" : "Factura";
    }
    // Reached only for a Tab value outside the four enumerators.
    throw std::logic_error("unknown reports tab");
}

void RapoarteModel::applyDocumentsQuery() {
    // On the collections tab strTipDocument is empty, so the documents list keeps the invoice
    // query.
    const std::string type = tab_ == Tab::Incasari ? "Factura" : strTipDocument();
    documents_.setQuery(
        ListWindows::reportsDocuments(type, kind_ != InvoiceKind::Toate, documents_.filter().paid,
                                      documents_.filter().period == ListFilter::Period::Due));
}

RapoarteModel::Reread RapoarteModel::othersWrote(const std::set<std::string>& tables) {
    // A document's rest and e-Factura state stand in the documents list; an allocation changes
    // both lists.
    Reread reread{
        .documents = tables.contains("tbldocumente") || tables.contains("tblincasaridefalcate") ||
                     tables.contains("qxspvfactura"),
        .collections = tables.contains("tblincasari") || tables.contains("tblincasaridefalcate")};
    // Only the lists that were hit are read again; a write to "tblincasaridefalcate" alone rereads
    // both.
    if (reread.documents) refreshDocuments();
    if (reread.collections) refreshCollections();
    return reread;
}

void RapoarteModel::refreshDocuments() { documents_.refresh(); }
void RapoarteModel::refreshCollections() { collections_.refresh(); }

std::string RapoarteModel::currencyCode(std::size_t choice) {
    // at() throws std::out_of_range for any choice past 3; the positions match kCurrencies.
    static constexpr std::array<const char*, 4> kCodes{"", "RON", "EUR", "USD"};
    return kCodes.at(choice);
}

void RapoarteModel::changeDocuments(const std::function<void(ListFilter&)>& change,
                                    bool columnsFollow) {
    ListFilter filter = documents_.filter();
    change(filter);
    documents_.setFilter(filter);
    // The query is rebuilt before the refresh so the refresh already uses the new columns.
    if (columnsFollow) applyDocumentsQuery();
    refreshDocuments();
}

void RapoarteModel::changeCollections(const std::function<void(ListFilter&)>& change) {
    ListFilter filter = collections_.filter();
    change(filter);
    collections_.setFilter(filter);
    refreshCollections();
}

void RapoarteModel::setInvoiceKind(InvoiceKind kind) {
    kind_ = kind;
    changeDocuments(
        [kind](ListFilter& filter) {
            // A reversal kind forces paid back to Toate, matching paidChoicesEnabled() being
            // false. The other kinds keep the paid choice as it was.
            if (kind == InvoiceKind::Storno) filter.paid = ListFilter::Paid::Toate;
        },
        true);
}

void RapoarteModel::setPaid(ListFilter::Paid paid) {
    changeDocuments([paid](ListFilter& filter) { filter.paid = paid; }, true);
}

void RapoarteModel::setCancelled(ListFilter::Cancelled cancelled) {
    changeDocuments([cancelled](ListFilter& filter) { filter.cancelled = cancelled; });
}

void RapoarteModel::setCurrency(std::size_t choice) {
    // A currency change leaves the query as it is and only refreshes.
    changeDocuments([choice](ListFilter& filter) { filter.currency = currencyCode(choice); });
}

void RapoarteModel::setSearch(const std::string& text) {
    changeDocuments([&text](ListFilter& filter) { filter.search = text; });
}

void RapoarteModel::setPeriod(ListFilter::Period period, const std::string& from,
                              const std::string& to) {
    changeDocuments(
        [&](ListFilter& filter) {
            filter.period = period;
            filter.from = from;
            filter.to = to;
        },
        true);
}

void RapoarteModel::setSpv(std::size_t choice) {
    changeDocuments([choice](ListFilter& filter) {
        // Positions past the end are clamped to the last state, so 9 becomes 5; the clamped
        // position is cast directly to the Spv value.
        filter.spv = static_cast<ListFilter::Spv>(std::min(choice, kSpvStates.size() - 1));
    });
}

void RapoarteModel::setCollectionCurrency(std::size_t choice) {
    changeCollections([choice](ListFilter& filter) { filter.currency = currencyCode(choice); });
}

void RapoarteModel::setCollectionCancelled(ListFilter::Cancelled cancelled) {
    changeCollections([cancelled](ListFilter& filter) { filter.cancelled = cancelled; });
}

void RapoarteModel::setCollectionKind(std::size_t choice) {
    changeCollections([choice](ListFilter& filter) {
        // Position 0 sets no kind; at() throws past position 6.
        filter.collectionKind = choice == 0 ? std::string() : kCollectionKinds.at(choice);
    });
}

void RapoarteModel::setCollectionSearch(const std::string& text) {
    changeCollections([&text](ListFilter& filter) { filter.search = text; });
}

void RapoarteModel::setCollectionPeriod(bool ticked, const std::string& from,
                                        const std::string& to) {
    changeCollections([&](ListFilter& filter) {
        // The collections list has only the issue-date period; unticking clears it to None.
        filter.period = ticked ? ListFilter::Period::Issued : ListFilter::Period::None;
        filter.from = from;
        filter.to = to;
    });
}

std::optional<ListModel::Row> RapoarteModel::rowOf(const DocumentStore::Key& key) {
    try {
        // The key is turned into an id, then looked up like any id; a missing or unreadable
        // document gives no row.
        const auto stored = DocumentStore(db_).document(key);
        if (stored) return rowOf(stored->ID);
    } catch (const std::runtime_error&) {
        // A document that cannot be read has no row to act on.
    }
    return std::nullopt;
}

std::optional<ListModel::Row> RapoarteModel::rowOf(std::int64_t id) {
    try {
        const std::optional<std::size_t> position = documents_.positionOf(id);
        if (!position) return std::nullopt;
        std::vector<ListModel::Row> row = documents_.rows(*position, 1);
        // The row read at that position is returned only if its id matches, so a row of another
        // document is never handed back.
        if (!row.empty() && row.front().id == id) return std::move(row.front());
    } catch (const std::runtime_error&) {
        // A document that cannot be read has no row to act on.
    }
    return std::nullopt;
}

std::string RapoarteModel::cell(const ListModel& list, const ListModel::Row& row,
                                const std::string& header) const {
    const auto& columns = list.columns();
    // The loop is bounded by both sizes, and the first exact, case-sensitive header match wins.
    // The documents list uses "Tip Document" and the collections list "Tip document".
    for (std::size_t c = 0; c < columns.size() && c < row.cells.size(); ++c) {
        if (columns[c].header == header) return row.cells[c];
    }
    return {};
}

void RapoarteModel::cmdPDF_Click(const ListModel::Row& row, bool forced) {
    // Totals and other non-data rows do nothing.
    if (row.kind != ListModel::Row::Kind::Data) return;
    actions_.cmdPDF_Click(row.id, forced);
}

std::optional<ReportRowActions::Mail> RapoarteModel::cmdEmail_Click(const ListModel::Row& row) {
    if (row.kind != ListModel::Row::Kind::Data) return std::nullopt;
    return actions_.cmdEmail_Click(row.id, cell(documents_, row, "Tip Document"),
                                   cell(documents_, row, "Serie document"));
}

void RapoarteModel::cmdPDF_2_Click(const ListModel::Row& row) {
    if (row.kind != ListModel::Row::Kind::Data) return;
    actions_.cmdPDF_2_Click(row.id, cell(collections_, row, "Tip document"));
}

std::optional<ReportRowActions::Mail> RapoarteModel::cmdEmail_2_Click(const ListModel::Row& row) {
    if (row.kind != ListModel::Row::Kind::Data) return std::nullopt;
    return actions_.cmdEmail_2_Click(row.id, cell(collections_, row, "Tip document"),
                                     cell(collections_, row, "Serie document"),
                                     cell(collections_, row, "Cumparator"));
}

void RapoarteModel::offerEfactura(EfacturaExport& exporter, std::filesystem::path folder) {
    efactura_ = &exporter;
    efacturaFolder_ = std::move(folder);
}

bool RapoarteModel::efacturaOffered(const ListModel::Row& row) const {
    // All four must hold: an exporter given, not the collections tab, a data row, and an invoice
    // type in its "Tip Document" cell.
    return efactura_ != nullptr && tab_ != Tab::Incasari &&
           row.kind == ListModel::Row::Kind::Data &&
           DocumentTypes::isInvoice(cell(documents_, row, "Tip Document"));
}

bool RapoarteModel::cmdEfactura_Click(const ListModel::Row& row) {
    if (!efacturaOffered(row)) return false;
    std::optional<DocumentStore::Key> key;
    try {
        key = DocumentStore(db_).keyOf(row.id);
    } catch (const std::runtime_error&) {
        // A document that cannot be read has nothing to export.
    }
    // A key that cannot be read gives false without calling the exporter.
    return key && efactura_->ExportaCuAlegere(*key, efacturaFolder_);
}

void RapoarteModel::offerSpv(SpvService& service, Prompter& prompter) {
    spv_ = &service;
    spvPrompter_ = &prompter;
}

bool RapoarteModel::spvOffered() const { return spv_ != nullptr && tab_ == Tab::Facturi; }

bool RapoarteModel::spvOffered(const ListModel::Row& row) const {
    return spvOffered() && row.kind == ListModel::Row::Kind::Data &&
           DocumentTypes::isInvoice(cell(documents_, row, "Tip Document"));
}

bool RapoarteModel::cmdSpv_Click(const ListModel::Row& row) {
    if (!spvOffered(row)) return false;
    std::optional<DocumentStore::Key> key;
    try {
        key = DocumentStore(db_).keyOf(row.id);
    } catch (const std::runtime_error&) {
        // A document that cannot be read has nothing to send.
    }
    // The list is read again on failure too, so it shows the database as it stands after the
    // attempt.
    if (!key || !spv_->send(*key)) {
        refreshDocuments();
        return false;
    }
    std::string index;
    try {
        // If no sent record is found, the message goes out with an empty index.
        if (const auto sent = SpvInvoiceStore(db_).find(row.id)) index = sent->IndexIncarcare;
    } catch (const std::runtime_error&) {
        // The index was kept; only this message goes without it.
    }
    spvPrompter_->showMessage(MessageIcon::Information,
                              labelOf(*key) + " a fost trimisa in SPV (index " + index +
                                  "). Programul afla singur raspunsul ANAF, la cateva minute.",
                              SpvService::kTitle);
    refreshDocuments();
    return true;
}

bool RapoarteModel::cmdSpvNetrimise_Click() {
    if (!spvOffered()) return false;
    std::vector<SpvInvoiceStore::Pending> unsent;
    try {
        // Only invoices the list currently keeps under its filters are sent; the set intersects
        // them with the store's unsent ones in the store's order.
        const std::vector<std::int64_t>& kept = documents_.keptIds();
        const std::unordered_set<std::int64_t> listed(kept.begin(), kept.end());
        for (SpvInvoiceStore::Pending& invoice : SpvInvoiceStore(db_).unsent()) {
            if (listed.contains(invoice.ID)) unsent.push_back(std::move(invoice));
        }
    } catch (const std::runtime_error&) {
        spvPrompter_->showMessage(MessageIcon::Error,
                                  "Facturile netrimise nu au putut fi citite din baza de date.",
                                  SpvService::kTitle);
        return false;
    }
    if (unsent.empty()) {
        spvPrompter_->showMessage(MessageIcon::Information,
                                  "Lista nu contine facturi netrimise in SPV.", SpvService::kTitle);
        return false;
    }
    const std::string count = std::to_string(unsent.size());
    // The first and last dates come from the front and back of that order.
    const std::string first = shownDay(unsent.front().DataDocument);
    const std::string last = shownDay(unsent.back().DataDocument);
    // One invoice is named by its label. For several, one shared day reads "la <day>", otherwise
    // "intre <first> si <last>".
    const std::string what =
        unsent.size() == 1
            ? "Se trimite in SPV " + labelOf(unsent.front().key) + ", emisa la " + first
            : "Se trimit in SPV " + count + " facturi netrimise din lista, emise " +
                  (first == last ? "la " + first : "intre " + first + " si " + last);
    if (!spvPrompter_->askYesNo(MessageIcon::Question,
                                what + ".\n\nO factura trimisa nu mai poate fi retrasa. "
                                       "Continuati ?",
                                SpvService::kTitle)) {
        return false;
    }
    std::vector<DocumentStore::Key> keys;
    keys.reserve(unsent.size());
    for (SpvInvoiceStore::Pending& invoice : unsent) keys.push_back(std::move(invoice.key));
    // Every key goes to the service in one batch; the list is reread whatever the result.
    const SpvService::Batch batch = spv_->sendAll(keys);
    refreshDocuments();
    spvPrompter_->showMessage(
        batch.notSent == 0 ? MessageIcon::Information : MessageIcon::Warning,
        "Trimise in SPV: " + std::to_string(batch.sent) + " din " + count + " facturi." +
            (batch.stopped ? " Trimiterea s-a oprit la prima eroare de legatura sau de "
                             "autorizare; celelalte facturi au ramas netrimise."
                           : ""),
        SpvService::kTitle);
    // True when at least one invoice went up, even if the batch stopped early.
    return batch.sent > 0;
}

bool RapoarteModel::cmdAnulare_Click(const ListModel::Row& row) {
    // The short-circuit keeps CancelRestoreModel from being called for non-data rows; the list is
    // refreshed only when it reports a change.
    if (row.kind != ListModel::Row::Kind::Data || !cancelRestore_.cmdAnulare_Click(row.id)) {
        return false;
    }
    refreshDocuments();
    return true;
}

bool RapoarteModel::cmdAnulare_2_Click(const ListModel::Row& row) {
    if (row.kind != ListModel::Row::Kind::Data || !cancelRestore_.cmdAnulare_2_Click(row.id)) {
        return false;
    }
    refreshCollections();
    return true;
}

std::optional<std::string> RapoarteModel::cmdExport_Listview1(const CsvExport::Progress& progress) {
    // The list is exported through a ListModelRows view of the same model; nothing written gives
    // an empty result.
    const auto file = exporter_.cmdExport_Listview1(ListModelRows(documents_), progress);
    if (!file) return std::nullopt;
    return file->string();
}

std::optional<std::string> RapoarteModel::cmdExport_Listview2(const CsvExport::Progress& progress) {
    const auto file = exporter_.cmdExport_Listview2(ListModelRows(collections_), progress);
    if (!file) return std::nullopt;
    return file->string();
}

}  // namespace quorint
