/*
 * Keeps the editor's currency caption and its rate text, and derives from them which controls show
 * and what the labels say. choose() checks the caption, stores it and writes it to the company
 * settings file. cboSelectieValuta_Click() adds a fetch through the shared ExchangeRates, while
 * takeStoredCurrency() takes a stored rate instead. startDocument() resets to lei without touching
 * the file.
 */
#include "core/documents/currency/CurrencyModel.h"

#include <stdexcept>
#include <utility>

#include "core/documents/currency/Currencies.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/Setting.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace {

constexpr const char* kSection = "Main";
constexpr const char* kKey = "FacturaIn";

}  // namespace

CurrencyModel::CurrencyModel(ExchangeRates& rates, std::filesystem::path companySettings,
                             RateOptionsReader options, Prompter& prompter)
    : rates_(rates),
      companySettings_(std::move(companySettings)),
      options_(std::move(options)),
      prompter_(prompter),
      caption_(Currencies::kLei) {}

std::string CurrencyModel::lastCaption(const std::filesystem::path& companySettings) {
    const std::string kept = Setting::read(companySettings, kSection, kKey);
    // Whatever the file holds is used only if it is exactly one of the three captions.
    return Currencies::isCaption(kept) ? kept : Currencies::kLei;
}

void CurrencyModel::choose(const std::string& caption) {
    if (!Currencies::isCaption(caption)) {
        throw std::invalid_argument("not a currency of the list: " + caption);
    }
    caption_ = caption;
    rateVisible_ = caption != Currencies::kLei;
    // Lei have no rate, so an old rate is cleared and lipsaCurs() cannot see it after switching
    // back to a foreign currency.
    if (!rateVisible_) txtCursValutar_.clear();
    try {
        // The choice is written before any fetch, so it is kept even when the fetch then fails.
        IniFile::INIwrite(companySettings_, kSection, kKey, caption);
    } catch (const std::runtime_error&) {
        // The choice still holds for this document; only the next start forgets it.
    }
}

void CurrencyModel::cboSelectieValuta_Click(const std::string& caption) {
    choose(caption);
    if (!rateVisible_) return;
    // Lei returned just above, so anything that is not EURO here is USD.
    const auto item = caption == Currencies::kEuro ? ExchangeRates::kEur : ExchangeRates::kUsd;
    const auto fetched = rates_.PreiaCurs(item, options_, prompter_);
    // ServerError, Timeout, Unreadable and Stale leave the box untouched; PreiaCurs has already
    // warned the user about them.
    if (fetched.status == RateReply::Status::Fetched) {
        txtCursValutar_ = fetched.rate;
    } else if (fetched.status == RateReply::Status::NoConnection) {
        txtCursValutar_.clear();
        prompter_.showMessage(MessageIcon::Information, kOfflineMessage, ExchangeRates::kTitle);
    }
}

// The settings file keeps the previous choice; only this document restarts in lei.
void CurrencyModel::startDocument() {
    caption_ = Currencies::kLei;
    rateVisible_ = false;
    txtCursValutar_.clear();
}

void CurrencyModel::takeStoredCurrency(const std::string& caption, std::string rate) {
    choose(caption);
    // A rate stored with a lei document is dropped, since the box stays hidden and empty.
    if (rateVisible_) txtCursValutar_ = std::move(rate);
}

// In lei this only re-chooses lei: choose() hides the rate and the click returns before fetching.
void CurrencyModel::PreluareCurs() { cboSelectieValuta_Click(caption_); }

// Labels and the stored Moneda both come from the caption, e.g. "EURO" gives "EUR" and "Pret
// unitar (EUR)".
std::string CurrencyModel::Moneda() const { return Currencies::code(caption_); }

std::string CurrencyModel::priceLabel() const { return "Pret unitar (" + Moneda() + ")"; }

std::string CurrencyModel::totalValueLabel() const {
    return "Total valoare fara TVA (" + Moneda() + ")";
}

std::string CurrencyModel::totalVatLabel() const { return "Total TVA (" + Moneda() + ")"; }

std::string CurrencyModel::grandTotalLabel() const { return "TOTAL GENERAL (" + Moneda() + ")"; }

}  // namespace quorint
