/*
 * Runs the two e-Factura commands and registers them. exportInvoice writes an invoice through
 * EfacturaExport and prints the file's path. anaf looks a fiscal code up through AnafClient and
 * prints the company's fields as tab rows or as a JSON object. Both return CliApplication's kDone,
 * or kRefused on failure.
 */
#include "cli/EfacturaCommand.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "cli/CliApplication.h"
#include "core/efactura/AnafClient.h"
#include "core/efactura/EfacturaExport.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/platform/HomeFolder.h"
#include "core/platform/LocalDate.h"

namespace quorint {

EfacturaCommand::EfacturaCommand(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

int EfacturaCommand::exportInvoice(Database& db, Prompter& prompter, const Clock& clock,
                                   const DocumentStore::Key& key,
                                   const std::optional<std::string>& out) {
    // Without --out, the name comes from the key's suggested name, so the file lands in the
    // current folder.
    const std::string file = out.value_or(EfacturaExport::suggestedName(key));
    // The export reports its own faults; on refusal no path is printed and only the exit code is
    // returned.
    if (!EfacturaExport(db, prompter, clock).Exporta(key, file)) return CliApplication::kRefused;
    out_ << file << '\n';
    return CliApplication::kDone;
}

int EfacturaCommand::anaf(const HomeFolder& home, const ProgramSettings& settings,
                          const Clock& clock, const std::string& fiscalCode, bool json) {
    // The stamp file lives under the home root, so every run over the same home shares it and
    // keeps the request pace.
    AnafClient client(settings.anafUrl(), home.root() / AnafClient::kStampFile);
    const AnafClient::Lookup lookup = client.lookup(fiscalCode, LocalDate::today(clock));
    // A lookup without a company carries the reason, which goes to the error stream with exit code
    // 1.
    if (!lookup.company) {
        err_ << "quorint-cli: " << lookup.message << '\n';
        return CliApplication::kRefused;
    }
    const AnafCompany& company = *lookup.company;
    // Booleans are shown as Da or Nu, the same words the other text output uses.
    const auto yesNo = [](bool value) { return std::string(value ? "Da" : "Nu"); };
    // This list fixes the field order for both outputs; an empty string stays an empty value
    // rather than being left out.
    const std::vector<std::pair<const char*, std::string>> fields{
        {"Denumire", company.name},
        {"CodFiscal", company.fiscalCode()},
        {"NrRegCom", company.tradeRegister},
        {"Sediu", company.address},
        {"Judet", company.county},
        {"CodPostal", company.postalCode},
        {"Telefon", company.telephone},
        {"PlatitorTVA", yesNo(company.vatPayer)},
        {"TvaLaIncasare", yesNo(company.vatOnCollection)},
        {"Inactiv", yesNo(company.inactive)},
        {"DataRadiere", company.struckOff},
        {"eFactura", yesNo(company.eInvoicing)},
    };
    if (json) {
        // ordered_json keeps insertion order, so the keys follow the list above; plain
        // nlohmann::json would sort them alphabetically.
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [name, value] : fields) object[name] = value;
        out_ << object.dump(2) << '\n';
    } else {
        for (const auto& [name, value] : fields) out_ << name << '\t' << value << '\n';
    }
    return CliApplication::kDone;
}

std::vector<CommandDeclaration> EfacturaCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"document", "efactura"},
                          "scrie factura ca XML UBL 2.1 e-Factura (CIUS-RO) si afiseaza calea; "
                          "iesirea 1 enumera tot ce ii lipseste documentului");
    commands.back().onCompany().documentKey().optional(
        "--out", "FISIER", "fisierul XML (implicit e-Factura_<serie><numar>.xml aici)");
    commands.emplace_back(std::vector<std::string>{"anaf"},
                          "firma cu acest cod fiscal din registrul ANAF al platitorilor de TVA, un "
                          "camp pe linie");
    commands.back()
        .argument({.name = "CUI", .help = "codul fiscal cautat"})
        .json("scrie un obiect");
    return commands;
}

}  // namespace quorint
