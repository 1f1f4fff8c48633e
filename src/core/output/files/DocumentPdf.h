#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/documents/DocumentStore.h"
#include "core/output/layouts/LayoutInputs.h"
#include "core/output/records/PrintRecords.h"

namespace quorint {

class Clock;
class Database;
class Prompter;

// PDF of document (type, series, number): the one action behind every printed invoice,
// advance or reversal invoice, proforma and delivery note.
//
// Callers:
// - the dialog shown after a document is saved: its "Genereaza PDF" calls
//   show({TipDocument, SerieDocument, NumarDocument}) with the key of the document just saved;
// - the reports window: its PDF action calls show(), a double click on a row calls
//   show(key, Flow::ForcedShow), its e-mail action calls show(key, Flow::Mail) and attaches
//   the path returned;
// - quorint-cli "document pdf" calls write() with a chosen file, or show(key, Flow::Mail) to
//   put it where the program puts a shown document without asking; "--all" calls writeInto().
//
// The place comes from the start-up of the open company:
//   {startUp.home().root(), company.cui, company.settingsFile, startUp.footerText(),
//    startUp.encodeAscii85()}
//
// Where the file goes: with the company setting [Save] SaveFirst = "1" the Prompter's save
// dialog proposes the name and the chosen path is used; otherwise (and always for
// ForcedShow and Mail) the folder "temp" of the home folder is emptied and the file written
// there with the time in its name. Show flows then open the file with the system viewer
// through the Prompter. Nothing is shown to the user when the document is missing, the dialog
// is cancelled or the file cannot be written: the result is then empty and no partly written
// file is left behind.
class DocumentPdf {
  public:
    // What the action needs of the running program.
    struct Place {
        // The home (program) folder: temp/ and img/ are below it.
        std::filesystem::path home;
        // The company's fiscal code, naming its logo and stamp pictures.
        std::string cui;
        // The company settings file (db/<CUI>.ini).
        std::filesystem::path settingsFile;
        // The program credit printed at the foot of the page (StartUp::footerText).
        std::string footer;
        bool encodeAscii85 = true;
    };

    enum class Flow {
        // Save dialog first when SaveFirst is "1", then the viewer.
        Show,
        // From the temporary folder, then the viewer, whatever SaveFirst says.
        ForcedShow,
        // From the temporary folder, no viewer: the file is to be attached.
        Mail
    };

    DocumentPdf(Database& db, Prompter& prompter, const Clock& clock, Place place);

    // The path written; empty when nothing was written.
    std::optional<std::filesystem::path> show(const DocumentStore::Key& key,
                                              Flow flow = Flow::Show);

    // Writes the document to `file` without asking, opening nothing. False when there is no
    // such document. Throws std::runtime_error (DatabaseError among them) when the file cannot
    // be written.
    bool write(std::int64_t id, const std::filesystem::path& file);
    bool write(const DocumentStore::Key& key, const std::filesystem::path& file);

    // Writes the document with that ID into `folder` under the name a save dialog would
    // propose (the name parts, "_anulat" for a cancelled document, ".pdf"); when a file of
    // that name exists already, "_" and the ID go before ".pdf". Empty when no document has
    // that ID. Throws as write().
    std::optional<std::filesystem::path> writeInto(std::int64_t id,
                                                   const std::filesystem::path& folder);

    // The time as ddmmyyhhmmss, as the names of temporary PDFs end.
    static std::string timeStamp(const Clock& clock);
    // Empties and makes again the folder temp/ of `home`; a folder that cannot be emptied is
    // reused.
    static void renewTemporaryFolder(const std::filesystem::path& home);

    // The save dialog of the documents and receipts: titled kSaveTitle, it proposes `name` in
    // the folder the user saved to last, kept in the company settings (section Save, key
    // UltimulFolder). Empty when the user cancels.
    static constexpr const char* kSaveTitle = "Salvare ca";
    static std::optional<std::filesystem::path> chooseSaveFile(Prompter& prompter,
                                                               const Place& place,
                                                               const std::string& name);
    // A file saved where the user chose: its folder is the next dialog's.
    static void rememberSaveFolder(const Place& place, const std::filesystem::path& file);

  private:
    bool write(const std::optional<PrintRecords::Document>& document,
               const std::filesystem::path& file);
    // <home>/temp/<stem><"_" or "_anulat_"><ddmmyyhhmmss>.pdf
    std::filesystem::path temporaryPath(const DocumentRecord& record,
                                        const std::string& stem) const;
    // The settings, pictures, title and author of one drawing.
    LayoutInputs inputsFor(const DocumentRecord& record);
    // Draws to `file`; a file left half written by a failure is removed before the error
    // goes on.
    void draw(const PrintRecords::Document& document, const LayoutInputs& inputs,
              const std::filesystem::path& file);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    Place place_;
    PrintRecords records_;
};

}  // namespace quorint
