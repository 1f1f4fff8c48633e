/*
 * Builds the sales journal window's data: the chosen period, the SalesJournal read for it, and the
 * printable table and file name made from them. setPeriod must run before table, stem or the PDF
 * and CSV commands, because they all read from_, to_ and the journal it loads. table() reads the
 * supplier's name and fiscal code for its heading and lets ReportTable fill the rows, then marks
 * which columns get page sums. The PDF and CSV commands pass that table or the journal to the
 * injected ReportPdf and CsvExportFile.
 */
#include "core/reports/journal/SalesJournalModel.h"

#include <chrono>
#include <stdexcept>

#include "core/configuration/SupplierStore.h"
#include "core/output/files/ReportPdf.h"
#include "core/output/files/ReportTable.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/reports/SortKey.h"
#include "core/reports/csv/CsvExportFile.h"

namespace quorint {

namespace {

// Turns a yyyy-MM-dd day into the dd.MM.yyyy form the heading prints. It reorders the sort key's
// characters 6-7, 4-5 and 0-3 with dots between them. When the text gives no key, it is printed
// unchanged.
std::string shownDay(const std::string& iso) {
    const std::string key = SortKey::date(iso);
    if (key.empty()) return iso;
    return key.substr(6, 2) + "." + key.substr(4, 2) + "." + key.substr(0, 4);
}

}  // namespace

SalesJournalModel::SalesJournalModel(Database& db, Prompter& prompter, const Clock& clock,
                                     ReportPdf& pdf, CsvExportFile& exporter)
    : db_(db), prompter_(prompter), clock_(clock), pdf_(pdf), exporter_(exporter), journal_(db) {}

void SalesJournalModel::Form_Load() {
    using namespace std::chrono;
    // The chrono `last` specifier gives the month's true last day, so a February of a leap year
    // runs from day 1 to day 29.
    const year_month_day today = LocalDate::today(clock_);
    setPeriod(LocalDate::iso(year_month_day{today.year(), today.month(), day{1}}),
              LocalDate::iso(year_month_day{today.year() / today.month() / last}));
}

bool SalesJournalModel::setPeriod(const std::string& from, const std::string& to) {
    // The period is kept even when it is refused, so stem() and the printed heading still name
    // what the user asked for.
    from_ = from;
    to_ = to;
    if (SortKey::date(from) > SortKey::date(to)) {
        // Clearing keeps the previous period's rows from being shown or exported under the new
        // dates.
        journal_.clear();
        prompter_.showMessage(MessageIcon::Warning, kWrongPeriod, kTitle);
        return false;
    }
    try {
        journal_.load(from, to);
        return true;
    } catch (const std::runtime_error&) {
        // A failed read leaves an empty journal rather than a partial one, and the user is told.
        journal_.clear();
        prompter_.showMessage(MessageIcon::Error, kReadError, kTitle);
        return false;
    }
}

TableLayout::Table SalesJournalModel::table() const {
    TableLayout::Table table;
    table.title = kPrintedTitle;
    table.landscape = true;
    std::string company;
    try {
        // If the supplier cannot be read, company stays empty and no "Firma:" line is added.
        const SupplierRow supplier = SupplierStore(db_).load();
        company = supplier.FurnizorNume + "   CUI: " + supplier.FurnizorCodFiscal;
    } catch (const std::runtime_error&) {
        // The journal prints without the company's line.
    }
    if (!company.empty()) table.heading.push_back("Firma: " + company);
    table.heading.push_back("Perioada: " + shownDay(from_) + " - " + shownDay(to_) +
                            "     Sume in lei");
    ReportTable::fill(table, journal_, ReportTable::Closing::LeftOut);
    // Every column is printed: the total in lei and the amounts are summed on each page.
    table.columns[SalesJournal::kTotal].summed = true;
    // The amount columns come straight after the fixed columns, so amount column a sits at index
    // kFixedColumns + a.
    for (std::size_t a = 0; a < journal_.amountColumns().size(); ++a) {
        table.columns[SalesJournal::kFixedColumns + a].summed = true;
    }
    table.columns[SalesJournal::kClient].stretches = true;
    table.pageTotals = SalesJournal::kClient;
    return table;
}

std::string SalesJournalModel::stem() const { return "Jurnal_vanzari_" + from_ + "_" + to_; }

std::optional<std::filesystem::path> SalesJournalModel::cmdPDF_Click() {
    std::string author;
    try {
        // On a failed read the author stays empty.
        author = SupplierStore(db_).load().FurnizorNume;
    } catch (const std::runtime_error&) {
        // The writer's own author then.
    }
    return pdf_.show(table(), stem(), author, journal_.valuePattern());
}

std::optional<std::filesystem::path> SalesJournalModel::cmdExport_Click() {
    return exporter_.exportReport(journal_);
}

void SalesJournalModel::writePdf(const std::filesystem::path& file) {
    // Unlike cmdPDF_Click, a supplier read failure is not caught here, so it reaches the caller.
    pdf_.write(table(), SupplierStore(db_).load().FurnizorNume, journal_.valuePattern(), file);
}

}  // namespace quorint
