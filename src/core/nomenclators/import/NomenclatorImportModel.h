#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/nomenclators/import/CsvEncoding.h"
#include "core/nomenclators/import/ImportFields.h"
#include "core/nomenclators/import/ImportSource.h"
#include "core/nomenclators/import/ImportSummary.h"

namespace quorint {

class Database;
class Prompter;

// The import window of the nomenclator ("Import clienti din CSV", "Import produse din CSV"):
// a file read with the encoding and separator detected (both changeable), its first rows
// shown, each field of the nomenclator filled from the column whose header names it or from
// the column the user chooses, and "Importa": every row checked, then all of them written in
// one transaction, or none. Rows naming a client or product already there are left out and
// listed.
class NomenclatorImportModel {
  public:
    enum class Kind { Clienti, Produse };

    // Rows of the file the window shows.
    static constexpr std::size_t kPreviewRows = 10;
    // Faults listed in the refusal; the others are counted.
    static constexpr std::size_t kProblemsShown = 20;
    static constexpr const char* kFileFilter = "Fisiere CSV (*.csv *.txt);;Toate fisierele (*)";

    NomenclatorImportModel(Database& db, Prompter& prompter, Kind kind);

    Kind kind() const { return kind_; }
    // "Import clienti din CSV" or "Import produse din CSV".
    std::string caption() const;

    // "Alege fisierul": the file chosen through the prompter, read as Deschide reads it. False
    // when the user cancels or the file cannot be read (told).
    bool Alege_Fisier();
    // Reads `file` whole, detects its encoding and separator and maps the columns by name.
    // False, having told why, when it cannot be read; a file that holds no table is read and
    // its problem() kept, for another encoding or separator may read it.
    bool Deschide(const std::filesystem::path& file);
    bool loaded() const { return source_.loaded(); }
    const std::filesystem::path& file() const { return file_; }

    static const std::vector<CsvEncoding::Encoding>& encodings();
    CsvEncoding::Encoding encoding() const { return source_.encoding(); }
    // Reads the file again in `encoding` and maps the columns by name again.
    void setEncoding(CsvEncoding::Encoding encoding);
    // What the separator choices say: "punct si virgula (;)", "virgula (,)", "tab".
    static std::string separatorName(char separator);
    char separator() const { return source_.separator(); }
    // Reads the file again with `separator` and maps the columns by name again.
    void setSeparator(char separator);
    // Why the file gives no table with these choices; empty when it does.
    const std::string& problem() const { return source_.problem(); }

    const std::vector<std::string>& header() const { return source_.header(); }
    // What a column is called: its header, or "coloana N" when that is empty.
    std::string columnName(std::size_t column) const { return source_.columnName(column); }
    // The rows under the header; the window shows the first kPreviewRows.
    const std::vector<CsvRecord>& rows() const { return source_.rows(); }

    const std::vector<ImportField>& fields() const;
    // Whether a row needs `field`: a product's rate only for a company that pays VAT.
    bool required(std::size_t field) const;
    // The column of each field of fields(), nullopt for none.
    const ImportFields::Mapping& mapping() const { return mapping_; }
    // The user's choice of column for field `field`.
    void map(std::size_t field, std::optional<std::size_t> column);
    // The same by names, as a script gives it: `field` the nomenclator's column ("ClientNume")
    // or the window's caption of the field, letter case and marks aside; `column` a header of
    // the file, else the column's number (1 for the first); empty for no column. False,
    // having told why, when either names nothing or the file gives no table.
    bool mapByName(std::string_view field, std::string_view column);

    // "Importa": checks every row, then writes the rows that are no duplicates, all in one
    // transaction; refuses (nothing written) while a required field has no column or a row
    // holds a fault, each fault named by row and column.
    bool Importa();
    // What the last import did; nullopt before one.
    const std::optional<ImportSummary>& summary() const { return summary_; }
    // The summary as the window and the command line show it: a line with the number added,
    // then one per row left out.
    std::vector<std::string> summaryLines() const;

  private:
    // The columns by their names, after the table was read again.
    void mapByHeader();
    bool refuse(const std::string& text);

    Database& db_;
    Prompter& prompter_;
    Kind kind_;
    bool platitorTVA_ = false;
    std::filesystem::path file_;
    ImportSource source_;
    ImportFields::Mapping mapping_;
    std::optional<ImportSummary> summary_;
};

}  // namespace quorint
