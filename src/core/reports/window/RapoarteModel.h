#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "core/documents/DocumentStore.h"
#include "core/reports/ListFilter.h"
#include "core/reports/ListModel.h"
#include "core/reports/csv/CsvExport.h"
#include "core/reports/window/ReportRowActions.h"

namespace quorint {

class CancelRestoreModel;
class Clock;
class CsvExportFile;
class Database;
class EfacturaExport;
class Prompter;
class SpvService;

// The reports window (frmRapoarte): four tabs over two lists, the documents of a type
// (proformas, invoices, delivery notes) and the collections, with their filters, and the
// actions on a chosen row. Every filter change refreshes its list; a tab change refreshes both
// and resets every filter.
class RapoarteModel {
  public:
    enum class Tab { Proforme = 0, Facturi = 1, Avize = 2, Incasari = 3 };
    enum class InvoiceKind { Toate, Normale, Storno };

    static constexpr std::array<const char*, 4> kCaptions{"Raport Proforme", "Raport Facturi",
                                                          "Raport Avize", "Raport Incasari"};
    // The currency choices of both lists; the first keeps every currency.
    static constexpr std::array<const char*, 4> kCurrencies{"...toate ...", "RON (Leu)", "EURO",
                                                            "USD"};
    // The e-Factura states the invoices list may be narrowed to; the first keeps every state.
    static constexpr std::array<const char*, 6> kSpvStates{
        "...toate ...", "netrimis", "in prelucrare", "ok", "nok", "necunoscut"};
    // The collection kinds; the first keeps every kind.
    static constexpr std::array<const char*, 7> kCollectionKinds{
        "... toate ...", "Chitanta",        "Ordin de Plata", "Bilet la Ordin",
        "CEC",           "Transfer bancar", "Bon Fiscal"};

    // The document type whose series a tab lists (0 "Proforma", 1 "Factura", 2 "Aviz").
    static Tab tabOf(const std::string& tipDocument);

    RapoarteModel(Database& db, const Clock& clock, ReportRowActions& actions,
                  CancelRestoreModel& cancelRestore, CsvExportFile& exporter);

    // Opening: every period picker on the current month, every filter at "toate", the invoices
    // tab shown.
    void Form_Load();
    // A tab chosen: both lists refreshed with every filter reset.
    void SSTab1_Click(Tab tab);

    Tab tab() const { return tab_; }
    const char* caption() const { return kCaptions[static_cast<std::size_t>(tab_)]; }
    // The documents' type of the tab ("Factura storno" under that kind); empty on collections.
    std::string strTipDocument() const;

    ListModel& documents() { return documents_; }
    ListModel& collections() { return collections_; }

    // The documents list's filters.
    void setInvoiceKind(InvoiceKind kind);
    // "achitate integral" and "cu rest de plata" are offered except for reversal invoices.
    bool paidChoicesEnabled() const { return kind_ != InvoiceKind::Storno; }
    void setPaid(ListFilter::Paid paid);
    void setCancelled(ListFilter::Cancelled cancelled);
    // A position in kCurrencies.
    void setCurrency(std::size_t choice);
    void setSearch(const std::string& text);
    // A period box ticked (the other unticked) or unticked (Period::None), with its pickers'
    // days as yyyy-MM-dd.
    void setPeriod(ListFilter::Period period, const std::string& from, const std::string& to);
    // A position in kSpvStates; only invoices carry a state.
    void setSpv(std::size_t choice);

    // The collections list's filters.
    void setCollectionCurrency(std::size_t choice);
    void setCollectionCancelled(ListFilter::Cancelled cancelled);
    // A position in kCollectionKinds.
    void setCollectionKind(std::size_t choice);
    void setCollectionSearch(const std::string& text);
    void setCollectionPeriod(bool ticked, const std::string& from, const std::string& to);

    // The first and last day of the current month, yyyy-MM-dd, where every picker starts.
    std::pair<std::string, std::string> currentMonth() const;

    // Row actions. A row is one the list shows; the totals rows do nothing.
    void cmdPDF_Click(const ListModel::Row& row, bool forced = false);
    std::optional<ReportRowActions::Mail> cmdEmail_Click(const ListModel::Row& row);
    void cmdPDF_2_Click(const ListModel::Row& row);
    std::optional<ReportRowActions::Mail> cmdEmail_2_Click(const ListModel::Row& row);

    // The e-Factura action of the documents list, offered once an exporter is given; its save
    // dialog proposes a file in `folder`.
    void offerEfactura(EfacturaExport& exporter, std::filesystem::path folder);
    // Whether the row is one the exporter takes: a document row of an invoice of any kind.
    bool efacturaOffered(const ListModel::Row& row) const;
    // The chosen invoice as e-Factura XML, where the user chooses; false when nothing was
    // written (not offered, cancelled, or refused with the reason shown).
    bool cmdEfactura_Click(const ListModel::Row& row);

    // The e-Factura online system's actions on the invoices, offered once a service is given;
    // `prompter` tells what they did.
    void offerSpv(SpvService& service, Prompter& prompter);
    // The invoices tab with a service: the list's action on its unsent invoices.
    bool spvOffered() const;
    // A document row of an invoice of any kind on the invoices tab.
    bool spvOffered(const ListModel::Row& row) const;
    // "Trimite in SPV": the chosen invoice exported and uploaded, the user told its index, the
    // list read again; false when nothing went up (the reason told by the service).
    bool cmdSpv_Click(const ListModel::Row& row);
    // The invoices the list keeps that were never sent and are not cancelled, oldest first,
    // after one question naming how many; the user told how many went up and the list read
    // again. False when none went up.
    bool cmdSpvNetrimise_Click();

    // Cancels the chosen document or collection, or restores it when it is cancelled, and
    // refreshes its list; false when nothing changed.
    bool cmdAnulare_Click(const ListModel::Row& row);
    bool cmdAnulare_2_Click(const ListModel::Row& row);

    // The list of the view shown, as shown, to a CSV file opened by the system program.
    std::optional<std::string> cmdExport_Listview1(const CsvExport::Progress& progress = {});
    std::optional<std::string> cmdExport_Listview2(const CsvExport::Progress& progress = {});

    // The row of the stored document in the documents list, wherever the list shows it; empty
    // when the list does not show it.
    std::optional<ListModel::Row> rowOf(const DocumentStore::Key& key);
    std::optional<ListModel::Row> rowOf(std::int64_t id);

    // Another user wrote `tables` (lower-cased names, as Database::writtenByOthers gives
    // them): the lists showing them are read again, filters, search and sort kept. Says which.
    struct Reread {
        bool documents = false;
        bool collections = false;
    };
    Reread othersWrote(const std::set<std::string>& tables);

    // The text of a row's cell under `header`; empty when the list has no such column.
    std::string cell(const ListModel& list, const ListModel::Row& row,
                     const std::string& header) const;

  private:
    void applyDocumentsQuery();
    // A filter of a list changed and the list refreshed; `columnsFollow` when the change
    // calls for other columns (the paid state, the due-date period).
    void changeDocuments(const std::function<void(ListFilter&)>& change,
                         bool columnsFollow = false);
    void changeCollections(const std::function<void(ListFilter&)>& change);
    void refreshDocuments();
    void refreshCollections();
    static std::string currencyCode(std::size_t choice);

    Database& db_;
    const Clock& clock_;
    ReportRowActions& actions_;
    CancelRestoreModel& cancelRestore_;
    CsvExportFile& exporter_;
    EfacturaExport* efactura_ = nullptr;
    SpvService* spv_ = nullptr;
    Prompter* spvPrompter_ = nullptr;
    std::filesystem::path efacturaFolder_{};
    Tab tab_ = Tab::Facturi;
    InvoiceKind kind_ = InvoiceKind::Toate;
    ListModel documents_;
    ListModel collections_;
};

}  // namespace quorint
