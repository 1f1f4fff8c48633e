#include "core/foundation/registry/CompanyCreateModel.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "core/foundation/registry/FiscalCode.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/RelayAccount.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace fs = std::filesystem;

namespace {

constexpr const char* kQuorint = "Quorint";

// Blanks only, including tabs and the no-break space a copied name can bring along, is no text.
bool isBlank(std::string_view text) {
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    while (!text.empty()) {
        if (text.starts_with(kNoBreakSpace)) {
            text.remove_prefix(kNoBreakSpace.size());
        } else if (std::string_view(" \t\r\n\v\f").find(text.front()) != std::string_view::npos) {
            text.remove_prefix(1);
        } else {
            return false;
        }
    }
    return true;
}

// The company files of one fiscal code as they are named on disk. The file systems the
// files travel to (a Windows share, a backup restored elsewhere) ignore letter case, so
// "ro123.ini" and "RO123.ini" are the same company.
struct ExistingFiles {
    std::string settings;
    std::string database;
};

ExistingFiles existingFiles(const fs::path& folder, const std::string& cui) {
    ExistingFiles found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (AsciiText::equalsIgnoringCase(name, cui + ".ini")) found.settings = name;
        if (AsciiText::equalsIgnoringCase(name, cui + ".db")) found.database = name;
    }
    return found;
}

std::string leftoverDatabaseMessage(const fs::path& folder, const std::string& database) {
    const std::string settings = database.substr(0, database.find('.')) + ".ini";
    return "Firma nu a putut fi creata !\r\n\r\nExista deja baza de date \"" + database +
           "\" fara fisierul ei de setari, in dosarul \"" + folder.string() +
           "\".\r\nDaca este baza de date a acestei firme, puneti langa ea fisierul de setari \"" +
           settings +
           "\" (de exemplu dintr-o copie de siguranta) si firma va aparea in lista. Altfel "
           "mutati baza de date in alt dosar si adaugati din nou firma.";
}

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
    if (isBlank(name)) {
        return refuse(MessageIcon::Information, "Introduceti denumirea firmei !", Focus::Name);
    }
    if (isBlank(cui)) {
        return refuse(MessageIcon::Information, "Cod fiscal (CUI) al firmei !", Focus::FiscalCode);
    }
    // Checked before the code is used in any path, so that "../x" cannot even probe a file
    // outside db/.
    if (const std::string problem = FiscalCode::problem(cui); !problem.empty()) {
        return refuse(MessageIcon::Warning, problem, Focus::FiscalCode);
    }
    // The settings file alone makes a company: a leftover .ini without its database still
    // blocks the fiscal code.
    const ExistingFiles existing = existingFiles(home_.db(), cui);
    if (!existing.settings.empty()) {
        return refuse(MessageIcon::Information, "Acest CUI exista deja !", Focus::None);
    }
    // Neither taken over nor moved aside: it may be a company being restored by hand, whose
    // data only the user can vouch for.
    if (!existing.database.empty()) {
        return refuse(MessageIcon::Error, leftoverDatabaseMessage(home_.db(), existing.database),
                      Focus::None);
    }

    const CurrentCompany company = SelectCompanyModel::companyFor(home_, cui);
    try {
        fs::create_directories(home_.db());
        IniFile::INIwrite(company.settingsFile, "Main", "FurnizorNume", name);
        const RelayAccount relay{settings_.relayHost(), settings_.relaySender(),
                                 settings_.relayPasswordScrambled()};
        CompanySchema::Creaza_Baza_Date_Firma(company.localDatabasePath,
                                              settings_.databasePassword(), name, cui, relay);
    } catch (const std::runtime_error&) {
        // The settings file did not exist before: left alone it would list a company that
        // cannot be opened and block its fiscal code for good.
        std::error_code ec;
        fs::remove(company.settingsFile, ec);
        return refuse(MessageIcon::Error, "Firma nu a putut fi creata !", Focus::None);
    }

    Outcome outcome;
    outcome.created = true;
    outcome.company = company;
    return outcome;
}

}  // namespace quorint
