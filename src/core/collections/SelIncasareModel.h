#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/collections/InvoiceListRow.h"
#include "core/reports/ListModel.h"
#include "core/text/Amount.h"

namespace quorint {

class Clock;
class Database;
class Prompter;

// The collection against invoices (frmSelIncasare, "Incasare pentru factura"): the open
// invoices of one client in one currency, ticked and given the amount collected on each, the
// rate in force for a foreign currency and the total. Pressing "Incasare" hands over to the
// collection document (IncasareModel), which runs the two registration steps below inside its
// own transaction.
//
// Only invoices of type exactly "Factura" that are not cancelled and still have a rest to pay
// are listed, and only those in the chosen currency. The list is the shared list model over
// ListWindows::invoicesToCollect(): its filters, search and sort run in SQL and its rows are
// read a screen at a time, so the window opens on every client's open invoices without reading
// them all. Ticks and amounts are kept by invoice ID, beside the rows, so they outlast a sort,
// a screen read again and a search or period that still lists their invoices.
class SelIncasareModel {
  public:
    static constexpr const char* kNoClient = "... selectati numele cumparatorului ...";
    static constexpr const char* kTooMuch =
        "Valoarea introdusa este mai mare decat restul de plata !";
    static constexpr const char* kNotPositive =
        "Valoarea de incasat trebuie sa fie mai mare decat zero !";

    // The reference rate of a currency ("EUR", "USD") plus the configured percentage, as the
    // rate box shows it; empty text when offline; nullopt leaves the box as it was (a fetch
    // that failed).
    using RateFetch = std::function<std::optional<std::string>(const std::string& code)>;

    // Columns whose click sorts the list, by their cell.
    enum class Column { Cumparator, SerieFactura, DataEmiterii, ValoareFactura, RestDePlata };
    // Where the tick box and the amount to collect stand among the list's columns.
    static constexpr std::size_t kTickColumn = 0;
    static constexpr std::size_t kAmountColumn = 12;

    SelIncasareModel(Database& db, Prompter& prompter, const Clock& clock,
                     std::filesystem::path companySettings, RateFetch fetch);

    // Opening: clients, the currency last used in the editor, the periods of this month, and
    // the open invoices of every client.
    void Form_Load();
    // The opening for a script: the client choice holds only the client it names (its name as
    // typed, letter case ignored when the list is read) and the list that client's open
    // invoices narrowed by `search`, so no other client's name is read. False, with no client
    // chosen, when no document names the client (or the name is empty); the list then holds
    // the invoices of every client that the search finds.
    bool openForClient(const std::string& client, const std::string& search = {});

    // The client choice, kNoClient first then the names in Romanian order.
    const std::vector<std::string>& clients() const { return clients_; }
    void Populeaza_cboClientNume();
    // Another user wrote invoices or collections: the list read again with its filters, the
    // ticks of the invoices it still lists kept with their rows as they now stand.
    void othersWrote() { filterChanged(); }
    // Chooses client `index` of clients() and refreshes.
    void cboClientNume_Click(int index);
    // The refresh: the list read again, numbered, formatted and totalled; ticks are dropped.
    // Choosing a client or a currency and the end of a collection run it.
    void cboClientNume_Click();
    int clientIndex() const { return clientIndex_; }

    // "RON (Leu)", "EURO" or "USD".
    void cboSelectieValuta_Click(const std::string& caption);
    const std::string& currency() const { return currency_; }
    // "RON", "EUR", "USD".
    std::string Moneda() const;

    // The period filters; issued and due exclude each other. These and the search read the
    // list again keeping the ticks of the invoices it still lists; the others' are dropped, so
    // the total never counts an invoice the list does not show.
    void setIssuedPeriod(bool on, std::chrono::year_month_day from, std::chrono::year_month_day to);
    void setDuePeriod(bool on, std::chrono::year_month_day from, std::chrono::year_month_day to);
    bool issuedPeriod() const { return issuedOn_; }
    bool duePeriod() const { return dueOn_; }
    std::chrono::year_month_day issuedFrom() const { return issuedFrom_; }
    std::chrono::year_month_day issuedTo() const { return issuedTo_; }
    std::chrono::year_month_day dueFrom() const { return dueFrom_; }
    std::chrono::year_month_day dueTo() const { return dueTo_; }
    void txtCautare_Change(const std::string& text);

    // The list, for a view that reads it a screen at a time; its rows stand at the positions
    // row() takes.
    ListModel& list() { return list_; }
    // The invoices listed.
    std::size_t rowCount() const { return list_.dataRowCount(); }
    // The invoice at `position` (0 at the top) with its tick and amount to collect; the screen
    // around it is read when it was not. An invoice deleted since the list was read keeps
    // only its ID and number. Throws std::out_of_range past the end.
    InvoiceListRow row(std::size_t position);
    bool isTicked(std::int64_t id) const { return ticked_.contains(id); }
    // What the user collects on the invoice with that ID; empty while it is unticked.
    std::string valoareDeIncasat(std::int64_t id) const;
    // Ticks or unticks the invoice at `position`; without a client only one invoice stays
    // ticked, and clicking the ticked one leaves it ticked.
    void tick(std::size_t position, bool ticked);
    // Clicking a row selects it; the amount editor shows its amount while it is ticked.
    void selectRow(std::size_t position);
    // Where the selected invoice stands now.
    std::optional<std::size_t> selectedRow() const;
    // The amount editor over the selected ticked row.
    const std::string& txtValDeIncasat() const { return editor_; }
    bool editorVisible() const;
    // Text typed into the amount editor.
    void txtValDeIncasat_Change(const std::string& text);
    // Column-click sort; the order of the list is the order of the entries at registration.
    // The selection and the amount editor are cleared; ticks stay.
    void sortBy(Column column, bool ascending);
    // A click on the header of list column `column`: a column of Column sorts ascending, and
    // the other way at the next click on it; any other column leaves the order. True when the
    // column sorts.
    bool Sorteaza_Coloana(std::size_t column);

    // The rate frame, for EURO and USD.
    bool rateVisible() const { return currency_ != "RON (Leu)"; }
    const std::string& txtCursValutar() const { return rate_; }
    void setTxtCursValutar(std::string text) { rate_ = std::move(text); }
    // The refresh button next to the rate box.
    void PreluareCurs();
    bool optionCursBNR() const { return !useInvoiceRate_; }
    void setOptionCursFactura(bool on);
    bool optionCursFacturaEnabled() const { return invoiceRateEnabled_; }
    const std::string& optionCursFacturaCaption() const { return invoiceRateCaption_; }
    std::string optionCursBNRCaption() const;
    // The rate in force for the collection; nullopt in lei.
    std::optional<Amount> rateInForce() const;

    const std::string& txtTotalValDeIncasat() const { return total_; }
    std::string lblTotalValoareIncasare() const;

    // "Incasare": true when the collection window is to open.
    bool cmdIncasare_Click();
    // Handed to the collection window.
    const std::string& txtValoareIncasata() const { return txtValoareIncasata_; }
    const std::string& strNumeClient() const { return strNumeClient_; }
    // The chosen client's ID in tblDateClienti (strIDClient_TblDateClienti).
    std::int64_t clientId() const { return clientId_; }

    // First registration step, inside the collection's transaction: lowers the rest to pay of
    // each ticked invoice, top to bottom, and returns the Date_Factura text.
    std::string Verifica_Check_Bifate_si_Actualizeaza_rest_plata();
    // Second step: one allocation row per ticked invoice, with the amount as typed.
    void Verifica_Check_Bifate_si_Salvare_Incasare_in_tblIncasaridefalcate(
        std::int64_t collectionId);
    // The ticked invoices' IDs, top to bottom.
    std::vector<std::int64_t> tickedIds() const;

  private:
    // Rows read at a time by row(): about what the window shows. A tick reads the screen of
    // its row, so a longer one would slow every tick; the view reads its own batches.
    static constexpr std::size_t kScreen = 40;

    // The value pattern and the periods of this month.
    void loadSettings();
    void PopuleazaListView1();
    // A filter changed: the list read again, the ticks of the invoices still listed kept.
    void filterChanged();
    // The ticked invoices the list no longer holds unticked, the others' cells read again.
    void keepListedTicks();
    void Totaluri_listview();
    void applyRateRule();
    // The ClientID of the chosen client's documents in the chosen currency, as the collection
    // records it: the oldest one's; 0 when it has none.
    std::int64_t clientIdOf(const std::string& client);
    // The ticked invoices in the order the list shows them.
    std::vector<const InvoiceListRow*> tickedInListOrder() const;
    // The selected invoice's row: ticked, as kept, else as listed.
    InvoiceListRow selected();

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    std::filesystem::path companySettings_;
    RateFetch fetch_;
    std::string valuePattern_;

    std::vector<std::string> clients_;
    int clientIndex_ = 0;
    std::string currency_ = "RON (Leu)";
    bool issuedOn_ = false;
    bool dueOn_ = false;
    std::chrono::year_month_day issuedFrom_{};
    std::chrono::year_month_day issuedTo_{};
    std::chrono::year_month_day dueFrom_{};
    std::chrono::year_month_day dueTo_{};
    std::string search_;

    ListModel list_;
    // The rows of one screen, from position screenFirst_.
    std::size_t screenFirst_ = 0;
    std::vector<ListModel::Row> screen_;
    // The ticked invoices by ID, their cells as last listed and the amount to collect.
    std::map<std::int64_t, InvoiceListRow> ticked_;
    std::optional<std::int64_t> selected_;
    // The last header click, for the direction of the next.
    std::optional<std::size_t> sortColumn_;
    bool ascending_ = true;
    std::string editor_;
    std::string rate_;
    bool useInvoiceRate_ = false;
    bool invoiceRateEnabled_ = true;
    std::string invoiceRateCaption_ = "utilizeaza cursul de pe factura";
    // The rate of the one invoice ticked, as listed.
    Amount invoiceRate_;
    std::string total_;
    // The value total_ writes.
    Amount totalValue_;

    std::string txtValoareIncasata_;
    std::string strNumeClient_;
    std::int64_t clientId_ = 0;
};

}  // namespace quorint
