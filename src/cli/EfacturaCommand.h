#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "core/documents/DocumentStore.h"

namespace quorint {

class Clock;
class Database;
class HomeFolder;
class ProgramSettings;
class Prompter;

// The e-Factura commands of quorint-cli: an invoice written as the UBL file of the tax
// authority, and a company's data read from the authority's register of VAT payers.
class EfacturaCommand {
  public:
    // document efactura and anaf.
    static std::vector<CommandDeclaration> declarations();

    EfacturaCommand(std::ostream& out, std::ostream& err);

    // Writes the invoice to `out`, else to its suggested name in the current folder, and
    // prints the path; 1 when something is missing (every fault on the error stream).
    int exportInvoice(Database& db, Prompter& prompter, const Clock& clock,
                      const DocumentStore::Key& key, const std::optional<std::string>& out);
    // The company of the fiscal code, one field a line (name, tab, value), or a JSON object.
    // Requests keep their pace with every other run over `home`.
    int anaf(const HomeFolder& home, const ProgramSettings& settings, const Clock& clock,
             const std::string& fiscalCode, bool json);

  private:
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
