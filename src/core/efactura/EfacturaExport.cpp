/*
 * Exports one stored invoice as an e-Factura XML file. Exporta builds the invoice and, when a
 * reversal does not say which invoice it reverses, asks the user to pick one, records the link and
 * builds again. It writes the XML to a side file, moves it over the target, and then records the
 * export in one transaction. ExportaCuAlegere adds the save dialog and remembers the folder
 * between calls. Database and file errors are caught and reported to the user.
 */
#include "core/efactura/EfacturaExport.h"

#include <ctime>
#include <fstream>
#include <stdexcept>

#include "core/documents/ReversalLinkStore.h"
#include "core/efactura/ElectronicInvoiceBuilder.h"
#include "core/efactura/ExportStateStore.h"
#include "core/efactura/UblWriter.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/output/files/FileNameStem.h"
#include "core/platform/Clock.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace {

// Local time as "YYYY-MM-DD HH:MM:SS": 19 characters plus the terminator fit the 20-byte buffer.
std::string localTimestamp(const Clock& clock) {
    const std::time_t now = std::chrono::system_clock::to_time_t(clock.now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[20] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

EfacturaExport::EfacturaExport(Database& db, Prompter& prompter, const Clock& clock)
    : db_(db), prompter_(prompter), clock_(clock) {}

std::string EfacturaExport::suggestedName(const DocumentStore::Key& key) {
    return FileNameStem::safe("e-Factura_" + key.SerieDocument + key.NumarDocument) + ".xml";
}

bool EfacturaExport::Exporta(const DocumentStore::Key& key, const std::filesystem::path& file) {
    try {
        ElectronicInvoiceBuilder::Result built = ElectronicInvoiceBuilder(db_).build(key);
        // Rebuilt after the choice so the link just recorded is read. If the user chose nothing,
        // the second build still has no invoice, and its missing list explains why.
        if (!built.reversalCandidates.empty()) {
            chooseReversedInvoice(key, built);
            built = ElectronicInvoiceBuilder(db_).build(key);
        }
        if (!built.invoice) {
            std::string text = "Factura nu poate fi generata in format e-Factura. Corectati:\n";
            // Every fault goes into one message, one per line.
            for (const std::string& fault : built.missing) text += "\n- " + fault;
            prompter_.showMessage(MessageIcon::Warning, text, kTitle);
            return false;
        }
        const std::string xml = UblWriter::write(*built.invoice);
        // Written beside the target and moved over it, so a failed write never leaves half a
        // file where the user expects the invoice.
        const std::filesystem::path partial = file.string() + ".partial";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
            out.close();
            // The stream state is checked after close, so a failure while writing or while
            // flushing on close is caught either way.
            if (!out) {
                std::error_code ignored;
                std::filesystem::remove(partial, ignored);
                // Caught below as a runtime_error, which reports the target file as not written.
                throw std::runtime_error("write");
            }
        }
        // A failed rename throws filesystem_error, which derives from runtime_error and is
        // reported the same way.
        std::filesystem::rename(partial, file);
        // The export is recorded only after the file is in place.
        Transaction transaction(db_);
        ExportStateStore(db_).record(key, localTimestamp(clock_), file.string());
        transaction.commit();
        return true;
    } catch (const DatabaseError&) {
        prompter_.showMessage(MessageIcon::Error,
                              "Datele facturii nu au putut fi citite din baza de date.", kTitle);
    } catch (const std::runtime_error&) {
        prompter_.showMessage(MessageIcon::Error,
                              "Fisierul \"" + file.string() + "\" nu a putut fi scris.", kTitle);
    }
    return false;
}

void EfacturaExport::chooseReversedInvoice(const DocumentStore::Key& key,
                                           const ElectronicInvoiceBuilder::Result& built) {
    const auto& candidates = built.reversalCandidates;
    std::vector<std::string> labels;
    labels.reserve(candidates.size());
    for (const auto& candidate : candidates) labels.push_back(candidate.label);
    const auto chosen = prompter_.chooseItem("Factura stornata",
                                             "Alegeti factura pe care o storneaza documentul " +
                                                 key.SerieDocument + key.NumarDocument + ":",
                                             labels);
    // Nobody to ask (the command line) or no choice: the export tells why it stops.
    if (!chosen) return;
    // Only a real choice is stored; a cancelled choice writes nothing.
    Transaction transaction(db_);
    ReversalLinkStore(db_).link(built.documentId, candidates[*chosen].id);
    transaction.commit();
}

bool EfacturaExport::ExportaCuAlegere(const DocumentStore::Key& key,
                                      const std::filesystem::path& folder) {
    // The first call proposes the caller's folder; later calls propose the folder of the last
    // successful save.
    const std::filesystem::path proposed = lastFolder_.empty() ? folder : lastFolder_;
    const auto chosen =
        prompter_.chooseSaveFile("Salvare e-Factura", (proposed / suggestedName(key)).string());
    // A cancelled dialog returns false without a message.
    if (!chosen) return false;
    if (!Exporta(key, *chosen)) return false;
    // Made absolute so parent_path names a real folder even when the dialog returned a bare file
    // name.
    const std::filesystem::path saved = std::filesystem::absolute(*chosen);
    lastFolder_ = saved.parent_path();
    if (prompter_.askYesNo(MessageIcon::Information,
                           "Fisierul e-Factura a fost salvat:\n\n" + saved.string() +
                               "\n\nDeschideti folderul in care a fost salvat ?",
                           kTitle)) {
        prompter_.openWithSystemViewer(lastFolder_.string());
    }
    return true;
}

}  // namespace quorint
