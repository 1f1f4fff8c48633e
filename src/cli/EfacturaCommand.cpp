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

std::string EfacturaCommand::checkExport(bool typed, bool json, bool yes, bool all, bool outDir) {
    if (!typed) return "document efactura needs --type, --series and --number";
    if (json || yes || all || outDir)
        return "document efactura takes only --type, --series, "
               "--number and --out";
    return {};
}

std::string EfacturaCommand::checkAnaf(const std::vector<std::string>& words, bool companyOptions) {
    if (words.size() != 2) return "anaf needs one fiscal code";
    if (companyOptions) return "anaf takes only --json";
    return {};
}

EfacturaCommand::EfacturaCommand(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

int EfacturaCommand::exportInvoice(Database& db, Prompter& prompter, const Clock& clock,
                                   const DocumentStore::Key& key,
                                   const std::optional<std::string>& out) {
    const std::string file = out.value_or(EfacturaExport::suggestedName(key));
    if (!EfacturaExport(db, prompter, clock).Exporta(key, file)) return CliApplication::kRefused;
    out_ << file << '\n';
    return CliApplication::kDone;
}

int EfacturaCommand::anaf(const HomeFolder& home, const ProgramSettings& settings,
                          const Clock& clock, const std::string& fiscalCode, bool json) {
    AnafClient client(settings.anafUrl(), home.root() / AnafClient::kStampFile);
    const AnafClient::Lookup lookup = client.lookup(fiscalCode, LocalDate::today(clock));
    if (!lookup.company) {
        err_ << "quorint-cli: " << lookup.message << '\n';
        return CliApplication::kRefused;
    }
    const AnafCompany& company = *lookup.company;
    const auto yesNo = [](bool value) { return std::string(value ? "Da" : "Nu"); };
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
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [name, value] : fields) object[name] = value;
        out_ << object.dump(2) << '\n';
    } else {
        for (const auto& [name, value] : fields) out_ << name << '\t' << value << '\n';
    }
    return CliApplication::kDone;
}

}  // namespace quorint
