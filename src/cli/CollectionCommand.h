#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "core/collections/CollectionRates.h"
#include "core/output/files/DocumentPdf.h"

namespace quorint {

class Clock;
class Database;
class ProgramSettings;
class Prompter;

// The "collection" commands of quorint-cli: a collection is registered the way a user does it
// in the collection windows (ticking the invoices, typing the amounts, choosing the kind and
// the series), so a script meets the same checks and messages.
class CollectionCommand {
  public:
    // collection create, list and pdf.
    static std::vector<CommandDeclaration> declarations();

    // A collection as its JSON object describes it.
    struct Draft {
        struct Invoice {
            std::string series;
            std::string number;
            std::string amount;
        };
        // Columns of tblIncasari by name: TipIncasare, SerieChitanta, NumarDocument,
        // DataIncasare, Moneda, CursValutar, ValoareIncasare, Date_Factura and the Client...
        // columns.
        std::vector<std::pair<std::string, std::string>> fields;
        // Empty for a collection without invoice.
        std::vector<Invoice> invoices;
        bool againstInvoices = false;
    };

    // Empty when `json` describes a collection; otherwise what is wrong with it.
    static std::string parse(const std::string& json, Draft& draft);

    // A foreign-currency collection without CursValutar takes the rate from the source that
    // `settings` names, as the windows do.
    CollectionCommand(Database& db, const ProgramSettings& settings, Prompter& prompter,
                      const Clock& clock, std::filesystem::path companySettings, std::ostream& out,
                      std::ostream& err);

    // Exit codes as CliApplication's.
    int create(const Draft& draft);
    int list(bool json);
    // Writes the receipt's PDF to `out`, else to the temporary folder, and prints its path.
    int pdf(const DocumentPdf::Place& place, const std::string& series, const std::string& number,
            const std::optional<std::string>& out);

  private:
    int refused(const std::string& reason);
    int againstInvoices(const Draft& draft, std::chrono::year_month_day date,
                        const CollectionRates::Fetch& fetch);
    int withoutInvoice(const Draft& draft, std::chrono::year_month_day date,
                       const CollectionRates::Fetch& fetch);

    Database& db_;
    const ProgramSettings& settings_;
    Prompter& prompter_;
    const Clock& clock_;
    std::filesystem::path companySettings_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
