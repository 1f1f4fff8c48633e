#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "core/output/layouts/TableLayout.h"
#include "core/reports/ageing/AgeingList.h"
#include "core/reports/ageing/PaymentReminders.h"

namespace quorint {

class Clock;
class CsvExportFile;
class Database;
class Prompter;
class ReportPdf;

// The ageing window (frmSolduriClienti): what every client owes by days past due, its PDF and
// CSV, and the payment reminders sent from it, to the chosen client or to every client with
// something past due.
class AgeingModel {
  public:
    static constexpr const char* kTitle = "Solduri clienti pe scadente";
    static constexpr const char* kPrintedTitle = "SOLDURI CLIENTI PE SCADENTE";
    static constexpr const char* kReadError =
        "Soldurile clientilor nu au putut fi citite din baza de date !";
    static constexpr const char* kChooseClient = "Selectati un client din lista !";

    AgeingModel(Database& db, Prompter& prompter, const Clock& clock, ReportPdf& pdf,
                CsvExportFile& exporter, PaymentReminders& reminders);

    // The list as it stands today; told when it cannot be read.
    void refresh();
    const AgeingList& list() const { return list_; }

    TableLayout::Table table() const;
    std::string stem() const;
    std::optional<std::filesystem::path> cmdPDF_Click();
    std::optional<std::filesystem::path> cmdExport_Click();
    void writePdf(const std::filesystem::path& file);

    // The client on row `row` of the list, whose statement is to be shown; empty, having told
    // why, for a row that is no client.
    std::optional<std::string> cmdFisaClient_Click(std::size_t row);
    // The reminder of the client on row `row` of the list, ready for the send dialog; empty,
    // having told why, for a row that is no client or a client with nothing past due.
    std::optional<PaymentReminders::Prepared> cmdMemento_Click(std::size_t row);
    // A reminder to every client with something past due after one question; the list is read
    // again to show the days they went.
    PaymentReminders::Outcome cmdMementoToti_Click();

    PaymentReminders& reminders() { return reminders_; }

  private:
    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    ReportPdf& pdf_;
    CsvExportFile& exporter_;
    PaymentReminders& reminders_;
    AgeingList list_;
};

}  // namespace quorint
