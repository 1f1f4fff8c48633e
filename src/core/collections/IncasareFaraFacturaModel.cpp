/*
 * Builds and stores a receipt for money received without invoices. Form_Load sets the date, the
 * currency and the auto-update flag from the company settings file, and Form_Activate loads the
 * receipt series. The handlers then edit the client, currency, rate, amount and purpose kept in
 * the members. cmdIncaseaza_Click may first save the client to the nomenclator, then runs the
 * field checks in order and writes the collection row with a receipt number from series_ inside
 * one immediate transaction. Failed settings writes and nomenclator errors are caught so they
 * never block the receipt; only a failed storage of the row is reported.
 */
#include "core/collections/IncasareFaraFacturaModel.h"

#include <stdexcept>
#include <string>

#include "core/collections/CollectionStore.h"
#include "core/collections/DateFactura.h"
#include "core/collections/PartySnapshot.h"
#include "core/documents/currency/Currencies.h"
#include "core/documents/lines/CharacterLimit.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/Setting.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/ClientStore.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/text/AmountInput.h"
#include "core/text/AmountText.h"
#include "core/text/AsciiText.h"
#include "core/text/StoredDate.h"

namespace quorint {

namespace {

// The cut applied by cboClientNume_Change, counted in characters.
constexpr std::size_t kNameLimit = 250;

// One entry of cmdIncaseaza_Click's check table: when failed is true, text and title are shown and
// the registration stops.
struct Check {
    bool failed;
    std::string text;
    const char* title;
};

// A name of blanks names nobody, as an empty one does.
bool blank(const std::string& text) { return AsciiText::trimWhitespace(text).empty(); }

}  // namespace

IncasareFaraFacturaModel::IncasareFaraFacturaModel(Database& db, Prompter& prompter,
                                                   const Clock& clock,
                                                   std::filesystem::path companySettings,
                                                   RateFetch fetch)
    : db_(db),
      prompter_(prompter),
      clock_(clock),
      companySettings_(std::move(companySettings)),
      fetch_(std::move(fetch)),
      series_(db) {}

void IncasareFaraFacturaModel::Form_Load() {
    date_ = LocalDate::today(clock_);
    const std::string kept = Setting::read(companySettings_, "Main", "IncasareFaraFacturaIn");
    // A stored caption that is not in the currency list falls back to lei, since
    // cboSelectieValuta_Click throws on anything else; going through the handler also clears or
    // fetches the rate and writes the setting back.
    cboSelectieValuta_Click(Currencies::isCaption(kept) ? kept : Currencies::kLei);
    // chkAutoActualizare_Click writes "True" or "False"; comparing in lower case reads either
    // back, and a missing or other value leaves the box off.
    autoUpdate_ =
        AsciiText::lower(Setting::read(companySettings_, "Save",
                                       "AutoActualizareClientiIncasariFaraFactura")) == "true";
    if (autoUpdate_) fillClientNames();
}

void IncasareFaraFacturaModel::fillClientNames() {
    // Cleared first so ticking the box again does not repeat the names.
    clientNames_.clear();
    try {
        for (const auto& name : ClientStore(db_).names()) clientNames_.push_back(name.ClientNume);
    } catch (const std::runtime_error&) {
        // No names offered; the user types the client.
    }
}

bool IncasareFaraFacturaModel::Form_Activate() {
    bool define = false;
    try {
        // define stays false when the lookup throws, and fill() runs whatever the answer was.
        if (!series_.exists()) {
            define = ReceiptSeries::askToDefine(prompter_);
        }
        series_.fill();
    } catch (const std::runtime_error&) {
        // The number box stays empty; its check stops the registration.
    }
    return define;
}

void IncasareFaraFacturaModel::cboClientNume_Change(const std::string& name) {
    // Counted in characters: a cut by bytes could split a letter such as "ț" and store a
    // broken text.
    client_.ClientNume = CharacterLimit::apply(name, kNameLimit).text;
    // Without auto-update only the name changes; the other client fields keep what the user typed.
    if (!autoUpdate_) return;
    const std::string typed = client_.ClientNume;
    // Reset before the search so a name that matches no stored client leaves an empty client with
    // ID 0, which the save then adds as new.
    clientId_ = 0;
    client_ = ClientRow{};
    client_.ClientNume = typed;
    try {
        ClientStore store(db_);
        // The loop does not stop at the first match: when several stored names differ only in
        // case, the last one whose row loads stands, and the typed spelling is kept over the
        // stored one.
        for (const auto& known : store.names()) {
            if (AsciiText::lower(known.ClientNume) != AsciiText::lower(typed)) continue;
            const auto row = store.byId(known.ID);
            if (!row) continue;
            clientId_ = known.ID;
            client_ = *row;
            client_.ClientNume = typed;
        }
    } catch (const std::runtime_error&) {
        // Nothing found: the fields stay empty for the user to fill.
    }
}

void IncasareFaraFacturaModel::chkAutoActualizare_Click(bool on) {
    // The flag changes even when the settings write fails.
    autoUpdate_ = on;
    try {
        IniFile::INIwrite(companySettings_, "Save", "AutoActualizareClientiIncasariFaraFactura",
                          on ? "True" : "False");
    } catch (const std::runtime_error&) {
        // The choice holds for this window; only the next opening forgets it.
    }
    if (on) {
        fillClientNames();
    } else {
        // Turning it off drops the matched client, so the receipt is stored with ClientID 0 and
        // only the fields the user fills afterwards.
        clientNames_.clear();
        client_ = ClientRow{};
        clientId_ = 0;
    }
}

void IncasareFaraFacturaModel::cboSelectieValuta_Click(const std::string& caption) {
    // Only captions of the list are accepted; Form_Load checks before calling, so its saved choice
    // never reaches this throw.
    if (!Currencies::isCaption(caption)) {
        throw std::invalid_argument("not a currency of the list: " + caption);
    }
    currency_ = caption;
    // In lei the rate is cleared, so no leftover rate reaches the row; between foreign currencies
    // the old rate stays unless a fetch replaces it.
    if (!rateVisible()) rate_.clear();
    try {
        IniFile::INIwrite(companySettings_, "Main", "IncasareFaraFacturaIn", caption);
    } catch (const std::runtime_error&) {
        // Only the next opening forgets the choice.
    }
    if (!rateVisible() || !fetch_) return;
    // A fetch that yields nothing keeps the rate already in the box; PreluareCurs runs this whole
    // handler again to fetch anew.
    if (auto fetched = fetch_(Currencies::code(currency_))) rate_ = std::move(*fetched);
}

bool IncasareFaraFacturaModel::cmdIncaseaza_Click() {
    // The client is written to the nomenclator before the checks run, and a blank name skips this.
    // A new client's ID from add() is kept, so a second click updates that row instead of adding
    // another.
    if (autoUpdate_ && !blank(client_.ClientNume)) {
        try {
            ClientStore store(db_);
            if (clientId_ > 0) {
                store.update(clientId_, client_);
            } else {
                clientId_ = store.add(client_);
            }
        } catch (const std::runtime_error&) {
            // The nomenclator stays as it was; the receipt keeps its own copy of the client.
        }
    }
    const bool foreign = rateVisible();
    // Checked in this order and only the first failure is shown: a foreign receipt with an empty
    // rate gets the empty-rate message, never the invalid-rate one.
    const Check checks[] = {
        {blank(client_.ClientNume), "Introduceti numele cumparatorului !", "Nume cumparator"},
        {client_.ClientSediu.empty(), "Introduceti sediul cumparatorului !", "Sediu cumparator"},
        {client_.ClientJudet.empty(), "Introduceti judetul cumparatorului !", "Judet cumparator"},
        {client_.ClientCodFiscal.empty(), "Introduceti codul fiscal sau CNP-ul cumparatorului !",
         "Cod fiscal / CNP cumparator"},
        {series_.number().empty(), "Introduceti seria si numarul documentului", "Numar document"},
        {amount_.empty(), "Introduceti valoarea incasarii", "Valoare incasare"},
        {purpose_.empty(), "Introduceti ce reprezinta", "Ce reprezinta ?"},
        {foreign && rate_.empty(), "Introduceti cursul valutar", "Curs valutar"},
        // The rate turns the amount into lei for the books.
        {foreign && !AmountInput::positive(rate_),
         "Cursul valutar \"" + rate_ +
             "\" nu este valid: introduceti un numar mai mare decat 0, cu \".\" pentru zecimale",
         "Curs valutar"},
    };
    for (const Check& check : checks) {
        if (check.failed) {
            prompter_.showMessage(MessageIcon::Information, check.text, check.title);
            return false;
        }
    }
    try {
        // Immediate takes the write lock before take() reads the counter, so the number taken and
        // the collection row go into the same transaction; an exception before commit lands in the
        // catch and returns false.
        Transaction transaction(db_, Transaction::Mode::Immediate);
        CollectionRow row;
        row.TipIncasare = ReceiptSeries::kType;
        row.Anulat = false;
        row.DataIncasare = StoredDate::text(date_);
        row.SerieChitanta = series_.selectedSeries();
        row.NumarDocument = series_.take();
        // Adds the two blanks that DateFactura::shown drops, so receipts show the purpose as
        // typed.
        row.Date_Factura = DateFactura::withoutInvoice(purpose_);
        PartySnapshot::supplier(db_, row);
        row.ClientID = clientId_;
        row.ClientNume = client_.ClientNume;
        row.ClientSediu = client_.ClientSediu;
        row.ClientJudet = client_.ClientJudet;
        row.ClientCodFiscal = client_.ClientCodFiscal;
        row.ClientNrRegCom = client_.ClientNrRegCom;
        const Amount amount = AmountText::read(amount_);
        row.ValoareIncasare = AmountText::plain(amount);
        row.Moneda = Currencies::code(currency_);
        // In lei the rate is stored as a default Amount and the lei total is the amount itself; in
        // a foreign currency, 100 at a rate of 4.97 gives TotalValoare_Ron 497.
        const Amount rate = foreign ? AmountText::read(rate_) : Amount();
        row.CursValutar = AmountText::plain(rate);
        row.TotalValoare_Ron = AmountText::plain(foreign ? amount * rate : amount);
        collectionId_ = CollectionStore(db_).addCollection(row);
        transaction.commit();
        // storedNumber_ is set only once the commit has succeeded.
        storedNumber_ = row.NumarDocument;
    } catch (const std::runtime_error& e) {
        prompter_.showMessage(MessageIcon::Error,
                              std::string("Incasarea nu a fost inregistrata: ") + e.what(),
                              "Incasare");
        return false;
    }
    return true;
}

}  // namespace quorint
