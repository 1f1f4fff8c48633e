#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/output/layouts/TableLayout.h"
#include "core/reports/ageing/ClientStatement.h"

namespace quorint {

class Clock;
class CsvExportFile;
class Database;
class Prompter;
class ReportPdf;

// The client statement window (frmFisaClient): a client chosen from the clients of the
// nomenclator and of the documents, a period (or all of the client's history), the statement,
// its PDF and its CSV export.
class ClientStatementModel {
  public:
    static constexpr const char* kTitle = "Fisa client";
    static constexpr const char* kPrintedTitle = "FISA CLIENT";
    static constexpr const char* kReadError =
        "Fisa clientului nu a putut fi citita din baza de date !";
    static constexpr const char* kWrongPeriod =
        "Data de inceput a perioadei este dupa data de sfarsit !";
    static constexpr const char* kNoClient = "Alegeti un client !";

    ClientStatementModel(Database& db, Prompter& prompter, const Clock& clock, ReportPdf& pdf,
                         CsvExportFile& exporter);

    // Opening: the list of clients, none chosen, the period from the first day of the current
    // year to today.
    void Form_Load();
    const std::vector<std::string>& clients() const { return clients_; }

    // A client chosen or typed (its name as a search compares names, or its fiscal code), known
    // from then on by its name as the nomenclator or its documents write it, and the period,
    // both days included (yyyy-MM-dd; empty `from` and `to` for all of the client's history):
    // the statement is read again. False, having told why, when it cannot be.
    bool choose(const std::string& client, const std::string& from, const std::string& to);
    const std::string& client() const { return client_; }
    const std::string& from() const { return from_; }
    const std::string& to() const { return to_; }
    // The first day of the current year and today (yyyy-MM-dd).
    std::pair<std::string, std::string> currentYear() const;

    const ClientStatement& statement() const { return statement_; }

    // The statement as it prints: the company, the client and the period under the title,
    // portrait.
    static TableLayout::Table tableOf(Database& db, const ClientStatement& statement,
                                      const std::string& from, const std::string& to);
    // "Fisa_client_<client's letters>_<from>_<to>".
    static std::string stemOf(const std::string& client, const std::string& from,
                              const std::string& to);

    // The PDF, shown; the path written, empty when nothing was (no client chosen: told).
    std::optional<std::filesystem::path> cmdPDF_Click();
    // The CSV in tmp/, opened by the system.
    std::optional<std::filesystem::path> cmdExport_Click();
    // The PDF to `file`, without asking (quorint-cli). Throws std::runtime_error.
    void writePdf(const std::filesystem::path& file);

  private:
    bool reload();
    // The client's name as written, for a name or fiscal code typed; as typed when no client
    // has it.
    std::string nameOf(const std::string& typed);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    ReportPdf& pdf_;
    CsvExportFile& exporter_;
    std::vector<std::string> clients_;
    std::string client_;
    std::string from_;
    std::string to_;
    ClientStatement statement_;
};

}  // namespace quorint
