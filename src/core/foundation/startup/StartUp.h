#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/registry/CurrentCompany.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/platform/Clock.h"
#include "core/platform/HomeFolder.h"
#include "core/platform/Prompter.h"

namespace quorint {

// The start-up sequence without its windows: folders, the carry-over of the older
// single-company layout, the demonstration company, and opening the chosen company.
class StartUp {
  public:
    StartUp(HomeFolder home, std::filesystem::path shareFolder, ProgramSettings settings,
            Prompter& prompter, const Clock& clock);
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // "[6.0.37]"
    static std::string versionCaption();
    // "Generat cu programul de facturare Quorint  v.6.0.37   -   " + web site
    std::string footerText() const;
    // tmpp/, db/ (with the carry-over of the older layout when db/ is new), img/, the
    // demonstration files, and the temporaries of settings writers killed before they were
    // done removed from the home folder and db/.
    void prepareFolders();
    // After the selection: connection, network switches, ASCII85 switch, the editor currency,
    // the rest-to-pay recomputation when RestWatch says the file may need it. The result is the
    // connection's: NetworkMissing and Refused when the message has been shown and the program is
    // to end, nothing else done; Failed when the main window goes on empty, the settings switches
    // done all the same.
    CompanyConnection::Result openCompany(const CurrentCompany& company);
    // The wait after a wrong company password, for the connections openCompany makes.
    void setPause(CompanyConnection::Pause pause) { pause_ = std::move(pause); }
    // The connection of the last openCompany(); throws std::logic_error before it.
    CompanyConnection& connection();
    // False when the company settings turn ASCII85 off for PDF streams.
    bool encodeAscii85() const { return encodeAscii85_; }
    // The clock the windows of the start-up (the selection) use.
    const Clock& clock() const { return clock_; }
    const HomeFolder& home() const { return home_; }

  private:
    void carryOverOlderLayout();
    void provideDemoCompany();

    HomeFolder home_;
    std::filesystem::path shareFolder_;
    ProgramSettings settings_;
    Prompter& prompter_;
    const Clock& clock_;
    std::unique_ptr<CompanyConnection> connection_;
    CompanyConnection::Pause pause_;
    bool encodeAscii85_ = true;
};

}  // namespace quorint
