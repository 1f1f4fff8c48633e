/*
 * Produces the PDF of a stored document. Each public path loads the document through PrintRecords,
 * builds the LayoutInputs from database settings and the Place, takes a file name from the
 * configured name parts and draws through InvoiceLayout. show adds the choice between a path the
 * user picks and a fresh timestamped file in the temp folder, and opens the result unless mailing.
 * draw removes a half-written file before rethrowing; show turns runtime_errors into an empty
 * result, while write and writeInto let them reach the caller.
 */
#include "core/output/files/DocumentPdf.h"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "core/configuration/SetariStore.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/settings/Setting.h"
#include "core/output/files/DocumentTitle.h"
#include "core/output/files/FileNameStem.h"
#include "core/output/layouts/InvoiceLayout.h"
#include "core/output/records/PrintSettingsStore.h"
#include "core/platform/Clock.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace fs = std::filesystem;

DocumentPdf::DocumentPdf(Database& db, Prompter& prompter, const Clock& clock, Place place)
    : db_(db), prompter_(prompter), clock_(clock), place_(std::move(place)), records_(db) {}

// Any runtime_error inside, from loading, the dialog or drawing, yields nullopt with nothing
// shown.
std::optional<fs::path> DocumentPdf::show(const DocumentStore::Key& key, Flow flow) {
    try {
        const auto document = records_.document(key);
        if (!document) return std::nullopt;
        const DocumentRecord& record = document->record;
        const LayoutInputs inputs = inputsFor(record);
        const std::string stem = FileNameStem::of(inputs.settings.fileNameParts, record);
        fs::path file;
        bool chosenByUser = false;
        // SaveFirst is read only for Flow::Show; the proposed name carries "_anulat" for a
        // cancelled document.
        if (flow == Flow::Show && Setting::read(place_.settingsFile, "Save", "SaveFirst") == "1") {
            const auto chosen =
                chooseSaveFile(prompter_, place_, stem + (record.Anulat ? "_anulat" : "") + ".pdf");
            if (!chosen) return std::nullopt;
            file = *chosen;
            chosenByUser = true;
        } else {
            // The temp folder is emptied each time, so a PDF made earlier there is deleted when
            // the next one is made.
            renewTemporaryFolder(place_.home);
            file = temporaryPath(record, stem);
        }
        draw(*document, inputs, file);
        // Reached only when draw did not throw, so the folder is remembered only for a written
        // file.
        if (chosenByUser) rememberSaveFolder(place_, file);
        // Mail only returns the path, for attaching.
        if (flow != Flow::Mail) prompter_.openWithSystemViewer(file.string());
        return file;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

bool DocumentPdf::write(std::int64_t id, const fs::path& file) {
    return write(records_.document(id), file);
}

bool DocumentPdf::write(const DocumentStore::Key& key, const fs::path& file) {
    return write(records_.document(key), file);
}

// A missing document gives false; drawing errors are not caught here.
bool DocumentPdf::write(const std::optional<PrintRecords::Document>& document,
                        const fs::path& file) {
    if (!document) return false;
    draw(*document, inputsFor(document->record), file);
    return true;
}

std::optional<fs::path> DocumentPdf::writeInto(std::int64_t id, const fs::path& folder) {
    const auto document = records_.document(id);
    if (!document) return std::nullopt;
    const LayoutInputs inputs = inputsFor(document->record);
    const std::string name = FileNameStem::of(inputs.settings.fileNameParts, document->record) +
                             (document->record.Anulat ? "_anulat" : "");
    fs::path file = folder / (name + ".pdf");
    // One collision check: if <name>.pdf exists in folder, document 57 is written as
    // <name>_57.pdf.
    if (fs::exists(file)) file = folder / (name + "_" + std::to_string(id) + ".pdf");
    draw(*document, inputs, file);
    return file;
}

// Cancelled documents get "_anulat_" before the time stamp, others "_".
fs::path DocumentPdf::temporaryPath(const DocumentRecord& record, const std::string& stem) const {
    return place_.home / "temp" /
           (stem + (record.Anulat ? "_anulat_" : "_") + timeStamp(clock_) + ".pdf");
}

std::string DocumentPdf::timeStamp(const Clock& clock) { return LocalDate::stamp(clock); }

// Settings, value pattern and the legacy-font flag are read again on each call, so changes apply
// to the next PDF; logo and stamp are named by the fiscal code, as img/logo_<cui>.bmp.
LayoutInputs DocumentPdf::inputsFor(const DocumentRecord& record) {
    LayoutInputs inputs;
    inputs.settings = PrintSettingsStore(db_).load();
    inputs.valuePattern = SetariStore(db_).load().FormatareZecimale_Valori;
    inputs.logo = place_.home / "img" / ("logo_" + place_.cui + ".bmp");
    inputs.stamp = place_.home / "img" / ("stampila_" + place_.cui + ".bmp");
    inputs.footer = place_.footer;
    inputs.title = DocumentTitle::of(record.TipDocument, record.SerieDocument, record.NumarDocument,
                                     record.ClientNume);
    inputs.author = record.FurnizorNume;
    inputs.encodeAscii85 = place_.encodeAscii85;
    inputs.legacyFonts = ProgramSettings(place_.home / "config.ini").legacyPdfFonts();
    return inputs;
}

// The removal takes an error_code, so its failure cannot replace the drawing error, which is
// rethrown as it is.
void DocumentPdf::draw(const PrintRecords::Document& document, const LayoutInputs& inputs,
                       const fs::path& file) {
    try {
        InvoiceLayout::draw(document, inputs, file, clock_);
    } catch (const std::runtime_error&) {
        std::error_code ignored;
        fs::remove(file, ignored);
        throw;
    }
}

std::optional<fs::path> DocumentPdf::chooseSaveFile(Prompter& prompter, const Place& place,
                                                    const std::string& name) {
    // With no stored folder the dialog proposes the bare name.
    const fs::path folder = Setting::read(place.settingsFile, "Save", "UltimulFolder");
    const auto chosen =
        prompter.chooseSaveFile(kSaveTitle, folder.empty() ? name : (folder / name).string());
    if (!chosen) return std::nullopt;
    return fs::path(*chosen);
}

// The parent of the absolute path is stored, so a relative file still gives a full folder; a
// failed write only means the folder is not remembered.
void DocumentPdf::rememberSaveFolder(const Place& place, const fs::path& file) {
    try {
        IniFile::INIwrite(place.settingsFile, "Save", "UltimulFolder",
                          fs::absolute(file).parent_path().string());
    } catch (const std::runtime_error&) {
        // The next dialog proposes the same folder as this one did.
    }
}

// Both calls take an error_code that is ignored, so a folder that cannot be removed or created
// raises nothing here.
void DocumentPdf::renewTemporaryFolder(const fs::path& home) {
    const fs::path folder = home / "temp";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
}

}  // namespace quorint
