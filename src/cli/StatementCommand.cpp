/*
 * Builds the "statement" and "ageing" commands over the same models the windows use. Each run
 * creates a report PDF writer and a CSV exporter for the company's place, hands them to the model,
 * and prints the model's result in the first form asked for, checked in this order: PDF file, CSV
 * file, JSON, then a tab-separated table. partOf turns one currency part of a statement into JSON,
 * with every amount formatted by the statement's value pattern. pdfWritten turns a runtime_error
 * from writing into a refusal on the error stream.
 */
#include "cli/StatementCommand.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "cli/CliApplication.h"
#include "cli/ReportOutput.h"
#include "core/output/files/ReportPdf.h"
#include "core/platform/ListSeparator.h"
#include "core/platform/LocalDate.h"
#include "core/reports/ageing/AgeingModel.h"
#include "core/reports/ageing/ClientDirectory.h"
#include "core/reports/ageing/ClientStatementModel.h"
#include "core/reports/csv/CsvExportFile.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

// One currency part as a JSON object: its opening balance, period totals and closing balance, and
// under "rows" one object per entry, all amounts as text in `pattern`.
Json partOf(const ClientStatement::Part& part, const std::string& pattern) {
    const auto amount = [&pattern](const Amount& value) {
        return AmountText::format(value, pattern);
    };
    Json rows = Json::array();
    for (const ClientStatement::Entry& entry : part.entries) {
        // A collection fills only Credit and any other entry only Debit, the unused column staying
        // an empty string; Sold is the running balance after the entry.
        rows.push_back({{"Data", entry.date},
                        {"Document", entry.document},
                        {"Scadenta", entry.due},
                        {"Explicatii", entry.details},
                        {"Debit", entry.collection ? "" : amount(entry.debit)},
                        {"Credit", entry.collection ? amount(entry.credit) : ""},
                        {"Sold", amount(entry.balance)}});
    }
    return {{"Moneda", part.currency},           {"SoldInitial", amount(part.opening)},
            {"Debit", amount(part.debit)},       {"Credit", amount(part.credit)},
            {"SoldFinal", amount(part.closing)}, {"rows", rows}};
}

}  // namespace

StatementCommand::StatementCommand(Database& db, Prompter& prompter, const Clock& clock,
                                   DocumentPdf::Place place, std::ostream& out, std::ostream& err)
    : db_(db), prompter_(prompter), clock_(clock), place_(std::move(place)), out_(out), err_(err) {}

// Only std::runtime_error is caught; any other exception leaves this method. On success the file
// path is printed on the output stream, so a script can pick it up.
int StatementCommand::pdfWritten(const std::function<void()>& write, const std::string& file) {
    try {
        write();
    } catch (const std::runtime_error& e) {
        err_ << "quorint-cli: PDF-ul nu a putut fi scris: " << e.what() << '\n';
        return CliApplication::kRefused;
    }
    out_ << file << '\n';
    return CliApplication::kDone;
}

int StatementCommand::statement(const std::string& client, const std::optional<std::string>& from,
                                const std::optional<std::string>& to, bool json,
                                const ReportOptions& options) {
    // The client may be given by name or fiscal code. From here on the found name is used, so the
    // JSON "client" and the "Client:" line show that name, not the typed text.
    const std::optional<std::string> name = ClientDirectory(db_).find(client);
    if (!name) {
        err_ << "quorint-cli: nu exista clientul \"" << client
             << "\" (nici in nomenclator, nici pe documente)\n";
        return CliApplication::kRefused;
    }
    ReportPdf pdf(prompter_, clock_, place_);
    CsvExportFile exporter(place_.home, prompter_, clock_, ListSeparator::regional());
    ClientStatementModel model(db_, prompter_, clock_, pdf, exporter);
    // Missing bounds are passed as empty strings; the header documents this case as covering the
    // client's whole history.
    if (!model.choose(*name, from.value_or(""), to.value_or(""))) return CliApplication::kRefused;
    const ClientStatement& statement = model.statement();
    // --pdf wins over --csv, and both win over --json; the table is printed only when none of them
    // is given.
    if (options.pdf) {
        // The lambda holds `model` by reference. pdfWritten calls it before returning, so the
        // model is still alive when it runs.
        return pdfWritten([&] { model.writePdf(*options.pdf); }, *options.pdf);
    }
    if (options.csv) return ReportOutput::csv(statement, *options.csv, out_, err_);
    if (json) {
        Json parts = Json::array();
        for (const ClientStatement::Part& part : statement.parts()) {
            parts.push_back(partOf(part, statement.valuePattern()));
        }
        Json open = Json::array();
        for (const ClientStatement::OpenInvoice& invoice : statement.openInvoices()) {
            open.push_back(
                {{"Moneda", invoice.currency},
                 {"Data", invoice.date},
                 {"Document", invoice.document},
                 {"Scadenta", invoice.due},
                 {"Total", AmountText::format(invoice.total, statement.valuePattern())},
                 {"RestDePlata", AmountText::format(invoice.rest, statement.valuePattern())},
                 {"ZileDepasire", invoice.daysOverdue}});
        }
        // A bound that was not given is written as JSON null, not as an empty string.
        out_ << Json{{"client", *name},
                     {"from", from ? Json(*from) : Json()},
                     {"to", to ? Json(*to) : Json()},
                     {"parts", parts},
                     {"openInvoices", open}}
                    .dump(2)
             << '\n';
        return CliApplication::kDone;
    }
    out_ << "Client:\t" << *name << '\n';
    ReportOutput::table(statement, out_);
    return CliApplication::kDone;
}

// Unlike statement, ageing takes no client or period: refresh recomputes the list for today before
// it is read.
int StatementCommand::ageing(bool json, const ReportOptions& options) {
    ReportPdf pdf(prompter_, clock_, place_);
    CsvExportFile exporter(place_.home, prompter_, clock_, ListSeparator::regional());
    // AgeingModel needs a PaymentReminders, so one is built here on the same PDF writer.
    PaymentReminders reminders(db_, prompter_, clock_, pdf, {});
    AgeingModel model(db_, prompter_, clock_, pdf, exporter, reminders);
    model.refresh();
    const AgeingList& list = model.list();
    if (options.pdf) return pdfWritten([&] { model.writePdf(*options.pdf); }, *options.pdf);
    if (options.csv) return ReportOutput::csv(list, *options.csv, out_, err_);
    if (json) {
        // "date" is today by the injected clock, in ISO form, so a test clock fixes it.
        out_ << Json{{"date", LocalDate::iso(LocalDate::today(clock_))},
                     {"rows", ReportOutput::dataRows(list)},
                     {"totals", ReportOutput::totalsRows(list)}}
                    .dump(2)
             << '\n';
        return CliApplication::kDone;
    }
    ReportOutput::table(list, out_);
    return CliApplication::kDone;
}

// Both commands are declared on the company. Only statement takes --client and a period; ageing
// takes the output options alone.
std::vector<CommandDeclaration> StatementCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"statement"},
                          "fisa clientului: pe moneda soldul dinaintea perioadei, fiecare factura "
                          "si incasare neanulata cu soldul dupa ea, soldul final, apoi facturile "
                          "neachitate; fara perioada, tot istoricul");
    commands.back().onCompany().required(
        "--client", "NUME|CUI", "clientul, dupa codul fiscal (cu sau fara RO) sau dupa nume");
    ReportOptions::declarePeriod(commands.back(), false);
    ReportOptions::declareOutputs(commands.back());
    commands.emplace_back(std::vector<std::string>{"ageing"},
                          "cat datoreaza azi fiecare client dupa zilele de intarziere (nescadent, "
                          "1-30, 31-60, 61-90, peste 90), pe client si moneda, cu ziua ultimei "
                          "notificari de plata");
    ReportOptions::declareOutputs(commands.back().onCompany());
    return commands;
}

}  // namespace quorint
