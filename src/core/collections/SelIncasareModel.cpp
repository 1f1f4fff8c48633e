/*
 * Backs the window that collects payment on open invoices. A paged ListModel reads the invoices
 * for the chosen client, currency, period and search, and row() reads one screen of it at a time.
 * The ticks and typed amounts live in ticked_, a map keyed by invoice ID, so they survive sorting
 * and screen reloads; the total and the choice of rate are recomputed from that map after each
 * change. Form_Load or openForClient must run first, to load the value pattern and the periods.
 * cmdIncasare_Click must accept the entries before the two registration steps run, and the
 * rest-lowering step runs before the allocation step; both walk the ticks in list order.
 */
#include "core/collections/SelIncasareModel.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/collections/CollectionStore.h"
#include "core/collections/DateFactura.h"
#include "core/configuration/SetariStore.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/currency/Currencies.h"
#include "core/documents/currency/CurrencyModel.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Statement.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/reports/ListWindows.h"
#include "core/text/AmountInput.h"
#include "core/text/AmountText.h"
#include "core/text/RomanianOrder.h"
#include "core/text/StoredDate.h"

namespace quorint {

namespace {

// Base caption of the invoice-rate option; tick and applyRateRule append the ticked invoice's rate
// in parentheses, for example "(4.97)".
constexpr const char* kInvoiceRate = "utilizeaza cursul de pe factura";

// The list's columns, as ListWindows::invoicesToCollect() creates them.
enum Cell : std::size_t {
    // Cells 0 and 12 hold the tick box and the amount to collect (kTickColumn, kAmountColumn) and
    // are not read here.
    kNrCrt = 2,
    kCumparator = 3,
    kCursValutar = 4,
    kSerieFactura = 5,
    kDataEmiterii = 6,
    kDataScadentei = 7,
    kValoareFaraTva = 8,
    kMoneda = 9,
    kValoareFactura = 10,
    kRestDePlata = 11,
    kSerieDocument = 13,
    kNumarDocument = 14,
    kDataDocument = 15,
};

// Builds a row from the listed cells by position; cells.at throws std::out_of_range when a row has
// fewer than 16 cells. The rate and the rest are parsed from their displayed text; the tick and
// the amount stay at their defaults for row() to fill.
InvoiceListRow invoiceOf(const ListModel::Row& listed) {
    const auto cell = [&listed](Cell at) { return listed.cells.at(at); };
    InvoiceListRow invoice{.IDFactura = listed.id,
                           .nrCrt = cell(kNrCrt),
                           .Cumparator = cell(kCumparator),
                           .CursValutar = cell(kCursValutar),
                           .serieFactura = cell(kSerieFactura),
                           .dataEmiterii = cell(kDataEmiterii),
                           .dataScadentei = cell(kDataScadentei),
                           .valoareFaraTva = cell(kValoareFaraTva),
                           .Moneda = cell(kMoneda),
                           .valoareFactura = cell(kValoareFactura),
                           .restDePlata = cell(kRestDePlata),
                           .SerieDocument = cell(kSerieDocument),
                           .NumarDocument = cell(kNumarDocument),
                           .DataDocument = cell(kDataDocument)};
    invoice.rate = AmountText::read(invoice.CursValutar);
    invoice.rest = AmountText::read(invoice.restDePlata);
    return invoice;
}

// RestDePlata breaks out of the switch to the shared return, so it maps to kRestDePlata like any
// value outside the enum.
std::size_t columnOf(SelIncasareModel::Column column) {
    switch (column) {
        case SelIncasareModel::Column::Cumparator:
            return kCumparator;
        case SelIncasareModel::Column::SerieFactura:
            return kSerieFactura;
        case SelIncasareModel::Column::DataEmiterii:
            return kDataEmiterii;
        case SelIncasareModel::Column::ValoareFactura:
            return kValoareFactura;
        case SelIncasareModel::Column::RestDePlata:
            break;
    }
    return kRestDePlata;
}

}  // namespace

SelIncasareModel::SelIncasareModel(Database& db, Prompter& prompter, const Clock& clock,
                                   std::filesystem::path companySettings, RateFetch fetch)
    : db_(db),
      prompter_(prompter),
      clock_(clock),
      companySettings_(std::move(companySettings)),
      fetch_(std::move(fetch)),
      list_(db, ListWindows::invoicesToCollect()) {
    // Index 0 always means "no client", even before Populeaza_cboClientNume has run.
    clients_.push_back(kNoClient);
}

// Settings come first so the periods and the pattern exist before anything is listed. The client
// list resets clientIndex_ to 0, so the currency click that follows lists every client's invoices.
void SelIncasareModel::Form_Load() {
    loadSettings();
    Populeaza_cboClientNume();
    cboSelectieValuta_Click(CurrencyModel::lastCaption(companySettings_));
}

// The choice holds kNoClient plus, only when the store knows the name, that name at index 1. The
// currency click then lists with this client and search_ and drops any ticks.
bool SelIncasareModel::openForClient(const std::string& client, const std::string& search) {
    loadSettings();
    search_ = search;
    clients_.assign(1, kNoClient);
    clientIndex_ = 0;
    bool known = false;
    try {
        known = !client.empty() && DocumentStore(db_).hasClient(client);
    } catch (const std::runtime_error&) {
        // An unreadable file knows no client.
    }
    if (known) {
        clients_.push_back(client);
        clientIndex_ = 1;
    }
    cboSelectieValuta_Click(CurrencyModel::lastCaption(companySettings_));
    return known;
}

// The pattern falls back to "0.00" when settings are unreadable or empty. Both periods span the
// current month; in February of a leap year they run from the 1st to the 29th, because
// year_month_day_last finds the month's last day.
void SelIncasareModel::loadSettings() {
    try {
        valuePattern_ = SetariStore(db_).load().FormatareZecimale_Valori;
    } catch (const std::runtime_error&) {
        valuePattern_.clear();
    }
    if (valuePattern_.empty()) valuePattern_ = "0.00";
    const auto today = LocalDate::today(clock_);
    const std::chrono::year_month_day first{today.year(), today.month(), std::chrono::day{1}};
    const std::chrono::year_month_day last{
        std::chrono::year_month_day_last{today.year(), std::chrono::month_day_last{today.month()}}};
    issuedFrom_ = dueFrom_ = first;
    issuedTo_ = dueTo_ = last;
}

// stable_sort keeps names that RomanianOrder::less treats as equal in the order the store returned
// them. On a read failure only kNoClient remains.
void SelIncasareModel::Populeaza_cboClientNume() {
    clients_.assign(1, kNoClient);
    clientIndex_ = 0;
    try {
        auto names = DocumentStore(db_).clientNames();
        std::stable_sort(names.begin(), names.end(), RomanianOrder::less);
        clients_.insert(clients_.end(), names.begin(), names.end());
    } catch (const std::runtime_error&) {
        // An unreadable file lists no client; the refresh says nothing either.
    }
}

void SelIncasareModel::cboClientNume_Click(int index) {
    // A negative, zero or out-of-range index falls back to no client.
    clientIndex_ = index > 0 && index < static_cast<int>(clients_.size()) ? index : 0;
    cboClientNume_Click();
}

void SelIncasareModel::cboClientNume_Click() {
    // Ticks are cleared before the total and the rate rule run, so both see none: the total
    // formats zero, and the invoice-rate option is enabled again.
    ticked_.clear();
    PopuleazaListView1();
    Totaluri_listview();
    applyRateRule();
}

// Ticks are reconciled after the list is read, because keepListedTicks needs the new positions.
// The rate rule runs last, since it depends on how many ticks remain.
void SelIncasareModel::filterChanged() {
    PopuleazaListView1();
    keepListedTicks();
    Totaluri_listview();
    applyRateRule();
}

void SelIncasareModel::PopuleazaListView1() {
    // Positions change with the new list, so the cached screen, the selection and the editor would
    // point at the wrong rows.
    selected_.reset();
    editor_.clear();
    screen_.clear();
    const std::optional<std::string> client =
        clientIndex_ > 0
            ? std::optional<std::string>(clients_[static_cast<std::size_t>(clientIndex_)])
            : std::nullopt;
    ListFilter filter{.currency = Moneda(), .search = search_, .client = client};
    if (issuedOn_ || dueOn_) {
        // If both flags were on, the issued period would win; the setters never leave both on.
        filter.period = issuedOn_ ? ListFilter::Period::Issued : ListFilter::Period::Due;
        filter.from = LocalDate::iso(issuedOn_ ? issuedFrom_ : dueFrom_);
        filter.to = LocalDate::iso(issuedOn_ ? issuedTo_ : dueTo_);
    }
    list_.setFilter(std::move(filter));
    list_.refresh();
    // Without a client the ID is 0; with one it is looked up after the refresh, in the new
    // currency.
    clientId_ = client ? clientIdOf(*client) : 0;
}

// Builds a second ListModel over every document in the currency selected by client index, wraps
// its SQL in a subquery and takes the ClientID of the row with the smallest ID. A runtime_error
// while preparing or stepping gives 0.
std::int64_t SelIncasareModel::clientIdOf(const std::string& client) {
    // Every document of the client in the currency, whatever its type, state or rest.
    ListQuery documents;
    documents.clientByIndex = true;
    const ListModel all(db_, documents, {.currency = Moneda(), .client = client});
    try {
        std::vector<std::string> binds;
        auto oldest = db_.prepare("SELECT ClientID FROM (" + all.selection(binds) +
                                  ") AS lista ORDER BY ID LIMIT 1");
        // Statement parameters are numbered from 1, in the order selection() pushed them into
        // binds.
        for (std::size_t i = 0; i < binds.size(); ++i) {
            oldest.bind(static_cast<int>(i + 1), binds[i]);
        }
        return oldest.step() ? oldest.integer(0) : 0;
    } catch (const std::runtime_error&) {
        return 0;
    }
}

// The cache is searched by ID, not by offset, and reloaded only on a miss. When the ID is not in
// the fresh screen either (deleted since the list was read), a bare row with the ID and a 1-based
// number is returned.
InvoiceListRow SelIncasareModel::row(std::size_t position) {
    const std::vector<std::int64_t>& ids = list_.keptIds();
    if (position >= ids.size()) throw std::out_of_range("no such invoice row");
    const std::int64_t id = ids[position];
    const auto inScreen = [&] {
        return std::find_if(screen_.begin(), screen_.end(),
                            [id](const ListModel::Row& listed) { return listed.id == id; });
    };
    auto found = inScreen();
    if (found == screen_.end()) {
        // Screens are aligned to multiples of kScreen: position 85 loads rows 80 to 119.
        screenFirst_ = position - position % kScreen;
        screen_ = list_.rows(screenFirst_, kScreen);
        found = inScreen();
    }
    InvoiceListRow invoice =
        found != screen_.end()
            ? invoiceOf(*found)
            : InvoiceListRow{.IDFactura = id, .nrCrt = std::to_string(position + 1)};
    // Only the tick, the typed text and the amount come from ticked_; every other cell is as
    // listed now.
    if (const auto ticked = ticked_.find(id); ticked != ticked_.end()) {
        invoice.ticked = true;
        invoice.valoareDeIncasat = ticked->second.valoareDeIncasat;
        invoice.toCollect = ticked->second.toCollect;
    }
    return invoice;
}

std::string SelIncasareModel::valoareDeIncasat(std::int64_t id) const {
    const auto ticked = ticked_.find(id);
    return ticked != ticked_.end() ? ticked->second.valoareDeIncasat : std::string();
}

// erase returns the next iterator, which keeps the loop valid. row() copies the kept amount back
// onto the fresh row, so the user's amount survives while the rest and the other cells are
// refreshed.
void SelIncasareModel::keepListedTicks() {
    for (auto ticked = ticked_.begin(); ticked != ticked_.end();) {
        const std::optional<std::size_t> position = list_.positionOf(ticked->first);
        if (!position) {
            ticked = ticked_.erase(ticked);
            continue;
        }
        // Its cells as listed now: the rest may have changed since the tick.
        InvoiceListRow listed = row(*position);
        ticked->second = std::move(listed);
        ++ticked;
    }
}

// Ticks whose invoice is no longer listed get position keptIds().size(), so they sort last.
// stable_sort keeps ID order among equal positions. The pointers point into ticked_ and are valid
// only until ticked_ changes.
std::vector<const InvoiceListRow*> SelIncasareModel::tickedInListOrder() const {
    std::vector<std::pair<std::size_t, const InvoiceListRow*>> placed;
    for (const auto& [id, invoice] : ticked_) {
        placed.emplace_back(list_.positionOf(id).value_or(list_.keptIds().size()), &invoice);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const InvoiceListRow*> ordered;
    ordered.reserve(placed.size());
    for (const auto& entry : placed) ordered.push_back(entry.second);
    return ordered;
}

// The amounts are summed exactly. total_ is the text for display, and totalValue_ is the same sum
// rounded to the pattern, which cmdIncasare_Click tests.
void SelIncasareModel::Totaluri_listview() {
    Amount sum;
    for (const auto& entry : ticked_) sum += entry.second.toCollect;
    const std::string pattern = valuePattern_.empty() ? "0.00" : valuePattern_;
    total_ = AmountText::format(sum, pattern);
    totalValue_ = AmountText::rounded(sum, pattern);
}

std::string SelIncasareModel::Moneda() const { return Currencies::code(currency_); }

// An unknown caption throws before any state changes. For RON the rate is cleared; with no fetch
// function, or a fetch that returns nullopt, the rate text stays as it was.
void SelIncasareModel::cboSelectieValuta_Click(const std::string& caption) {
    if (!Currencies::isCaption(caption)) {
        throw std::invalid_argument("not a currency of the list: " + caption);
    }
    currency_ = caption;
    cboClientNume_Click();
    if (!rateVisible()) {
        rate_.clear();
        return;
    }
    if (!fetch_) return;
    if (auto fetched = fetch_(Moneda())) rate_ = std::move(*fetched);
}

// Re-applies the current currency, which also reads the list again and drops every tick.
void SelIncasareModel::PreluareCurs() { cboSelectieValuta_Click(currency_); }

std::string SelIncasareModel::optionCursBNRCaption() const {
    return "utilizeaza cursul (" + Moneda() + "):";
}

std::string SelIncasareModel::lblTotalValoareIncasare() const {
    return "Total valoare de incasat (" + Moneda() + "):";
}

// Turning this period on switches the due period off; turning it off leaves the due flag alone.
// The dates are stored even when the period is off.
void SelIncasareModel::setIssuedPeriod(bool on, std::chrono::year_month_day from,
                                       std::chrono::year_month_day to) {
    issuedOn_ = on;
    if (on) dueOn_ = false;
    issuedFrom_ = from;
    issuedTo_ = to;
    filterChanged();
}

void SelIncasareModel::setDuePeriod(bool on, std::chrono::year_month_day from,
                                    std::chrono::year_month_day to) {
    dueOn_ = on;
    if (on) issuedOn_ = false;
    dueFrom_ = from;
    dueTo_ = to;
    filterChanged();
}

void SelIncasareModel::txtCautare_Change(const std::string& text) {
    search_ = text;
    filterChanged();
}

// Without a client, every click first clears all ticks and forces a tick, so only the clicked
// invoice stays ticked and an untick request ticks it again.
void SelIncasareModel::tick(std::size_t position, bool ticked) {
    InvoiceListRow current = row(position);
    if (clientIndex_ == 0) {
        ticked_.clear();
        editor_.clear();
        ticked = true;
    }
    const std::int64_t id = current.IDFactura;
    selected_ = id;
    if (ticked) {
        current.ticked = true;
        // try_emplace keeps an existing entry, so re-ticking keeps a typed amount. A new entry, or
        // one with a zero amount, takes the listed rest: a rest of "120.50" becomes both the text
        // and the amount.
        InvoiceListRow& kept = ticked_.try_emplace(id, std::move(current)).first->second;
        if (!kept.toCollect.isPositive()) {
            kept.valoareDeIncasat = kept.restDePlata;
            kept.toCollect = kept.rest;
        }
        editor_ = kept.valoareDeIncasat;
        // For RON, applyRateRule returns early, so this caption stands. For foreign currencies
        // applyRateRule rewrites it from the ticks.
        invoiceRateCaption_ = std::string(kInvoiceRate) + " (" + kept.CursValutar + ")";
        invoiceRate_ = kept.rate;
    } else {
        ticked_.erase(id);
        editor_.clear();
    }
    Totaluri_listview();
    applyRateRule();
}

void SelIncasareModel::selectRow(std::size_t position) {
    const std::vector<std::int64_t>& ids = list_.keptIds();
    if (position >= ids.size()) throw std::out_of_range("no such invoice row");
    selected_ = ids[position];
    // The editor shows the kept amount text, or nothing when the row is unticked.
    editor_ = valoareDeIncasat(*selected_);
}

std::optional<std::size_t> SelIncasareModel::selectedRow() const {
    return selected_ ? list_.positionOf(*selected_) : std::nullopt;
}

bool SelIncasareModel::editorVisible() const { return selected_ && isTicked(*selected_); }

// Dereferences selected_ without checking it; the callers shown check for a selection first.
InvoiceListRow SelIncasareModel::selected() {
    if (const auto ticked = ticked_.find(*selected_); ticked != ticked_.end()) {
        return ticked->second;
    }
    const std::optional<std::size_t> position = list_.positionOf(*selected_);
    return position ? row(*position) : InvoiceListRow{.IDFactura = *selected_};
}

// The text is stored into the ticked entry before it is checked. With a rest of 100, typing "150"
// shows kTooMuch and resets the text to "0" and the amount to zero. A zero amount passes here and
// is refused only by cmdIncasare_Click.
void SelIncasareModel::txtValDeIncasat_Change(const std::string& text) {
    editor_ = text;
    if (!selected_) return;
    const Amount typed = AmountText::read(editor_);
    const auto ticked = ticked_.find(*selected_);
    if (ticked != ticked_.end()) {
        ticked->second.valoareDeIncasat = editor_;
        ticked->second.toCollect = typed;
    }
    if (selected().rest < typed || typed.isNegative()) {
        prompter_.showMessage(MessageIcon::Information,
                              typed.isNegative() ? kNotPositive : kTooMuch, "Quorint");
        editor_ = "0";
        if (ticked != ticked_.end()) {
            ticked->second.valoareDeIncasat = editor_;
            ticked->second.toCollect = Amount();
        }
    }
    Totaluri_listview();
}

// The cached screen is dropped because positions move; ticks keyed by ID stay.
void SelIncasareModel::sortBy(Column column, bool ascending) {
    sortColumn_ = columnOf(column);
    ascending_ = ascending;
    list_.sortBy(*sortColumn_,
                 ascending ? ListSort::Direction::Ascending : ListSort::Direction::Descending);
    screen_.clear();
    selected_.reset();
    editor_.clear();
}

bool SelIncasareModel::Sorteaza_Coloana(std::size_t column) {
    for (const Column sorted : {Column::Cumparator, Column::SerieFactura, Column::DataEmiterii,
                                Column::ValoareFactura, Column::RestDePlata}) {
        if (columnOf(sorted) == column) {
            // A second click on the same column flips the direction; a click on a different column
            // starts ascending. Clicking cell 11 twice sorts ascending, then descending.
            sortBy(sorted, sortColumn_ == column ? !ascending_ : true);
            return true;
        }
    }
    return false;
}

void SelIncasareModel::setOptionCursFactura(bool on) {
    // The option can only be on while it is enabled.
    useInvoiceRate_ = on && invoiceRateEnabled_;
}

// With two or more ticks, the invoice-rate option is disabled and switched off. With none, the
// caption is plain and invoiceRate_ keeps its last value. With one, the caption and the rate come
// from that invoice.
void SelIncasareModel::applyRateRule() {
    if (!rateVisible()) return;
    if (ticked_.size() >= 2) {
        invoiceRateEnabled_ = false;
        invoiceRateCaption_ = "nu se poate utiliza cursul de pe factura !";
        useInvoiceRate_ = false;
        return;
    }
    invoiceRateEnabled_ = true;
    invoiceRateCaption_ = kInvoiceRate;
    if (ticked_.size() == 1) {
        const InvoiceListRow& only = ticked_.begin()->second;
        invoiceRateCaption_ += " (" + only.CursValutar + ")";
        invoiceRate_ = only.rate;
    }
}

std::optional<Amount> SelIncasareModel::rateInForce() const {
    if (!rateVisible()) return std::nullopt;
    // In a foreign currency, the typed rate is parsed from the rate box unless the invoice's rate
    // is chosen.
    return useInvoiceRate_ ? invoiceRate_ : AmountText::read(rate_);
}

// The checks run in this order and stop at the first failure: a positive total, a rate present and
// greater than zero unless the invoice rate is used, a non-empty list, then each share. Only after
// every check passes are the total text and the client name handed over.
bool SelIncasareModel::cmdIncasare_Click() {
    if (!totalValue_.isPositive()) {
        prompter_.showMessage(MessageIcon::Information,
                              "Nu ati introdus nici o valoare de incasat  !", "Incasare");
        return false;
    }
    if (rateVisible() && !useInvoiceRate_ && rate_.empty()) {
        prompter_.showMessage(MessageIcon::Information, "Introduceti cursul valutar  !",
                              "Curs valutar");
        return false;
    }
    // The rate turns the amount into lei for the books.
    if (rateVisible() && !useInvoiceRate_ && !AmountInput::positive(rate_)) {
        prompter_.showMessage(MessageIcon::Information,
                              "Cursul valutar \"" + rate_ +
                                  "\" nu este valid: introduceti un numar mai mare decat 0, cu "
                                  "\".\" pentru zecimale",
                              "Curs valutar");
        return false;
    }
    // An empty list refuses without a message.
    if (rowCount() == 0) return false;
    // Each share is kept as typed in its allocation row while the receipt holds the total
    // written with the value pattern: a share with more decimals than the pattern would make
    // the two disagree, and a share of nothing or less would raise the invoice's debt.
    for (const InvoiceListRow* ticked : tickedInListOrder()) {
        const InvoiceListRow& row = *ticked;
        const Amount& share = row.toCollect;
        if (!share.isPositive()) {
            prompter_.showMessage(MessageIcon::Information,
                                  "Valoarea de incasat pentru factura " + row.serieFactura +
                                      " trebuie sa fie mai mare decat zero !",
                                  "Incasare");
            return false;
        }
        // With pattern "0.00", a share of 10.125 rounds to a different value and is refused, so
        // the allocation rows add up to the receipt's total.
        if (AmountText::rounded(share, valuePattern_) != share) {
            prompter_.showMessage(MessageIcon::Information,
                                  "Valoarea de incasat pentru factura " + row.serieFactura + " (" +
                                      row.valoareDeIncasat +
                                      ") are mai multe zecimale decat formatul valorilor (" +
                                      valuePattern_ + ") !",
                                  "Incasare");
            return false;
        }
    }
    txtValoareIncasata_ = AmountText::format(totalValue_, valuePattern_);
    if (clientIndex_ > 0) {
        strNumeClient_ = clients_[static_cast<std::size_t>(clientIndex_)];
    } else {
        // Without a chosen client, the buyer of the selected row is used; with no selection the
        // name stays empty.
        strNumeClient_ = selected_ ? selected().Cumparator : std::string();
    }
    return true;
}

// Each ticked invoice's stored rest is read, checked and lowered by the amount collected, written
// as plain text. A missing invoice or a rest now smaller than the amount throws, possibly after
// earlier rows were written; undoing them is left to the caller's transaction. The paid entries
// then build the Date_Factura text.
std::string SelIncasareModel::Verifica_Check_Bifate_si_Actualizeaza_rest_plata() {
    DocumentStore documents(db_);
    std::vector<DateFactura::PaidInvoice> paid;
    for (const InvoiceListRow* ticked : tickedInListOrder()) {
        const InvoiceListRow& row = *ticked;
        const Amount& collected = row.toCollect;
        // The rest read under the caller's write lock, not the one the list showed: another
        // installation may have collected on the invoice meanwhile.
        const auto stored = documents.restDePlataOf(row.IDFactura);
        if (!stored) throw std::runtime_error("the invoice " + row.serieFactura + " is gone");
        const Amount& rest = *stored;
        if (collected > rest) {
            throw std::runtime_error("restul de plata al facturii " + row.serieFactura +
                                     " este acum " + AmountText::format(rest, valuePattern_) +
                                     ", mai mic decat valoarea incasata " + row.valoareDeIncasat +
                                     " (o alta incasare a fost inregistrata intre timp)");
        }
        documents.setRestDePlata(row.IDFactura, AmountText::plain(rest - collected));
        // The rest recorded here is the listed one, which can differ from the stored rest checked
        // above. An unparsable document date becomes a default year_month_day.
        paid.push_back({row.SerieDocument, row.NumarDocument,
                        StoredDate::parse(row.DataDocument).value_or(std::chrono::year_month_day{}),
                        row.rest, collected});
    }
    return DateFactura::forInvoices(paid);
}

// Writes one allocation row per ticked invoice in list order, under the caller's collectionId,
// with the amount text as typed and the last field false.
void SelIncasareModel::Verifica_Check_Bifate_si_Salvare_Incasare_in_tblIncasaridefalcate(
    std::int64_t collectionId) {
    CollectionStore store(db_);
    for (const InvoiceListRow* row : tickedInListOrder()) {
        store.addAllocation({row->IDFactura, collectionId, row->valoareDeIncasat, false});
    }
}

// Follows tickedInListOrder, so the IDs come in the same order as the registration steps.
std::vector<std::int64_t> SelIncasareModel::tickedIds() const {
    std::vector<std::int64_t> ids;
    for (const InvoiceListRow* row : tickedInListOrder()) ids.push_back(row->IDFactura);
    return ids;
}

}  // namespace quorint
