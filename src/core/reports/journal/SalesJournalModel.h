#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/output/layouts/TableLayout.h"
#include "core/reports/journal/SalesJournal.h"

namespace quorint {

class Clock;
class CsvExportFile;
class Database;
class Prompter;
class ReportPdf;

// The sales journal window (frmJurnalVanzari): the journal of a period, its PDF (landscape,
// with page totals and the totals carried from page to page) and its CSV export.
class SalesJournalModel {
  public:
    static constexpr const char* kTitle = "Jurnal de vanzari";
    static constexpr const char* kPrintedTitle = "JURNAL DE VANZARI";
    static constexpr const char* kReadError =
        "Jurnalul de vanzari nu a putut fi citit din baza de date !";
    static constexpr const char* kWrongPeriod =
        "Data de inceput a perioadei este dupa data de sfarsit !";

    SalesJournalModel(Database& db, Prompter& prompter, const Clock& clock, ReportPdf& pdf,
                      CsvExportFile& exporter);

    // Opening: the current month.
    void Form_Load();
    // The period, both days included (yyyy-MM-dd), read at once. A period that ends before it
    // begins, or a journal that cannot be read, is told and leaves the journal empty; false then.
    bool setPeriod(const std::string& from, const std::string& to);

    const std::string& from() const { return from_; }
    const std::string& to() const { return to_; }
    const SalesJournal& journal() const { return journal_; }

    // The journal as it prints: the company and the period under the title, the rows of the
    // invoices with page totals, landscape.
    TableLayout::Table table() const;
    // The name of its files, without the ending: "Jurnal_vanzari_<from>_<to>".
    std::string stem() const;

    // The PDF, shown; the path written, empty when nothing was.
    std::optional<std::filesystem::path> cmdPDF_Click();
    // The CSV in tmp/, opened by the system; the path written, empty on failure.
    std::optional<std::filesystem::path> cmdExport_Click();
    // The PDF to `file`, without asking (quorint-cli). Throws std::runtime_error.
    void writePdf(const std::filesystem::path& file);

  private:
    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    ReportPdf& pdf_;
    CsvExportFile& exporter_;
    std::string from_;
    std::string to_;
    SalesJournal journal_;
};

}  // namespace quorint
