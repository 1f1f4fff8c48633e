#include "core/collections/SelIncasareModel.h"

#include <algorithm>
#include <stdexcept>

#include "core/collections/CollectionStore.h"
#include "core/collections/DateFactura.h"
#include "core/configuration/SetariStore.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/currency/Currencies.h"
#include "core/foundation/settings/Setting.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/text/AmountInput.h"
#include "core/text/AmountText.h"
#include "core/text/RomanianOrder.h"
#include "core/text/SearchFold.h"
#include "core/text/StoredDate.h"

namespace quorint {

namespace {

constexpr const char* kInvoiceRate = "utilizeaza cursul de pe factura";

bool within(const std::string& stored, std::chrono::year_month_day from,
            std::chrono::year_month_day to) {
    const auto date = StoredDate::parse(stored);
    return date && *date >= from && *date <= to;
}

std::string shownDate(const std::string& stored) {
    const auto date = StoredDate::parse(stored);
    return date ? LocalDate::text(*date) : stored;
}

}  // namespace

SelIncasareModel::SelIncasareModel(Database& db, Prompter& prompter, const Clock& clock,
                                   std::filesystem::path companySettings, RateFetch fetch)
    : db_(db),
      prompter_(prompter),
      clock_(clock),
      companySettings_(std::move(companySettings)),
      fetch_(std::move(fetch)) {
    clients_.push_back(kNoClient);
}

void SelIncasareModel::Form_Load() {
    loadSettings();
    Populeaza_cboClientNume();
    const std::string kept = Setting::read(companySettings_, "Main", "FacturaIn");
    cboSelectieValuta_Click(Currencies::isCaption(kept) ? kept : Currencies::kLei);
}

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
    const std::string kept = Setting::read(companySettings_, "Main", "FacturaIn");
    cboSelectieValuta_Click(Currencies::isCaption(kept) ? kept : Currencies::kLei);
    return known;
}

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
    clientIndex_ = index > 0 && index < static_cast<int>(clients_.size()) ? index : 0;
    cboClientNume_Click();
}

void SelIncasareModel::cboClientNume_Click() {
    PopuleazaListView1();
    Pune_nrcrt_in_listview1();
    Totaluri_listview();
    applyRateRule();
}

void SelIncasareModel::PopuleazaListView1() {
    rows_.clear();
    selected_.reset();
    editor_.clear();
    strIDClient_ = 0;
    const std::string code = Moneda();
    const std::optional<std::string> client =
        clientIndex_ > 0
            ? std::optional<std::string>(clients_[static_cast<std::size_t>(clientIndex_)])
            : std::nullopt;
    try {
        DocumentStore(db_).forEachDocumentOf(client, [&](const DocumentStore::CollectableRow& doc) {
            if (doc.Moneda != code) return;
            if (client) strIDClient_ = doc.ClientID;
            if (doc.TipDocument != "Factura" || doc.Anulat) return;
            if (issuedOn_ && !within(doc.DataDocument, issuedFrom_, issuedTo_)) return;
            if (!issuedOn_ && dueOn_ && !within(doc.ScadentaDocument, dueFrom_, dueTo_)) return;
            const std::string serie = doc.SerieDocument + doc.NumarDocument;
            if (!SearchFold::contains(serie, search_)) return;
            if (!AmountText::read(doc.RestDePlata).isPositive()) return;
            InvoiceListRow row;
            row.IDFactura = doc.ID;
            row.Cumparator = doc.ClientNume;
            row.CursValutar = doc.CursValutar;
            row.serieFactura = serie;
            row.dataEmiterii = shownDate(doc.DataDocument);
            row.dataScadentei = shownDate(doc.ScadentaDocument);
            row.valoareFaraTva = doc.ProdusTotalValoare;
            row.Moneda = doc.Moneda;
            row.valoareFactura =
                doc.Moneda == "RON" ? doc.ProdusTotalGENERAL : doc.TotalValoareValuta_Ron;
            row.restDePlata = doc.RestDePlata;
            row.SerieDocument = doc.SerieDocument;
            row.NumarDocument = doc.NumarDocument;
            row.DataDocument = doc.DataDocument;
            row.ScadentaDocument = doc.ScadentaDocument;
            rows_.push_back(std::move(row));
        });
    } catch (const std::runtime_error&) {
        // What was read stays listed.
    }
}

std::string SelIncasareModel::formatted(const std::string& text) const {
    return AmountText::format(AmountText::read(text), valuePattern_);
}

void SelIncasareModel::Pune_nrcrt_in_listview1() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        InvoiceListRow& row = rows_[i];
        row.nrCrt = std::to_string(i + 1);
        if (!row.valoareFactura.empty()) row.valoareFactura = formatted(row.valoareFactura);
        row.restDePlata = formatted(row.restDePlata);
        row.valoareDeIncasat = formatted(row.valoareDeIncasat);
    }
}

void SelIncasareModel::Totaluri_listview() {
    Amount sum;
    for (const InvoiceListRow& row : rows_) sum += AmountText::read(row.valoareDeIncasat);
    total_ = AmountText::format(sum, valuePattern_.empty() ? "0.00" : valuePattern_);
}

std::string SelIncasareModel::Moneda() const { return Currencies::code(currency_); }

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

void SelIncasareModel::PreluareCurs() { cboSelectieValuta_Click(currency_); }

std::string SelIncasareModel::optionCursBNRCaption() const {
    return "utilizeaza cursul (" + Moneda() + "):";
}

std::string SelIncasareModel::lblTotalValoareIncasare() const {
    return "Total valoare de incasat (" + Moneda() + "):";
}

void SelIncasareModel::setIssuedPeriod(bool on, std::chrono::year_month_day from,
                                       std::chrono::year_month_day to) {
    issuedOn_ = on;
    if (on) dueOn_ = false;
    issuedFrom_ = from;
    issuedTo_ = to;
    cboClientNume_Click();
}

void SelIncasareModel::setDuePeriod(bool on, std::chrono::year_month_day from,
                                    std::chrono::year_month_day to) {
    dueOn_ = on;
    if (on) issuedOn_ = false;
    dueFrom_ = from;
    dueTo_ = to;
    cboClientNume_Click();
}

void SelIncasareModel::txtCautare_Change(const std::string& text) {
    search_ = text;
    cboClientNume_Click();
}

std::size_t SelIncasareModel::tickedCount() const {
    return static_cast<std::size_t>(
        std::count_if(rows_.begin(), rows_.end(), [](const auto& row) { return row.ticked; }));
}

void SelIncasareModel::tick(std::size_t row, bool ticked) {
    if (row >= rows_.size()) throw std::out_of_range("no such invoice row");
    if (clientIndex_ == 0) {
        for (InvoiceListRow& other : rows_) {
            other.ticked = false;
            other.valoareDeIncasat.clear();
        }
        editor_.clear();
        ticked = true;
    }
    InvoiceListRow& current = rows_[row];
    current.ticked = ticked;
    selected_ = row;
    if (ticked) {
        if (!AmountText::read(current.valoareDeIncasat).isPositive()) {
            current.valoareDeIncasat = current.restDePlata;
        }
        editor_ = current.valoareDeIncasat;
        invoiceRateCaption_ = std::string(kInvoiceRate) + " (" + current.CursValutar + ")";
        strCursValutarUtilizat_ = current.CursValutar;
    } else {
        current.valoareDeIncasat.clear();
        editor_.clear();
    }
    Totaluri_listview();
    applyRateRule();
}

void SelIncasareModel::selectRow(std::size_t row) {
    if (row >= rows_.size()) throw std::out_of_range("no such invoice row");
    selected_ = row;
    editor_ = rows_[row].ticked ? rows_[row].valoareDeIncasat : std::string();
}

bool SelIncasareModel::editorVisible() const { return selected_ && rows_[*selected_].ticked; }

void SelIncasareModel::txtValDeIncasat_Change(const std::string& text) {
    editor_ = text;
    if (!selected_) return;
    InvoiceListRow& row = rows_[*selected_];
    if (row.ticked) row.valoareDeIncasat = editor_;
    const Amount typed = AmountText::read(editor_);
    if (AmountText::read(row.restDePlata) < typed || typed.isNegative()) {
        prompter_.showMessage(MessageIcon::Information,
                              typed.isNegative() ? kNotPositive : kTooMuch, "Quorint");
        editor_ = "0";
        if (row.ticked) row.valoareDeIncasat = editor_;
    }
    Totaluri_listview();
}

void SelIncasareModel::sortBy(Column column, bool ascending) {
    const auto less = [column](const InvoiceListRow& a, const InvoiceListRow& b) {
        switch (column) {
            case Column::Cumparator:
                return RomanianOrder::less(a.Cumparator, b.Cumparator);
            case Column::SerieFactura:
                return RomanianOrder::less(a.serieFactura, b.serieFactura);
            case Column::DataEmiterii:
                return StoredDate::parse(a.DataDocument) < StoredDate::parse(b.DataDocument);
            case Column::ValoareFactura:
                return AmountText::read(a.valoareFactura) < AmountText::read(b.valoareFactura);
            case Column::RestDePlata:
                return AmountText::read(a.restDePlata) < AmountText::read(b.restDePlata);
        }
        return false;
    };
    std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& a, const auto& b) {
        return ascending ? less(a, b) : less(b, a);
    });
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].nrCrt = std::to_string(i + 1);
    selected_.reset();
    editor_.clear();
}

void SelIncasareModel::setOptionCursFactura(bool on) {
    useInvoiceRate_ = on && invoiceRateEnabled_;
}

void SelIncasareModel::applyRateRule() {
    if (!rateVisible()) return;
    const std::size_t ticked = tickedCount();
    if (ticked >= 2) {
        invoiceRateEnabled_ = false;
        invoiceRateCaption_ = "nu se poate utiliza cursul de pe factura !";
        useInvoiceRate_ = false;
        return;
    }
    invoiceRateEnabled_ = true;
    invoiceRateCaption_ = kInvoiceRate;
    if (ticked == 1) {
        const auto row =
            std::find_if(rows_.begin(), rows_.end(), [](const auto& r) { return r.ticked; });
        invoiceRateCaption_ += " (" + row->CursValutar + ")";
        strCursValutarUtilizat_ = row->CursValutar;
    }
}

std::optional<Amount> SelIncasareModel::rateInForce() const {
    if (!rateVisible()) return std::nullopt;
    return AmountText::read(useInvoiceRate_ ? strCursValutarUtilizat_ : rate_);
}

bool SelIncasareModel::cmdIncasare_Click() {
    if (!AmountText::read(total_).isPositive()) {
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
    if (rows_.empty()) return false;
    // Each share is kept as typed in its allocation row while the receipt holds the total
    // written with the value pattern: a share with more decimals than the pattern would make
    // the two disagree, and a share of nothing or less would raise the invoice's debt.
    for (const InvoiceListRow& row : rows_) {
        if (!row.ticked) continue;
        const Amount share = AmountText::read(row.valoareDeIncasat);
        if (!share.isPositive()) {
            prompter_.showMessage(MessageIcon::Information,
                                  "Valoarea de incasat pentru factura " + row.serieFactura +
                                      " trebuie sa fie mai mare decat zero !",
                                  "Incasare");
            return false;
        }
        if (AmountText::read(AmountText::format(share, valuePattern_)) != share) {
            prompter_.showMessage(MessageIcon::Information,
                                  "Valoarea de incasat pentru factura " + row.serieFactura + " (" +
                                      row.valoareDeIncasat +
                                      ") are mai multe zecimale decat formatul valorilor (" +
                                      valuePattern_ + ") !",
                                  "Incasare");
            return false;
        }
    }
    txtValoareIncasata_ = AmountText::format(AmountText::read(total_), valuePattern_);
    if (clientIndex_ > 0) {
        strNumeClient_ = clients_[static_cast<std::size_t>(clientIndex_)];
    } else {
        strNumeClient_ = selected_ ? rows_[*selected_].Cumparator : std::string();
    }
    return true;
}

std::string SelIncasareModel::Verifica_Check_Bifate_si_Actualizeaza_rest_plata() {
    DocumentStore documents(db_);
    std::vector<DateFactura::PaidInvoice> paid;
    for (const InvoiceListRow& row : rows_) {
        if (!row.ticked) continue;
        const Amount collected = AmountText::read(row.valoareDeIncasat);
        // The rest read under the caller's write lock, not the one the list showed: another
        // installation may have collected on the invoice meanwhile.
        const auto stored = documents.restDePlataOf(row.IDFactura);
        if (!stored) throw std::runtime_error("the invoice " + row.serieFactura + " is gone");
        const Amount rest = AmountText::read(*stored);
        if (collected > rest) {
            throw std::runtime_error("restul de plata al facturii " + row.serieFactura +
                                     " este acum " + AmountText::format(rest, valuePattern_) +
                                     ", mai mic decat valoarea incasata " + row.valoareDeIncasat +
                                     " (o alta incasare a fost inregistrata intre timp)");
        }
        documents.setRestDePlata(row.IDFactura, AmountText::plain(rest - collected));
        paid.push_back({row.SerieDocument, row.NumarDocument,
                        StoredDate::parse(row.DataDocument).value_or(std::chrono::year_month_day{}),
                        AmountText::read(row.restDePlata), collected});
    }
    return DateFactura::forInvoices(paid);
}

void SelIncasareModel::Verifica_Check_Bifate_si_Salvare_Incasare_in_tblIncasaridefalcate(
    std::int64_t collectionId) {
    CollectionStore store(db_);
    for (const InvoiceListRow& row : rows_) {
        if (row.ticked)
            store.addAllocation({row.IDFactura, collectionId, row.valoareDeIncasat, false});
    }
}

std::vector<std::int64_t> SelIncasareModel::tickedIds() const {
    std::vector<std::int64_t> ids;
    for (const InvoiceListRow& row : rows_) {
        if (row.ticked) ids.push_back(row.IDFactura);
    }
    return ids;
}

}  // namespace quorint
