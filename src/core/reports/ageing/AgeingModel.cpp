/*
 * Drives the ageing window. refresh loads the list as of the clock's today, and the PDF, export,
 * statement and reminder commands all act on that loaded list, so they show what the last refresh
 * read. table builds the printed layout from the list, with the supplier's line when the supplier
 * can be read and a heading dated with today. The reminder commands reuse cmdFisaClient_Click to
 * turn a row into a client name, and sending to everyone reloads the list only when something went
 * out.
 */
#include "core/reports/ageing/AgeingModel.h"

#include <stdexcept>

#include "core/configuration/SupplierStore.h"
#include "core/output/files/ReportPdf.h"
#include "core/output/files/ReportTable.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/reports/csv/CsvExportFile.h"

namespace quorint {

AgeingModel::AgeingModel(Database& db, Prompter& prompter, const Clock& clock, ReportPdf& pdf,
                         CsvExportFile& exporter, PaymentReminders& reminders)
    : db_(db),
      prompter_(prompter),
      clock_(clock),
      pdf_(pdf),
      exporter_(exporter),
      reminders_(reminders),
      list_(db) {}

void AgeingModel::refresh() {
    try {
        list_.load(LocalDate::today(clock_));
    } catch (const std::runtime_error&) {
        // A failed read leaves an empty list, so the window and any output built after it never
        // show rows from an earlier load.
        list_.clear();
        prompter_.showMessage(MessageIcon::Error, kReadError, kTitle);
    }
}

TableLayout::Table AgeingModel::table() const {
    TableLayout::Table table;
    table.title = kPrintedTitle;
    table.landscape = true;
    try {
        const SupplierRow supplier = SupplierStore(db_).load();
        table.heading.push_back("Firma: " + supplier.FurnizorNume +
                                "   CUI: " + supplier.FurnizorCodFiscal);
    } catch (const std::runtime_error&) {
        // The list prints without the company's line.
    }
    // The day printed here comes from the clock at printing time, the same source refresh counted
    // the days to.
    table.heading.push_back("Rest de plata al facturilor la " +
                            LocalDate::text(LocalDate::today(clock_)) +
                            ", pe zile de la scadenta, in moneda facturilor");
    ReportTable::fill(table, list_, ReportTable::Closing::Kept);
    // The column is picked by AgeingList's column enum, the same order the list's columns are
    // filled in.
    table.columns[AgeingList::kClient].stretches = true;
    return table;
}

std::string AgeingModel::stem() const {
    return "Solduri_clienti_" + LocalDate::iso(LocalDate::today(clock_));
}

std::optional<std::filesystem::path> AgeingModel::cmdPDF_Click() {
    std::string author;
    try {
        author = SupplierStore(db_).load().FurnizorNume;
    } catch (const std::runtime_error&) {
        // The writer's own author then.
    }
    return pdf_.show(table(), stem(), author, list_.valuePattern());
}

std::optional<std::filesystem::path> AgeingModel::cmdExport_Click() {
    return exporter_.exportReport(list_);
}

void AgeingModel::writePdf(const std::filesystem::path& file) {
    // Unlike cmdPDF_Click, a supplier that cannot be read is not caught here, so the caller gets
    // the error and no file is written.
    pdf_.write(table(), SupplierStore(db_).load().FurnizorNume, list_.valuePattern(), file);
}

std::optional<std::string> AgeingModel::cmdFisaClient_Click(std::size_t row) {
    // Any index past the client rows gets a message instead of a name, including the blank and
    // totals rows the list adds after the clients.
    if (row >= list_.rows().size()) {
        prompter_.showMessage(MessageIcon::Information, kChooseClient, kTitle);
        return std::nullopt;
    }
    return list_.rows()[row].ClientNume;
}

std::optional<PaymentReminders::Prepared> AgeingModel::cmdMemento_Click(std::size_t row) {
    const std::optional<std::string> client = cmdFisaClient_Click(row);
    if (!client) return std::nullopt;
    return reminders_.prepare(*client);
}

PaymentReminders::Outcome AgeingModel::cmdMementoToti_Click() {
    const PaymentReminders::Outcome outcome = reminders_.sendAll(list_);
    // The reload happens only when at least one reminder was sent, so the last-reminder column
    // then shows the new day.
    if (outcome.sent > 0) refresh();
    return outcome;
}

}  // namespace quorint
