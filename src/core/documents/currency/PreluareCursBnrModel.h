#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/documents/currency/RateOptions.h"

namespace quorint {

class Clock;
class ExchangeRates;
class Prompter;

// The converter window frmPreluareCursBnr, opened from the entry row of a document in lei: a
// price in EURO or USD times the fetched rate gives the price in lei, which goes straight into
// the entry row's price box. The currency last chosen is kept in the company settings file
// (section Main, key Valuta).
//
// As in the window, a result is worked out only when the rate or the foreign price changes,
// and handed on only when it changes.
class PreluareCursBnrModel {
  public:
    // Receives the result in lei as a number without a pattern ("49.71"), for the entry
    // row's price box.
    using PriceSink = std::function<void(const std::string& price)>;

    static constexpr const char* kCaption = "Preluare curs valutar BNR";
    static constexpr const char* kRefreshTip = " Preluare curs BNR ! ";
    static constexpr const char* kResultLabel = "Rezultat (lei)";
    static constexpr const char* kOfflineCaption =
        "Nu exista conexiune la internet, Cursul BNR nu poate fi preluat !";
    static constexpr const char* kOfflineRateLabel = "Curs BNR:";

    // `valuePattern` is the company's pattern for values ("0.00"); `options` is read at every
    // fetch.
    PreluareCursBnrModel(ExchangeRates& rates, std::filesystem::path companySettings,
                         RateOptionsReader options, std::string valuePattern, const Clock& clock,
                         Prompter& prompter, PriceSink toEntryRow);

    // "EURO", "USD".
    static const std::vector<std::string>& currencies();

    // Opening: the currency kept under Valuta ("EURO" when missing or another text, which is
    // then written) is chosen.
    void Form_Load();
    // A currency chosen (one of currencies()): kept, the rates of the configured day fetched,
    // the effective rate, labels and caption set, the focus sent to the foreign price.
    void cboValuta_Click(const std::string& currency);
    // The refresh button: the current currency chosen again.
    void PreluareCurs();
    // The boxes edited by hand (the window lets through digits and one ".").
    void setTxtCurs(const std::string& text);
    void setTxtPretValuta(const std::string& text);

    const std::string& caption() const { return caption_; }
    const std::string& currency() const { return currency_; }
    const std::string& txtCurs() const { return rate_; }
    const std::string& rateLabel() const { return rateLabel_; }
    const std::string& priceLabel() const { return priceLabel_; }
    const std::string& txtPretValuta() const { return foreignPrice_; }
    const std::string& txtRezultat() const { return result_; }
    // True after a fetch that asks the window to move the focus to the foreign price; reading
    // it clears it.
    bool takeFocusToForeignPrice();

  private:
    void recompute();

    ExchangeRates& rates_;
    std::filesystem::path companySettings_;
    RateOptionsReader options_;
    std::string valuePattern_;
    const Clock& clock_;
    Prompter& prompter_;
    PriceSink toEntryRow_;

    std::string caption_{kCaption};
    std::string currency_;
    std::string rate_;
    std::string rateLabel_{kOfflineRateLabel};
    std::string priceLabel_;
    std::string foreignPrice_;
    std::string result_;
    bool focusToForeignPrice_ = false;
};

}  // namespace quorint
