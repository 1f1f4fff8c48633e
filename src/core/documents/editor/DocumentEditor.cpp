/*
 * Holds the sections of one document (series, parties, lines, registration, VAT on collection) and
 * calls them in the order a document's life needs. open picks the series by entry point, then
 * resets the parties, the delivery-note and reversal references, the lines, the optional currency
 * and the collection data. cmdInregistrare_Click hands the currency and the collection VAT to
 * registration and, once done, empties the list and marks the document closed. setProdus ties the
 * entry row to the product nomenclator, and documentOpen_ together with the document's contents
 * decides whether closing must ask the user.
 */
#include "core/documents/editor/DocumentEditor.h"

#include "core/documents/currency/CurrencyModel.h"
#include "core/documents/series/DocumentTypes.h"
#include "core/platform/Prompter.h"
#include "core/platform/SystemSessionUser.h"

namespace quorint {

namespace {

// A function-local static, built on first use and shared by every editor made with the
// three-argument constructor.
const SessionUser& systemUser() {
    static const SystemSessionUser user;
    return user;
}

}  // namespace

DocumentEditor::DocumentEditor(Database& db, const Clock& clock, Prompter& prompter)
    : DocumentEditor(db, clock, prompter, systemUser()) {}

// Members are built in declaration order, so series_, parties_ and lines_ already exist when
// registration_ takes references to them.
DocumentEditor::DocumentEditor(Database& db, const Clock& clock, Prompter& prompter,
                               const SessionUser& user)
    : db_(db),
      prompter_(prompter),
      series_(db, prompter),
      parties_(db, clock, prompter),
      lines_(db, prompter),
      registration_(db, prompter, series_, parties_, lines_, clock, user),
      vatOnCollection_(db) {}

// Only these three type texts map; any other text gives nullopt.
std::optional<DocumentEditor::EntryPoint> DocumentEditor::entryPointOf(std::string_view type) {
    if (type == DocumentTypes::kFactura) return EntryPoint::Mnu_factura;
    if (type == DocumentTypes::kProforma) return EntryPoint::Mnu_factura_proforma;
    if (type == DocumentTypes::kAviz) return EntryPoint::Mnu_aviz;
    return std::nullopt;
}

void DocumentEditor::Populeaza_Furnizor() { parties_.Populeaza_Furnizor(); }

SeriesModel::Opening DocumentEditor::open(EntryPoint entry) {
    SeriesModel::Opening opening;
    switch (entry) {
        case EntryPoint::Mnu_factura_proforma:
            opening = series_.Mnu_factura_proforma_Click();
            break;
        case EntryPoint::Mnu_aviz:
            opening = series_.Mnu_aviz_Click();
            break;
        case EntryPoint::Mnu_factura:
            opening = series_.Mnu_factura_Click();
            break;
        case EntryPoint::Mnu_factura_dupa_proforma:
            opening = series_.Mnu_factura_dupa_proforma_Click();
            break;
        case EntryPoint::Mnu_factura_dupa_aviz:
            opening = series_.Mnu_factura_dupa_aviz_Click();
            break;
        case EntryPoint::Mnu_factura_storno:
            opening = series_.Mnu_factura_storno_Click();
            break;
    }
    // The series is opened first so that the later steps can read its document type.
    parties_.open();
    registration_.setAvizNr({});
    registration_.setReversedInvoice(0);
    lines_.Deschide();
    if (currency_ != nullptr) currency_->startDocument();
    // Only a plain invoice resets the collection dates, from the parties' document and due dates.
    if (entry == EntryPoint::Mnu_factura) {
        vatOnCollection_.resetDates(parties_.dates().documentDate(), parties_.dates().dueDate());
    }
    // Any type beginning with "Factura" clears the advance window's variables.
    if (series_.documentType().starts_with("Factura")) {
        vatOnCollection_.Clear_variabile_frmAvansTvaLaIncasare();
    }
    vatOnCollection_.open(series_.documentType());
    // The document counts as open only when the editor panel may show.
    documentOpen_ = opening.showEditor;
    return opening;
}

void DocumentEditor::setCurrency(CurrencyModel& currency) {
    currency_ = &currency;
    // Started at once, so a currency attached mid-session starts in lei like every new document.
    currency.startDocument();
}

void DocumentEditor::cboSelectieValuta_Click(const std::string& caption) {
    // Ignored without a currency or while the choice is disabled; the product name is matched
    // again in the new currency.
    if (currency_ == nullptr || !lines_.currencyChoiceEnabled()) return;
    currency_->cboSelectieValuta_Click(caption);
    setProdus(lines_.cboProdus());
}

void DocumentEditor::takeStoredCurrency(const std::string& caption, const std::string& rate) {
    // A document stored without a rate falls back to a fresh choice, which fetches today's rate.
    if (rate.empty()) {
        cboSelectieValuta_Click(caption);
        return;
    }
    if (currency_ == nullptr || !lines_.currencyChoiceEnabled()) return;
    currency_->takeStoredCurrency(caption, rate);
    setProdus(lines_.cboProdus());
}

void DocumentEditor::PreluareCurs() {
    if (currency_ != nullptr) currency_->PreluareCurs();
}

void DocumentEditor::setTxtCursValutar(std::string rate) {
    if (currency_ != nullptr) currency_->setTxtCursValutar(std::move(rate));
}

std::string DocumentEditor::currencyCaption() const {
    // Without a currency the document is in lei, under registration's default caption.
    return currency_ != nullptr ? currency_->caption()
                                : std::string(RegistrationModel::kCurrencyCaption);
}

// The same resets as open, without choosing a series or restarting the currency.
void DocumentEditor::prepareForModification() {
    parties_.open();
    registration_.setAvizNr({});
    registration_.setReversedInvoice(0);
    lines_.Deschide();
    vatOnCollection_.Clear_variabile_frmAvansTvaLaIncasare();
    documentOpen_ = true;
}

bool DocumentEditor::setProdus(std::string_view name) {
    const bool cut = lines_.setProdus(name);
    ProductSection& product = parties_.product();
    // Without the nomenclator, only the name changes; unit and price are left as they were.
    if (!product.kept()) return cut;
    product.setName(lines_.cboProdus(), currencyCaption(), lines_.platitorTVA());
    const ProductSection::Offer& offer = product.offer();
    lines_.setUM(offer.UM);
    lines_.setPretUM(offer.PretUnitar);
    // An offer without an include-VAT choice or a rate leaves that setting as it was.
    if (offer.includeVat) lines_.setPretIncTVA(*offer.includeVat == "da");
    if (offer.rateItem) lines_.selectCotaTVA(*offer.rateItem);
    return cut;
}

RegistrationModel::Outcome DocumentEditor::cmdInregistrare_Click() {
    // Currency and collection VAT are read just before saving, so every change made since opening
    // reaches registration.
    registration_.setCurrency(currencyCaption(),
                              currency_ != nullptr ? currency_->txtCursValutar() : std::string());
    registration_.setCollectionVat(vatOnCollection_.columns());
    const RegistrationModel::Outcome outcome = registration_.cmdInregistrare_Click();
    // A failed registration leaves the document open and untouched.
    if (outcome.done) {
        registration_.setAvizNr({});
        registration_.setReversedInvoice(0);
        lines_.Deschide();
        documentOpen_ = false;
    }
    return outcome;
}

bool DocumentEditor::holdsUnsavedWork() {
    // A document holding only its series and dates counts as empty; a client name, a line or a
    // product name in the entry row makes it unsaved.
    return documentOpen_ && (!parties_.client().name().empty() || !lines_.lines().empty() ||
                             !lines_.cboProdus().empty());
}

bool DocumentEditor::mayClose() {
    // The user is asked only when unsaved work would be lost.
    return !holdsUnsavedWork() ||
           prompter_.askYesNo(MessageIcon::Question, kUnsavedQuestion, kUnsavedTitle);
}

}  // namespace quorint
