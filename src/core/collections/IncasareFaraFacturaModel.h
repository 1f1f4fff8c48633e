#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/collections/ReceiptSeries.h"
#include "core/nomenclators/ClientRow.h"

namespace quorint {

class Clock;
class Database;
class Prompter;

// A receipt for money received without an invoice (frmIncasareFaraFactura, "Incasare fara
// factura"): the client, read from and written back to the client nomenclator when the
// auto-update box is ticked, the currency and rate, the amount and what it is for. The receipt
// number is taken from its series' counter under the write lock, with the collection row, in
// one transaction.
class IncasareFaraFacturaModel {
  public:
    // As SelIncasareModel::RateFetch.
    using RateFetch = std::function<std::optional<std::string>(const std::string& code)>;

    IncasareFaraFacturaModel(Database& db, Prompter& prompter, const Clock& clock,
                             std::filesystem::path companySettings, RateFetch fetch);

    // Opening: today, the currency last used here, the auto-update box and the client names.
    void Form_Load();
    // Every activation while shown: checks a receipt series exists (true when the user asked
    // to define one now) and shows the series and number.
    bool Form_Activate();

    // The client frame. The name is cut to 250 characters.
    void cboClientNume_Change(const std::string& name);
    ClientRow& client() { return client_; }
    const ClientRow& client() const { return client_; }
    const std::vector<std::string>& clientNames() const { return clientNames_; }
    bool autoUpdate() const { return autoUpdate_; }
    void chkAutoActualizare_Click(bool on);
    std::int64_t clientId() const { return clientId_; }

    void cboSelectieValuta_Click(const std::string& caption);
    const std::string& currency() const { return currency_; }
    bool rateVisible() const { return currency_ != "RON (Leu)"; }
    const std::string& txtCursValutar() const { return rate_; }
    void setTxtCursValutar(std::string text) { rate_ = std::move(text); }
    void PreluareCurs() { cboSelectieValuta_Click(currency_); }

    void setAmount(std::string text) { amount_ = std::move(text); }
    const std::string& amount() const { return amount_; }
    void setReprezentand(std::string text) { purpose_ = std::move(text); }
    const std::string& reprezentand() const { return purpose_; }
    void setDate(std::chrono::year_month_day date) { date_ = date; }
    std::chrono::year_month_day date() const { return date_; }
    ReceiptSeries& series() { return series_; }

    // "Incaseaza": false, having said why, when a check fails or the file refused the write.
    bool cmdIncaseaza_Click();
    // The stored collection's ID, once registered (strIDIncasare).
    std::int64_t collectionId() const { return collectionId_; }
    const std::string& storedNumber() const { return storedNumber_; }

  private:
    void fillClientNames();

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    std::filesystem::path companySettings_;
    RateFetch fetch_;
    ReceiptSeries series_;

    ClientRow client_;
    std::vector<std::string> clientNames_;
    bool autoUpdate_ = false;
    std::int64_t clientId_ = 0;
    std::string currency_ = "RON (Leu)";
    std::string rate_;
    std::string amount_;
    std::string purpose_;
    std::chrono::year_month_day date_{};
    std::int64_t collectionId_ = 0;
    std::string storedNumber_;
};

}  // namespace quorint
