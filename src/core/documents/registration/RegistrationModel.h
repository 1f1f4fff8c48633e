#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/documents/DocumentRow.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/advance/TvaLaIncasareSection.h"
#include "core/documents/registration/LoadedDocument.h"

namespace quorint {

class Clock;
class Database;
class LinesModel;
class PartiesModel;
class Prompter;
class SeriesModel;
class SessionUser;

// The button "Inregistrare" of the editor, captioned "Modifica" for a document loaded for
// modification: the checks, the confirmation and the save.
//
// A save runs in one immediate transaction: the number is re-checked under the write lock,
// the nomenclators, the series counter, the document and its lines land together, and any
// failure leaves the file as it was. A document is never stored without its lines, and the
// lines of two documents never meet under one key. Every save moves the document's version,
// naming the user and the time (DocumentVersionStore); a modification is saved only over the
// version it loaded (LoadedDocument).
class RegistrationModel {
  public:
    static constexpr std::string_view kCurrencyCaption = "RON (Leu)";
    // The title of the confirmation asked before every save.
    static constexpr const char* kConfirmationTitle = "Confirmare";

    // Where the window puts the caret after a refusal.
    enum class Focus {
        None,
        cboClientNume,
        txtClientTara,
        cboProdus,
        txtCursValutar,
        txtNrDocument
    };

    struct Outcome {
        bool done = false;
        Focus focus = Focus::None;
        // The document tab of the reports window the saved document is listed on.
        int reportsTab = -1;
        // A new document: the window shows frmMesajCustom for "ProfAvzFact", modally.
        bool showMesajCustom = false;
        // The document as stored, for the PDF and the e-mail of the post-save dialog.
        DocumentStore::Key stored{};
        std::int64_t id = 0;
    };

    RegistrationModel(Database& db, Prompter& prompter, SeriesModel& series, PartiesModel& parties,
                      LinesModel& lines, const Clock& clock, const SessionUser& user);

    // After the checks and a Yes to the confirmation, saves; then the window closes the
    // editor. Not done: refused, answered No or failed, the editor keeping its contents.
    Outcome cmdInregistrare_Click();

    // The stored document the editor loaded for modification, as it was read; a modification
    // is saved only while the document stands so.
    void setLoaded(LoadedDocument loaded) { loaded_ = std::move(loaded); }

    // The delivery notes an invoice was made from (AvizNr).
    void setAvizNr(std::string avizNr) { avizNr_ = std::move(avizNr); }
    const std::string& avizNr() const { return avizNr_; }

    // The invoice a reversal being written undoes (its ID), recorded with the reversal when it
    // is saved; 0 for none.
    void setReversedInvoice(std::int64_t invoiceId) { reversedInvoice_ = invoiceId; }

    // The document's currency caption ("RON (Leu)", "EURO", "USD") and the rate box as they
    // stand; a foreign currency without a rate is refused.
    void setCurrency(std::string caption, std::string rate) {
        currencyCaption_ = std::move(caption);
        rate_ = std::move(rate);
    }

    // VAT on collection and the advance data, as the editor shows them.
    void setCollectionVat(TvaLaIncasareSection::Columns columns) {
        collectionVat_ = std::move(columns);
    }

    // In network mode the number box is hidden: the number is still found and stored, but the
    // confirmation does not name it, since another installation may take it first.
    void setNumberShown(bool shown) { numberShown_ = shown; }

    // The document tab of the reports window for a type: "Proforma" 0, the invoices 1, "Aviz"
    // 2, "Chitanta" 3.
    static int reportsTabOf(std::string_view type);

  private:
    bool checksPass(Outcome& refused);
    std::string confirmationText(std::string_view word) const;
    // The save itself; false, with the user told and the caret's place in `refused`, when the
    // modified document's number turned out to belong to another document or the document
    // changed since it was loaded.
    bool save(bool adding, Outcome& refused);
    // Inside the save's transaction: false, with the user told, when the document loaded for
    // modification is no longer as it was loaded.
    bool stillAsLoaded(std::int64_t id);
    void retainProducts();
    DocumentRow documentRow(std::int64_t clientId) const;
    // A modified invoice starts again from its new total, less what the collections that
    // stand have already allotted to it.
    ColumnAmount restAfterModification(const ColumnAmount& total);
    void addLines(const DocumentRow& document);

    Database& db_;
    Prompter& prompter_;
    SeriesModel& series_;
    PartiesModel& parties_;
    LinesModel& lines_;
    const Clock& clock_;
    const SessionUser& user_;
    DocumentStore documents_;
    std::optional<LoadedDocument> loaded_;
    std::string avizNr_;
    // The ID of the document the last save wrote.
    std::int64_t savedId_ = 0;
    bool numberShown_ = true;
    std::int64_t reversedInvoice_ = 0;
    std::string currencyCaption_{kCurrencyCaption};
    std::string rate_;
    TvaLaIncasareSection::Columns collectionVat_{};
};

}  // namespace quorint
