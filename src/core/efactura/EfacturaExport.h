#pragma once

#include <filesystem>
#include <string>

#include "core/documents/DocumentStore.h"
#include "core/efactura/ElectronicInvoiceBuilder.h"

namespace quorint {

class Clock;
class Database;
class Prompter;

// The action "e-Factura (XML)": writes an invoice as the UBL file the tax authority takes,
// after checking that nothing the national rules need is missing, and notes the export in
// qxExportEfactura.
class EfacturaExport {
  public:
    static constexpr const char* kTitle = "e-Factura";

    EfacturaExport(Database& db, Prompter& prompter, const Clock& clock);

    // Writes the file. False, having told the user, when the document lacks something (every
    // fault in one message) or the file cannot be written; nothing is written then.
    bool Exporta(const DocumentStore::Key& key, const std::filesystem::path& file);

    // Asks where to save, proposing suggestedName(key) in the folder of the last file saved,
    // `folder` the first time, and writes there; then says where the file is and offers to
    // open its folder. False when the user cancels or Exporta refuses.
    bool ExportaCuAlegere(const DocumentStore::Key& key, const std::filesystem::path& folder);

    // "e-Factura_<series><number>.xml", safe as a file name.
    static std::string suggestedName(const DocumentStore::Key& key);

  private:
    // A reversal whose invoice is not recorded: the user picks it among the candidates and it
    // is recorded, so the next export does not ask again.
    void chooseReversedInvoice(const DocumentStore::Key& key,
                               const ElectronicInvoiceBuilder::Result& built);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    // Where the user saved the last file, proposed for the next one.
    std::filesystem::path lastFolder_;
};

}  // namespace quorint
