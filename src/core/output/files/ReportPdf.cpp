/*
 * Writes a table report to a PDF. show makes the stem safe and chooses the file as other documents
 * do. It calls write, remembers a chosen folder and opens the viewer except for a mail. write
 * draws the table with inputs built from the table's title, the author, the value pattern and the
 * place, and it removes the file when drawing throws.
 */
#include "core/output/files/ReportPdf.h"

#include <stdexcept>
#include <system_error>

#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/settings/Setting.h"
#include "core/output/files/FileNameStem.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace fs = std::filesystem;

ReportPdf::ReportPdf(Prompter& prompter, const Clock& clock, DocumentPdf::Place place)
    : prompter_(prompter), clock_(clock), place_(std::move(place)) {}

std::optional<fs::path> ReportPdf::show(const TableLayout::Table& table, const std::string& stem,
                                        const std::string& author, const std::string& valuePattern,
                                        DocumentPdf::Flow flow) {
    try {
        // The stem comes from the caller, so it is made safe here: "a/b" becomes "a_b".
        const std::string name = FileNameStem::safe(stem);
        fs::path file;
        bool chosenByUser = false;
        if (flow == DocumentPdf::Flow::Show &&
            Setting::read(place_.settingsFile, "Save", "SaveFirst") == "1") {
            const auto chosen = DocumentPdf::chooseSaveFile(prompter_, place_, name + ".pdf");
            if (!chosen) return std::nullopt;
            file = *chosen;
            chosenByUser = true;
        } else {
            DocumentPdf::renewTemporaryFolder(place_.home);
            file = place_.home / "temp" / (name + "_" + DocumentPdf::timeStamp(clock_) + ".pdf");
        }
        write(table, author, valuePattern, file);
        // The folder is stored only after write has returned, so a failed drawing changes nothing.
        if (chosenByUser) DocumentPdf::rememberSaveFolder(place_, file);
        if (flow != DocumentPdf::Flow::Mail) prompter_.openWithSystemViewer(file.string());
        return file;
    } catch (const std::runtime_error&) {
        // Any runtime_error from the block, including the one write rethrows after removing the
        // file, ends as an empty result.
        return std::nullopt;
    }
}

void ReportPdf::write(const TableLayout::Table& table, const std::string& author,
                      const std::string& valuePattern, const fs::path& file) {
    try {
        TableLayout::draw(table, inputsFor(table, author, valuePattern), file, clock_);
    } catch (const std::runtime_error&) {
        std::error_code ignored;
        fs::remove(file, ignored);
        throw;
    }
}

LayoutInputs ReportPdf::inputsFor(const TableLayout::Table& table, const std::string& author,
                                  const std::string& valuePattern) const {
    // Unlike a receipt, a report is given no logo, stamp or print settings.
    LayoutInputs inputs;
    inputs.footer = place_.footer;
    inputs.title = table.title;
    inputs.author = author;
    inputs.valuePattern = valuePattern;
    inputs.encodeAscii85 = place_.encodeAscii85;
    inputs.legacyFonts = ProgramSettings(place_.home / "config.ini").legacyPdfFonts();
    return inputs;
}

}  // namespace quorint
