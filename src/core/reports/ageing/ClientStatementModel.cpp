/*
 * Backs the client statement window by keeping the chosen client and period, loading a
 * ClientStatement for them, and turning it into a printable table for the PDF writer or handing it
 * to the CSV exporter. Form_Load resets the state and fills the client list. choose() stores a
 * client and period and reloads the statement, and the PDF and export commands then work from
 * whatever statement was last loaded. tableOf() and stemOf() are static, so the payment reminders
 * print a statement with the same heading and file name.
 */
#include "core/reports/ageing/ClientStatementModel.h"

#include <chrono>
#include <stdexcept>

#include "core/configuration/SupplierStore.h"
#include "core/output/files/FileNameStem.h"
#include "core/output/files/ReportPdf.h"
#include "core/output/files/ReportTable.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/reports/SortKey.h"
#include "core/reports/ageing/ClientDirectory.h"
#include "core/reports/csv/CsvExportFile.h"

namespace quorint {

namespace {

// Turns a date into dd.MM.yyyy through its sort key (yyyyMMdd...), so "2024-03-05" gives
// "05.03.2024". A text that holds no date is shown unchanged.
std::string shownDay(const std::string& iso) {
    const std::string key = SortKey::date(iso);
    if (key.empty()) return iso;
    return key.substr(6, 2) + "." + key.substr(4, 2) + "." + key.substr(0, 4);
}

}  // namespace

ClientStatementModel::ClientStatementModel(Database& db, Prompter& prompter, const Clock& clock,
                                           ReportPdf& pdf, CsvExportFile& exporter)
    : db_(db), prompter_(prompter), clock_(clock), pdf_(pdf), exporter_(exporter), statement_(db) {}

std::pair<std::string, std::string> ClientStatementModel::currentYear() const {
    using namespace std::chrono;
    // With today at 2024-06-15 this gives {"2024-01-01", "2024-06-15"}; today comes from the
    // injected clock.
    const year_month_day today = LocalDate::today(clock_);
    return {LocalDate::iso(year_month_day{today.year(), January, day{1}}), LocalDate::iso(today)};
}

void ClientStatementModel::Form_Load() {
    client_.clear();
    statement_.clear();
    // The period is reset to the current year on every opening, whatever was chosen before.
    std::tie(from_, to_) = currentYear();
    try {
        clients_ = ClientDirectory(db_).names();
    } catch (const std::runtime_error&) {
        clients_.clear();
        prompter_.showMessage(MessageIcon::Error, kReadError, kTitle);
    }
}

std::string ClientStatementModel::nameOf(const std::string& typed) {
    // An empty text stays empty, so choose() then leaves no client and reload() loads nothing. A
    // lookup that fails or finds nobody keeps the text as typed, and the statement is read under
    // it.
    if (typed.empty()) return typed;
    try {
        return ClientDirectory(db_).find(typed).value_or(typed);
    } catch (const std::runtime_error&) {
        return typed;
    }
}

bool ClientStatementModel::choose(const std::string& client, const std::string& from,
                                  const std::string& to) {
    // The client is resolved before reload(), so the statement, the heading and the file name all
    // use the name as stored.
    client_ = nameOf(client);
    from_ = from;
    to_ = to;
    return reload();
}

bool ClientStatementModel::reload() {
    statement_.clear();
    // With no client the statement stays empty and false is returned without a message.
    if (client_.empty()) return false;
    // Dates are compared through their sort keys, not as raw text. The check applies only when
    // both ends are given, since an open end means from the start or up to now.
    if (!from_.empty() && !to_.empty() && SortKey::date(from_) > SortKey::date(to_)) {
        prompter_.showMessage(MessageIcon::Warning, kWrongPeriod, kTitle);
        return false;
    }
    try {
        statement_.load(client_, from_, to_, LocalDate::today(clock_));
        return true;
    } catch (const std::runtime_error&) {
        // The statement is cleared again, so a half-loaded statement is never printed or exported.
        statement_.clear();
        prompter_.showMessage(MessageIcon::Error, kReadError, kTitle);
        return false;
    }
}

TableLayout::Table ClientStatementModel::tableOf(Database& db, const ClientStatement& statement,
                                                 const std::string& from, const std::string& to) {
    TableLayout::Table table;
    table.title = kPrintedTitle;
    try {
        const SupplierRow supplier = SupplierStore(db).load();
        table.heading.push_back("Furnizor: " + supplier.FurnizorNume +
                                "   CUI: " + supplier.FurnizorCodFiscal);
    } catch (const std::runtime_error&) {
        // The statement prints without the company's line.
    }
    try {
        // When the contact cannot be read, the heading falls back to the name the statement was
        // loaded for.
        const ClientDirectory::Contact contact = ClientDirectory(db).contactOf(statement.client());
        std::string client = "Client: " + contact.ClientNume;
        if (!contact.ClientCodFiscal.empty()) client += "   CUI: " + contact.ClientCodFiscal;
        table.heading.push_back(client);
        std::string address = contact.ClientSediu;
        // Seat and county are joined with a comma only when both are present; an empty address
        // adds no line.
        if (!contact.ClientJudet.empty()) {
            address += (address.empty() ? "" : ", ") + contact.ClientJudet;
        }
        if (!address.empty()) table.heading.push_back("Adresa: " + address);
    } catch (const std::runtime_error&) {
        table.heading.push_back("Client: " + statement.client());
    }
    // When both ends are empty, the heading names the whole history. One empty end prints as
    // "inceput" or "prezent", so an empty from with to 2024-06-15 gives "Perioada: inceput -
    // 15.06.2024".
    table.heading.push_back(
        from.empty() && to.empty()
            ? std::string("Perioada: toate documentele clientului")
            : "Perioada: " + (from.empty() ? std::string("inceput") : shownDay(from)) + " - " +
                  (to.empty() ? std::string("prezent") : shownDay(to)));
    // The columns come from ReportTable::fill, so the fifth column can be marked stretching only
    // after it.
    ReportTable::fill(table, statement, ReportTable::Closing::Kept);
    table.columns[4].stretches = true;
    return table;
}

std::string ClientStatementModel::stemOf(const std::string& client, const std::string& from,
                                         const std::string& to) {
    std::string stem = "Fisa_client_" + FileNameStem::lettersOnly(client);
    // The period is appended when at least one end is given; from "2024-01-01" with an empty to
    // makes the stem end in "_2024-01-01_".
    if (!from.empty() || !to.empty()) stem += "_" + from + "_" + to;
    return stem;
}

std::optional<std::filesystem::path> ClientStatementModel::cmdPDF_Click() {
    if (client_.empty()) {
        prompter_.showMessage(MessageIcon::Information, kNoClient, kTitle);
        return std::nullopt;
    }
    std::string author;
    try {
        author = SupplierStore(db_).load().FurnizorNume;
    } catch (const std::runtime_error&) {
        // The writer's own author then.
    }
    // The table is rebuilt from the current statement on each click, so it reflects the last
    // choose() or Form_Load.
    return pdf_.show(tableOf(db_, statement_, from_, to_), stemOf(client_, from_, to_), author,
                     statement_.valuePattern());
}

std::optional<std::filesystem::path> ClientStatementModel::cmdExport_Click() {
    if (client_.empty()) {
        prompter_.showMessage(MessageIcon::Information, kNoClient, kTitle);
        return std::nullopt;
    }
    // The statement is exported as loaded; a missing client is refused before this point.
    return exporter_.exportReport(statement_);
}

void ClientStatementModel::writePdf(const std::filesystem::path& file) {
    // Unlike cmdPDF_Click, this does not catch a supplier that cannot be read, so its
    // std::runtime_error reaches the caller.
    pdf_.write(tableOf(db_, statement_, from_, to_), SupplierStore(db_).load().FurnizorNume,
               statement_.valuePattern(), file);
}

}  // namespace quorint
