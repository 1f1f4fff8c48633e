/*
 * Backs the converter window that turns a price in euro or dollars into lei at the fetched rate.
 * Form_Load() restores the currency kept under Main/Valuta, and cboValuta_Click() saves it and
 * fetches through the shared ExchangeRates. The rate and foreign-price setters each call
 * recompute(), which rounds and formats rate times price. recompute() hands the result to the
 * entry row through toEntryRow_ only when the formatted text changes. The labels and a one-shot
 * focus flag are left for the window to read.
 */
#include "core/documents/currency/PreluareCursBnrModel.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/documents/currency/Currencies.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/Setting.h"
#include "core/platform/LocalDate.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

constexpr const char* kSection = "Main";
constexpr const char* kKey = "Valuta";

// A failed write is ignored: the window keeps working with the currency, and only the next opening
// forgets it.
void keep(const std::filesystem::path& file, const std::string& currency) {
    try {
        IniFile::INIwrite(file, kSection, kKey, currency);
    } catch (const std::runtime_error&) {
        // The window goes on with the currency; only the next opening forgets it.
    }
}

}  // namespace

PreluareCursBnrModel::PreluareCursBnrModel(ExchangeRates& rates,
                                           std::filesystem::path companySettings,
                                           RateOptionsReader options, std::string valuePattern,
                                           const Clock& clock, Prompter& prompter,
                                           PriceSink toEntryRow)
    : rates_(rates),
      companySettings_(std::move(companySettings)),
      options_(std::move(options)),
      valuePattern_(std::move(valuePattern)),
      clock_(clock),
      prompter_(prompter),
      toEntryRow_(std::move(toEntryRow)) {}

const std::vector<std::string>& PreluareCursBnrModel::currencies() {
    // Lei is not offered here, since a lei price needs no conversion.
    static const std::vector<std::string> all{Currencies::kEuro, Currencies::kDollar};
    return all;
}

void PreluareCursBnrModel::Form_Load() {
    std::string kept = Setting::read(companySettings_, kSection, kKey);
    const auto& all = currencies();
    // A missing or foreign value in the file becomes EURO and is written back, so the next opening
    // finds a valid one.
    if (std::find(all.begin(), all.end(), kept) == all.end()) {
        kept = Currencies::kEuro;
        keep(companySettings_, kept);
    }
    cboValuta_Click(kept);
}

void PreluareCursBnrModel::cboValuta_Click(const std::string& currency) {
    const auto& all = currencies();
    if (std::find(all.begin(), all.end(), currency) == all.end()) {
        throw std::invalid_argument("not a currency of the converter: " + currency);
    }
    currency_ = currency;
    // The currency is saved before the fetch, so it is remembered even when the fetch fails.
    keep(companySettings_, currency);
    const auto item = currency == Currencies::kEuro ? ExchangeRates::kEur : ExchangeRates::kUsd;
    const auto fetched = rates_.PreiaCurs(item, options_, prompter_);
    if (fetched.status == RateReply::Status::Fetched) {
        // The fetched rate goes through the setter, so the lei price is recomputed at once from
        // any price already typed.
        setTxtCurs(fetched.rate);
        rateLabel_ = "Curs " + currency + " :";
        caption_ = "Cursul " + currency + " (BNR) pentru data " +
                   LocalDate::text(LocalDate::today(clock_)) + " este: " + fetched.rate + " lei";
        priceLabel_ = "Introduceti pretul unitar in " + currency + " :";
        // Read and reset by takeFocusToForeignPrice(), so the window moves the focus once per
        // successful fetch.
        focusToForeignPrice_ = true;
    } else if (fetched.status == RateReply::Status::NoConnection) {
        setTxtCurs("");
        rateLabel_ = kOfflineRateLabel;
        caption_ = kOfflineCaption;
    }
}

void PreluareCursBnrModel::PreluareCurs() { cboValuta_Click(currency_); }

void PreluareCursBnrModel::setTxtCurs(const std::string& text) {
    // Unchanged text skips recompute(), so the entry row is not told the same price twice.
    if (text == rate_) return;
    rate_ = text;
    recompute();
}

void PreluareCursBnrModel::setTxtPretValuta(const std::string& text) {
    if (text == foreignPrice_) return;
    foreignPrice_ = text;
    recompute();
}

bool PreluareCursBnrModel::takeFocusToForeignPrice() {
    // Gives true at most once for each successful fetch.
    return std::exchange(focusToForeignPrice_, false);
}

void PreluareCursBnrModel::recompute() {
    Amount price;
    std::string result;
    try {
        // The product is rounded to the value pattern before formatting: a rate of 4.9750 and a
        // price of 10 give 49.75 in the pattern's precision.
        price = AmountText::rounded(AmountText::read(rate_) * AmountText::read(foreignPrice_),
                                    valuePattern_);
        result = AmountText::format(price, valuePattern_);
    } catch (const std::overflow_error&) {
        // A product beyond any amount the program can hold is no price: the box shows
        // nothing and the entry row keeps its own.
        result_.clear();
        return;
    }
    // Edits that format to the same text, such as "10" becoming "10.0", do not reach the entry
    // row.
    if (result == result_) return;
    result_ = result;
    // The entry row receives the rounded Amount written plainly, not the text formatted with the
    // value pattern.
    if (toEntryRow_) toEntryRow_(AmountText::plain(price));
}

}  // namespace quorint
