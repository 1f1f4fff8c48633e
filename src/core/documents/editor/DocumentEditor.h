#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/documents/advance/TvaLaIncasareSection.h"
#include "core/documents/lines/LinesModel.h"
#include "core/documents/parties/PartiesModel.h"
#include "core/documents/registration/RegistrationModel.h"
#include "core/documents/series/SeriesModel.h"

namespace quorint {

class Clock;
class CurrencyModel;
class Database;
class Prompter;
class SessionUser;

// The editor of the main window as one piece: the document frame, the parties, the lines and
// the registration, opened together by the entry points of the "Emitere documente" menu. The
// window, the command line and the demo company all write documents through it.
class DocumentEditor {
  public:
    enum class EntryPoint {
        Mnu_factura_proforma,
        Mnu_aviz,
        Mnu_factura,
        Mnu_factura_dupa_proforma,
        Mnu_factura_dupa_aviz,
        Mnu_factura_storno,
    };

    // Saves are recorded as the system's login at this computer (SystemSessionUser).
    DocumentEditor(Database& db, const Clock& clock, Prompter& prompter);
    DocumentEditor(Database& db, const Clock& clock, Prompter& prompter, const SessionUser& user);

    // The plain entry point that writes a document of `type`: "Factura", "Proforma" or "Aviz".
    static std::optional<EntryPoint> entryPointOf(std::string_view type);

    // The supplier header, read again at start-up and whenever the configuration changes.
    void Populeaza_Furnizor();
    // Opens the editor for the entry point's type: the series and the next number, the
    // parties, an empty line list and entry row, today's dates. The opening says whether the
    // editor panel may show (the type has a series) and what the window opens next.
    SeriesModel::Opening open(EntryPoint entry);

    // Before a stored document is loaded for modification: the parties, an empty list and
    // entry row, today's dates, as for a new document.
    void prepareForModification();

    // The product name of the entry row; true when it was cut to its limit. While the product
    // nomenclator is kept the name is matched in the document's currency and a match fills
    // unit, price, include-VAT option and rate; no match empties unit and price.
    bool setProdus(std::string_view name);

    // "Inregistrare" / "Modifica". When done the document is closed: an empty list, no
    // delivery-note reference, ready for the next opening.
    RegistrationModel::Outcome cmdInregistrare_Click();

    // A document is open and holds what the user put into it (a client, a line, a product in
    // the entry row) that no registration has stored yet.
    bool holdsUnsavedWork();
    // The program is about to end: true when nothing unsaved would be lost, or when the user,
    // asked, agrees to leave the document unsaved.
    bool mayClose();
    static constexpr const char* kUnsavedQuestion =
        "Documentul deschis nu a fost inregistrat.\n\nIesiti din program fara sa il "
        "inregistrati ?";
    static constexpr const char* kUnsavedTitle = "Document neinregistrat";

    // Documents in EURO and USD: the currency choice and its rate. Without one every document
    // is in lei; with one every new document starts in lei, whatever the last one was in.
    void setCurrency(CurrencyModel& currency);
    // A currency picked in cboSelectieValuta, only while the list is empty so that all lines
    // share it; the product name is matched again in the new currency.
    void cboSelectieValuta_Click(const std::string& caption);
    // The currency of a stored document (its caption) with the rate it was written at: a
    // reversal repeats its invoice's rate, an invoice keeps its proforma's or delivery note's
    // and a modification the document's own, until the user types another. Nothing is
    // fetched, so no network is needed; only a document stored without a rate fetches
    // today's, as cboSelectieValuta_Click does.
    void takeStoredCurrency(const std::string& caption, const std::string& rate);
    // The refresh button next to the rate.
    void PreluareCurs();
    // The rate box typed by hand.
    void setTxtCursValutar(std::string rate);
    // The currency caption of the document ("RON (Leu)", "EURO", "USD").
    std::string currencyCaption() const;
    CurrencyModel* currency() { return currency_; }

    SeriesModel& series() { return series_; }
    PartiesModel& parties() { return parties_; }
    LinesModel& lines() { return lines_; }
    RegistrationModel& registration() { return registration_; }
    TvaLaIncasareSection& vatOnCollection() { return vatOnCollection_; }
    // For the editor's own windows (discount, advance), which work on the same company and
    // talk to the same user.
    Database& database() { return db_; }
    Prompter& prompter() { return prompter_; }

  private:
    Database& db_;
    Prompter& prompter_;
    SeriesModel series_;
    PartiesModel parties_;
    LinesModel lines_;
    RegistrationModel registration_;
    TvaLaIncasareSection vatOnCollection_;
    CurrencyModel* currency_ = nullptr;
    // A document is being written or modified: from its opening to its registration.
    bool documentOpen_ = false;
};

}  // namespace quorint
