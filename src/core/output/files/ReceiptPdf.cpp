/*
 * Produces a receipt's PDF. show and write load the receipt by its collection ID, build the layout
 * inputs and call draw; draw removes a partly written file when drawing throws and rethrows. show
 * also picks the path, a save dialog or the temporary folder, and remembers a folder the user
 * chose. It opens the viewer except for a mail and turns any runtime_error into an empty result.
 * The company's print settings are loaded from the database for both the inputs and the stem.
 */
#include "core/output/files/ReceiptPdf.h"

#include <stdexcept>

#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/settings/Setting.h"
#include "core/output/files/DocumentTitle.h"
#include "core/output/files/FileNameStem.h"
#include "core/output/layouts/ReceiptLayout.h"
#include "core/output/records/PrintSettingsStore.h"
#include "core/output/records/ReceiptRecords.h"
#include "core/platform/Clock.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace fs = std::filesystem;

ReceiptPdf::ReceiptPdf(Database& db, Prompter& prompter, const Clock& clock,
                       DocumentPdf::Place place)
    : db_(db), prompter_(prompter), clock_(clock), place_(std::move(place)) {}

std::string ReceiptPdf::stemOf(const ReceiptRecord& record) {
    DocumentRecord named;
    named.ClientNume = record.ClientNume;
    // A receipt is named with the type "Chitanta", so a document-type slot shows it.
    named.TipDocument = "Chitanta";
    named.SerieDocument = record.SerieChitanta;
    named.NumarDocument = record.NumarDocument;
    return FileNameStem::of(PrintSettingsStore(db_).load().fileNameParts, named);
}

std::optional<fs::path> ReceiptPdf::show(std::int64_t collectionId, DocumentPdf::Flow flow) {
    try {
        const auto record = ReceiptRecords(db_).receipt(collectionId);
        // A missing collection ends here, before any folder is emptied or any dialog is shown.
        if (!record) return std::nullopt;
        const LayoutInputs inputs = inputsFor(*record);
        const std::string stem = stemOf(*record);
        fs::path file;
        bool chosenByUser = false;
        if (flow == DocumentPdf::Flow::Show &&
            Setting::read(place_.settingsFile, "Save", "SaveFirst") == "1") {
            const auto chosen = DocumentPdf::chooseSaveFile(
                prompter_, place_, stem + (record->Anulat ? "_anulata" : "") + ".pdf");
            if (!chosen) return std::nullopt;
            file = *chosen;
            chosenByUser = true;
        } else {
            // The temporary folder is renewed before the path is made. A cancelled receipt gets
            // "_anulata_" before the time stamp and a valid one "_".
            DocumentPdf::renewTemporaryFolder(place_.home);
            file = place_.home / "temp" /
                   (stem + (record->Anulat ? "_anulata_" : "_") + DocumentPdf::timeStamp(clock_) +
                    ".pdf");
        }
        draw(*record, inputs, file);
        // The folder is remembered only after draw has succeeded, so a failed write leaves the
        // stored folder as it was.
        if (chosenByUser) DocumentPdf::rememberSaveFolder(place_, file);
        if (flow != DocumentPdf::Flow::Mail) prompter_.openWithSystemViewer(file.string());
        return file;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

bool ReceiptPdf::write(std::int64_t collectionId, const fs::path& file) {
    const auto record = ReceiptRecords(db_).receipt(collectionId);
    if (!record) return false;
    // Unlike show, write lets the runtime_error that draw rethrows reach the caller.
    draw(*record, inputsFor(*record), file);
    return true;
}

LayoutInputs ReceiptPdf::inputsFor(const ReceiptRecord& record) {
    LayoutInputs inputs;
    inputs.settings = PrintSettingsStore(db_).load();
    inputs.logo = place_.home / "img" / ("logo_" + place_.cui + ".bmp");
    inputs.stamp = place_.home / "img" / ("stampila_" + place_.cui + ".bmp");
    inputs.footer = place_.footer;
    inputs.title = DocumentTitle::of("Chitanta", record.SerieChitanta, record.NumarDocument,
                                     record.ClientNume);
    inputs.author = record.FurnizorNume;
    inputs.encodeAscii85 = place_.encodeAscii85;
    // The legacy-font choice is read from config.ini on each call.
    inputs.legacyFonts = ProgramSettings(place_.home / "config.ini").legacyPdfFonts();
    return inputs;
}

void ReceiptPdf::draw(const ReceiptRecord& record, const LayoutInputs& inputs,
                      const fs::path& file) {
    try {
        ReceiptLayout::draw(record, inputs, file, clock_);
    } catch (const std::runtime_error&) {
        std::error_code ignored;
        // The error-code form of remove keeps a failed removal from throwing; the drawing's own
        // error is then rethrown.
        fs::remove(file, ignored);
        throw;
    }
}

}  // namespace quorint
