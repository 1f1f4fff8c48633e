/*
 * Prints the sales journal of a period for "journal sales" by building the PDF writer, CSV
 * exporter and SalesJournalModel a window would use, then writing the model's journal in exactly
 * one form. The form is chosen in a fixed order: a PDF path wins over a CSV target, which wins
 * over JSON, and the tab-separated table is the fallback. Every form reads the one journal the
 * model holds once setPeriod has accepted the period.
 */
#include "cli/JournalCommand.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "cli/CliApplication.h"
#include "cli/ReportOutput.h"
#include "core/output/files/ReportPdf.h"
#include "core/platform/ListSeparator.h"
#include "core/reports/csv/CsvExportFile.h"
#include "core/reports/journal/SalesJournalModel.h"

namespace quorint {

JournalCommand::JournalCommand(Database& db, Prompter& prompter, const Clock& clock,
                               DocumentPdf::Place place, std::ostream& out, std::ostream& err)
    : db_(db), prompter_(prompter), clock_(clock), place_(std::move(place)), out_(out), err_(err) {}

int JournalCommand::sales(const std::string& from, const std::string& to, bool json,
                          const ReportOptions& options) {
    ReportPdf pdf(prompter_, clock_, place_);
    CsvExportFile exporter(place_.home, prompter_, clock_, ListSeparator::regional());
    SalesJournalModel model(db_, prompter_, clock_, pdf, exporter);
    // A period the model refuses ends the command before any output is written.
    if (!model.setPeriod(from, to)) return CliApplication::kRefused;
    const SalesJournal& journal = model.journal();
    // The PDF path is printed only after the file has been written, so a script sees either a path
    // or an error line, never both.
    if (options.pdf) {
        try {
            model.writePdf(*options.pdf);
        } catch (const std::runtime_error& e) {
            err_ << "quorint-cli: PDF-ul nu a putut fi scris: " << e.what() << '\n';
            return CliApplication::kRefused;
        }
        out_ << *options.pdf << '\n';
        return CliApplication::kDone;
    }
    // ReportOutput::csv returns its own exit code, so a failed write is reported there and not
    // here.
    if (options.csv) return ReportOutput::csv(journal, *options.csv, out_, err_);
    if (json) {
        // A journal without a totals row gives an empty array here, and "total" then becomes JSON
        // null instead of reading front() of nothing.
        const nlohmann::json totals = ReportOutput::totalsRows(journal);
        out_ << nlohmann::json{{"from", from},
                               {"to", to},
                               {"rows", ReportOutput::dataRows(journal)},
                               {"total", totals.empty() ? nlohmann::json() : totals.front()}}
                    .dump(2)
             << '\n';
        return CliApplication::kDone;
    }
    ReportOutput::table(journal, out_);
    return CliApplication::kDone;
}

std::vector<CommandDeclaration> JournalCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"journal", "sales"},
                          "jurnalul de vanzari al facturilor emise in perioada, de orice fel, in "
                          "ordinea datei, cu totalurile la sfarsit; sumele in lei ca pe facturi");
    ReportOptions::declarePeriod(commands.back().onCompany(), true);
    ReportOptions::declareOutputs(commands.back());
    return commands;
}

}  // namespace quorint
