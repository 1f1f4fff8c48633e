#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/collections/InvoiceListRow.h"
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
// are listed, and only those in the chosen currency. Without a client the list is filled only
// once a search or a period narrows it (docs/decisions/0097).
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
    // Chooses client `index` of clients() and refreshes.
    void cboClientNume_Click(int index);
    // The refresh: the list read again, numbered, formatted and totalled; ticks are dropped.
    void cboClientNume_Click();
    int clientIndex() const { return clientIndex_; }

    // "RON (Leu)", "EURO" or "USD".
    void cboSelectieValuta_Click(const std::string& caption);
    const std::string& currency() const { return currency_; }
    // "RON", "EUR", "USD".
    std::string Moneda() const;

    // The period filters; issued and due exclude each other.
    void setIssuedPeriod(bool on, std::chrono::year_month_day from, std::chrono::year_month_day to);
    void setDuePeriod(bool on, std::chrono::year_month_day from, std::chrono::year_month_day to);
    bool issuedPeriod() const { return issuedOn_; }
    bool duePeriod() const { return dueOn_; }
    std::chrono::year_month_day issuedFrom() const { return issuedFrom_; }
    std::chrono::year_month_day issuedTo() const { return issuedTo_; }
    std::chrono::year_month_day dueFrom() const { return dueFrom_; }
    std::chrono::year_month_day dueTo() const { return dueTo_; }
    void txtCautare_Change(const std::string& text);

    const std::vector<InvoiceListRow>& rows() const { return rows_; }
    // Ticks or unticks row `row`; without a client only one row stays ticked, and clicking
    // the ticked one leaves it ticked.
    void tick(std::size_t row, bool ticked);
    // Clicking a row selects it; the amount editor shows its amount while it is ticked.
    void selectRow(std::size_t row);
    std::optional<std::size_t> selectedRow() const { return selected_; }
    // The amount editor over the selected ticked row.
    const std::string& txtValDeIncasat() const { return editor_; }
    bool editorVisible() const;
    // Text typed into the amount editor.
    void txtValDeIncasat_Change(const std::string& text);
    // Column-click sort; the order of the list is the order of the entries at registration.
    void sortBy(Column column, bool ascending);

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
    const std::string& strCursValutarUtilizat() const { return strCursValutarUtilizat_; }
    // The rate in force for the collection; nullopt in lei.
    std::optional<Amount> rateInForce() const;

    const std::string& txtTotalValDeIncasat() const { return total_; }
    std::string lblTotalValoareIncasare() const;

    // "Incasare": true when the collection window is to open.
    bool cmdIncasare_Click();
    // Handed to the collection window.
    const std::string& txtValoareIncasata() const { return txtValoareIncasata_; }
    const std::string& strNumeClient() const { return strNumeClient_; }
    std::int64_t strIDClient_TblDateClienti() const { return strIDClient_; }

    // First registration step, inside the collection's transaction: lowers the rest to pay of
    // each ticked invoice, top to bottom, and returns the Date_Factura text.
    std::string Verifica_Check_Bifate_si_Actualizeaza_rest_plata();
    // Second step: one allocation row per ticked invoice, with the amount as typed.
    void Verifica_Check_Bifate_si_Salvare_Incasare_in_tblIncasaridefalcate(
        std::int64_t collectionId);
    std::vector<std::int64_t> tickedIds() const;

  private:
    // The value pattern and the periods of this month.
    void loadSettings();
    void PopuleazaListView1();
    void Pune_nrcrt_in_listview1();
    void Totaluri_listview();
    void applyRateRule();
    std::string formatted(const std::string& text) const;
    std::size_t tickedCount() const;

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

    std::vector<InvoiceListRow> rows_;
    std::optional<std::size_t> selected_;
    std::string editor_;
    std::string rate_;
    bool useInvoiceRate_ = false;
    bool invoiceRateEnabled_ = true;
    std::string invoiceRateCaption_ = "utilizeaza cursul de pe factura";
    std::string strCursValutarUtilizat_;
    std::string total_;

    std::string txtValoareIncasata_;
    std::string strNumeClient_;
    std::int64_t strIDClient_ = 0;
};

}  // namespace quorint
