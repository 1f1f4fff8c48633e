#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/output/files/DocumentPdf.h"
#include "core/output/layouts/LayoutInputs.h"
#include "core/output/layouts/TableLayout.h"

namespace quorint {

class Clock;
class Prompter;

// PDF of a report printed as a table (the sales journal, a client statement, the ageing list).
// The file goes where a document's goes (DocumentPdf): the save dialog first when the company's
// SaveFirst is "1" (Show), else the emptied temporary folder with the moment in the name; then
// the system viewer, except for a mail. Nothing is shown to the user when the dialog is cancelled
// or the file cannot be written, and no partly written file stays.
class ReportPdf {
  public:
    ReportPdf(Prompter& prompter, const Clock& clock, DocumentPdf::Place place);

    // The path written under the name `stem` (FileNameStem made safe) and ".pdf"; empty when
    // nothing was written.
    std::optional<std::filesystem::path> show(const TableLayout::Table& table,
                                              const std::string& stem, const std::string& author,
                                              const std::string& valuePattern,
                                              DocumentPdf::Flow flow = DocumentPdf::Flow::Show);
    // Writes the table to `file` without asking. Throws std::runtime_error when it cannot be
    // written, leaving no file.
    void write(const TableLayout::Table& table, const std::string& author,
               const std::string& valuePattern, const std::filesystem::path& file);

  private:
    LayoutInputs inputsFor(const TableLayout::Table& table, const std::string& author,
                           const std::string& valuePattern) const;

    Prompter& prompter_;
    const Clock& clock_;
    DocumentPdf::Place place_;
};

}  // namespace quorint
