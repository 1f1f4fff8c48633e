#include "core/foundation/registry/CompanyCreateModel.h"

#include <filesystem>
#include <system_error>

#include "core/foundation/registry/FiscalCode.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/RelayAccount.h"

namespace quorint {

namespace fs = std::filesystem;

namespace {

constexpr const char* kQuorint = "Quorint";

}  // namespace

CompanyCreateModel::CompanyCreateModel(HomeFolder home, ProgramSettings settings,
                                       Prompter& prompter)
    : home_(std::move(home)), settings_(std::move(settings)), prompter_(prompter) {}

CompanyCreateModel::Outcome CompanyCreateModel::refuse(MessageIcon icon, const std::string& text,
                                                       Focus focus) {
    prompter_.showMessage(icon, text, kQuorint);
    Outcome outcome;
    outcome.focus = focus;
    return outcome;
}

CompanyCreateModel::Outcome CompanyCreateModel::Adauga(const std::string& name,
                                                       const std::string& cui) {
    if (name.empty()) {
        return refuse(MessageIcon::Information, "Introduceti denumirea firmei !", Focus::Name);
    }
    if (cui.empty()) {
        return refuse(MessageIcon::Information, "Cod fiscal (CUI) al firmei !", Focus::FiscalCode);
    }
    // Checked before the code is used in any path, so that "../x" cannot even probe a file
    // outside db/.
    if (const std::string problem = FiscalCode::problem(cui); !problem.empty()) {
        return refuse(MessageIcon::Warning, problem, Focus::FiscalCode);
    }
    // The settings file alone makes a company: a leftover .ini without its database still
    // blocks the fiscal code.
    std::error_code ec;
    if (fs::exists(home_.companySettings(cui), ec)) {
        return refuse(MessageIcon::Information, "Acest CUI exista deja !", Focus::None);
    }

    const CurrentCompany company = SelectCompanyModel::companyFor(home_, cui);
    try {
        fs::create_directories(home_.db());
        IniFile::INIwrite(company.settingsFile, "Main", "FurnizorNume", name);
        const RelayAccount relay{settings_.relayHost(), settings_.relaySender(),
                                 settings_.relayPasswordScrambled()};
        CompanySchema::Creaza_Baza_Date_Firma(company.localDatabasePath,
                                              settings_.databasePassword(), name, cui, relay);
    } catch (const std::exception&) {
        // The settings file did not exist before: left alone it would list a company that
        // cannot be opened and block its fiscal code for good.
        fs::remove(company.settingsFile, ec);
        return refuse(MessageIcon::Error, "Firma nu a putut fi creata !", Focus::None);
    }

    Outcome outcome;
    outcome.created = true;
    outcome.company = company;
    return outcome;
}

}  // namespace quorint
