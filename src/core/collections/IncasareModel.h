#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/collections/ReceiptSeries.h"

namespace quorint {

class Clock;
class Database;
class Prompter;
class SelIncasareModel;

// The collection document of a collection against invoices (frmIncasare, "Incasare"): its
// kind, series and number and date. "Incaseaza" stores the collection with the invoice list's
// two steps: the rests to pay, the collection row, the allocation rows, the receipt counter and
// the recomputation of the invoices it touched, all in one immediate transaction, so a failure
// or a crash half-way leaves none of them written.
class IncasareModel {
  public:
    static constexpr const char* kNoKind = "---";
    static constexpr const char* kReceipt = "Chitanta";

    IncasareModel(Database& db, Prompter& prompter, const Clock& clock, SelIncasareModel& invoices);

    // Opening: today's date and no kind chosen.
    void Form_Load();

    static const std::vector<std::string>& kinds();
    const std::string& kind() const { return kind_; }
    // Chooses a kind of kinds(). For "Chitanta" without any receipt series the kind goes back
    // to "---" and the user is asked whether to define one; the result is true when the
    // answer is Yes (the configuration window is to open on its series tab).
    bool cboTipDocumentIncasare_Click(const std::string& kind);
    bool seriesVisible() const { return kind_ == kReceipt; }
    bool numberEditable() const { return kind_ != kReceipt; }

    ReceiptSeries& series() { return series_; }
    // The number box: the receipt's counter, or the document's series and number as typed.
    std::string txtNrDocument() const;
    void setTxtNrDocument(std::string text) { typedNumber_ = std::move(text); }
    void setDate(std::chrono::year_month_day date) { date_ = date; }
    std::chrono::year_month_day date() const { return date_; }
    // The read-only amount: the total handed over.
    const std::string& txtValoareIncasata() const;

    // "Incaseaza": checks, then stores. False, having said why, when a check fails or the
    // file refused the write (nothing is then stored).
    bool cmdIncaseaza_Click();
    // The stored collection's ID, once registered (strIDIncasare).
    std::int64_t collectionId() const { return collectionId_; }
    // The receipt number or document text stored.
    const std::string& storedNumber() const { return storedNumber_; }

  private:
    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    SelIncasareModel& invoices_;
    ReceiptSeries series_;
    std::string kind_ = kNoKind;
    std::string typedNumber_;
    std::chrono::year_month_day date_{};
    std::int64_t collectionId_ = 0;
    std::string storedNumber_;
};

}  // namespace quorint
