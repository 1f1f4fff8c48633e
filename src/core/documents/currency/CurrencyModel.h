#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/documents/currency/RateOptions.h"

namespace quorint {

class ExchangeRates;
class Prompter;

// The editor's currency and exchange rate: the list cboSelectieValuta, the rate box
// txtCursValutar with its label "Curs:" and refresh button, the converter button of the entry
// row and the labels that carry the currency's code. The last choice is kept in the company
// settings file (section Main, key FacturaIn).
//
// The editor holds one and calls cboSelectieValuta_Click when the user picks a currency or a
// stored document is loaded; matching the product again and moving the focus to the quantity
// stay with the editor.
class CurrencyModel {
  public:
    static constexpr const char* kConverterTip = " Exchange ! ";
    static constexpr const char* kRefreshTip = "  Preluare curs BNR !  ";
    // Choosing EURO or USD without a connection: the box stays empty for the user to fill.
    static constexpr const char* kOfflineMessage =
        "Cursul valutar nu a putut fi preluat: nu exista conexiune la internet !\n\n"
        "Introduceti cursul in caseta \"Curs:\" de langa moneda.";
    // What registration says, with the focus on the rate box, when lipsaCurs() holds.
    static constexpr const char* kMissingRateMessage = "Introduceti cursul valutar !";
    static constexpr const char* kMissingRateTitle = "Lipsa curs valutar";

    // `options` is read at every fetch.
    CurrencyModel(ExchangeRates& rates, std::filesystem::path companySettings,
                  RateOptionsReader options, Prompter& prompter);

    // The caption kept under FacturaIn of `companySettings`; "RON (Leu)" when it is missing or
    // not a caption. The collection window opens on it.
    static std::string lastCaption(const std::filesystem::path& companySettings);

    // A new document: in lei, the rate hidden, nothing fetched and nothing kept. The choice
    // of the last document does not carry over to the next one unseen.
    void startDocument();
    // A currency chosen: shows or hides the rate, keeps the choice, relabels and, for EURO or
    // USD, fetches the configured day's rates and puts the effective rate in the box. Without
    // a connection the box is emptied and the user told to type the rate there; a service
    // that fails otherwise or sends rates that cannot be used leaves the box as it was, the
    // user told why.
    // `caption` must be one of Currencies::captions().
    void cboSelectieValuta_Click(const std::string& caption);
    // The currency of a stored document with the rate it was written at, `rate` put in the
    // box as it is: the choice above without its fetch. `caption` must be one of
    // Currencies::captions().
    void takeStoredCurrency(const std::string& caption, std::string rate);
    // The refresh button next to the rate: the current currency chosen again.
    void PreluareCurs();
    // The rate box edited by hand; whatever it holds is what registration stores.
    void setTxtCursValutar(std::string text) { txtCursValutar_ = std::move(text); }

    const std::string& caption() const { return caption_; }
    // "RON", "EUR" or "USD": what the document stores in Moneda.
    std::string Moneda() const;
    const std::string& txtCursValutar() const { return txtCursValutar_; }
    // The label "Curs:", the rate box and its refresh button are shown together.
    bool rateVisible() const { return rateVisible_; }
    // A document in EURO or USD with an empty rate box cannot be registered.
    bool lipsaCurs() const { return rateVisible_ && txtCursValutar_.empty(); }
    bool converterEnabled() const { return !rateVisible_; }
    // " Exchange ! " while the converter can be used, empty otherwise.
    std::string converterTip() const { return rateVisible_ ? "" : kConverterTip; }
    // "Pret unitar (EUR)", "Total valoare fara TVA (EUR)", "Total TVA (EUR)",
    // "TOTAL GENERAL (EUR)".
    std::string priceLabel() const;
    std::string totalValueLabel() const;
    std::string totalVatLabel() const;
    std::string grandTotalLabel() const;

  private:
    // Shows or hides the rate, keeps the choice and relabels; nothing fetched.
    void choose(const std::string& caption);

    ExchangeRates& rates_;
    std::filesystem::path companySettings_;
    RateOptionsReader options_;
    Prompter& prompter_;
    std::string caption_;
    std::string txtCursValutar_;
    bool rateVisible_ = false;
};

}  // namespace quorint
