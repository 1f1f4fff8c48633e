#include "core/foundation/startup/StartUp.h"

#include <optional>
#include <stdexcept>
#include <system_error>

#include "Version.h"
#include "core/collections/RestDePlata.h"
#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/registry/FiscalCode.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/Setting.h"
#include "core/foundation/storage/GenSql.h"
#include "core/foundation/storage/RestWatch.h"

namespace quorint {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRon = "RON (Leu)";

void writeSetting(const fs::path& file, const char* section, const char* key,
                  const std::string& value) {
    try {
        IniFile::INIwrite(file, section, key, value);
    } catch (const std::runtime_error&) {
        // Start-up goes on without the setting; the next start tries again.
    }
}

void copyReplacing(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

}  // namespace

StartUp::StartUp(HomeFolder home, fs::path shareFolder, ProgramSettings settings,
                 Prompter& prompter, const Clock& clock)
    : home_(std::move(home)),
      shareFolder_(std::move(shareFolder)),
      settings_(std::move(settings)),
      prompter_(prompter),
      clock_(clock) {}

StartUp::~StartUp() = default;

std::string StartUp::versionCaption() {
    return "[" + std::to_string(version::kMajor) + "." + std::to_string(version::kMinor) + "." +
           std::to_string(version::kRevision) + "]";
}

std::string StartUp::footerText() const {
    return "Generat cu programul de facturare Quorint  v." + std::to_string(version::kMajor) + "." +
           std::to_string(version::kMinor) + "." + std::to_string(version::kRevision) + "   -   " +
           settings_.makerWebSite();
}

void StartUp::prepareFolders() {
    std::error_code ec;
    fs::create_directories(home_.tmpp(), ec);
    fs::create_directories(home_.img(), ec);
    const bool dbExisted = fs::exists(home_.db(), ec);
    if (!dbExisted && fs::create_directories(home_.db(), ec)) carryOverOlderLayout();
    provideDemoCompany();
    // Settings files are written beside themselves and renamed into place: a program killed
    // in between left its temporary behind (config.ini and Stashwell.ini in the home folder,
    // the companies' in db/).
    IniFile::removeLeftovers(home_.root());
    IniFile::removeLeftovers(home_.db());
}

void StartUp::carryOverOlderLayout() {
    const fs::path oldDatabase = home_.root() / "quorintdata.db";
    std::error_code ec;
    if (!fs::exists(oldDatabase, ec)) return;
    // Reading the password below creates an empty config.ini when there is none.
    const bool hadConfig = fs::exists(home_.configIni(), ec);

    std::optional<std::string> cui;
    std::optional<std::string> name;
    {
        GenSql gen(prompter_);
        const int slot = gen.open(oldDatabase.string(), settings_.databasePassword());
        // GenSql has told the user why the file cannot be opened; copying it under an empty
        // fiscal code would only make a broken ".db" company.
        if (slot < 0) return;
        try {
            cui = gen.read(slot, "FurnizorCodFiscal", "tblDateFurnizor", 1);
            name = gen.read(slot, "FurnizorNume", "tblDateFurnizor", 1);
        } catch (const std::runtime_error&) {
            cui.reset();
        }
        gen.close(slot);
    }
    const std::string code = cui.value_or("");
    if (const std::string problem = FiscalCode::problem(code); !problem.empty()) {
        prompter_.showMessage(MessageIcon::Warning, problem, "Quorint");
        return;
    }

    copyReplacing(oldDatabase, home_.companyDatabase(code));
    if (hadConfig) {
        copyReplacing(home_.configIni(), home_.companySettings(code));
    }
    writeSetting(home_.companySettings(code), "Main", "FurnizorNume", name.value_or(""));
    const fs::path logo = home_.img() / "logo_furnizor.bmp";
    if (fs::exists(logo, ec)) copyReplacing(logo, home_.img() / ("logo_" + code + ".bmp"));
    const fs::path stamp = home_.img() / "stampila_furnizor.bmp";
    if (fs::exists(stamp, ec)) copyReplacing(stamp, home_.img() / ("stampila_" + code + ".bmp"));
}

void StartUp::provideDemoCompany() {
    const fs::path demoDatabase = home_.companyDatabase("Demo");
    const fs::path demoSettings = home_.companySettings("Demo");
    std::error_code ec;
    if (fs::exists(demoDatabase, ec) && fs::exists(demoSettings, ec)) return;
    // Both files go together: a database with another company's settings is no demo.
    copyReplacing(shareFolder_ / "Demo.db", demoDatabase);
    copyReplacing(shareFolder_ / "Demo.ini", demoSettings);
}

CompanyConnection::Result StartUp::openCompany(const CurrentCompany& company) {
    connection_ =
        std::make_unique<CompanyConnection>(company, settings_.databasePassword(), prompter_);
    if (pause_) connection_->setPause(pause_);
    const CompanyConnection::Result connected = connection_->Conecteaza_BazaDate();
    if (connected == CompanyConnection::Result::NetworkMissing ||
        connected == CompanyConnection::Result::Refused) {
        return connected;
    }

    const fs::path& settingsFile = company.settingsFile;
    if (Setting::read(settingsFile, "DbConnect", "Avansat") != "1") {
        // Cleared where set: every start would otherwise write the file, and an empty key
        // says what a missing one does.
        for (const char* key : {"Mod", "NetworkPath"}) {
            const std::string value = Setting::read(settingsFile, "DbConnect", key);
            // A company on a server keeps its mode: only moving it back clears it.
            if (!value.empty() && value != CompanyConnection::kServerMode) {
                writeSetting(settingsFile, "DbConnect", key, "");
            }
        }
    }
    encodeAscii85_ = Setting::read(settingsFile, "Main", "ASCII85") != "0";
    const std::string currency = Setting::read(settingsFile, "Main", "FacturaIn");
    if (currency != kRon && currency != "EURO" && currency != "USD") {
        writeSetting(settingsFile, "Main", "FacturaIn", kRon);
    }
    if (connected != CompanyConnection::Result::Opened) return connected;
    try {
        // The program keeps every rest right as it writes; only a file that something else
        // wrote to since (RestWatch) is recomputed, so opening costs the same at any size.
        if (RestWatch::restsMayBeWrong(connection_->db())) {
            RestDePlata::Recalculeaza_RestDePlata(connection_->db());
        }
    } catch (const std::runtime_error&) {
        // The rests to pay stay as they were and the watch still says so: the next opening
        // tries again.
    }
    return connected;
}

CompanyConnection& StartUp::connection() {
    if (!connection_) throw std::logic_error("StartUp::connection before openCompany");
    return *connection_;
}

}  // namespace quorint
