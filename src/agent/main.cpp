// stashwell: the e-mail backup agent that quorint starts at exit. It reads Stashwell.ini of the
// home folder and its secrets (the account password, the archive password, the database key),
// one a line, on its standard input. In a graphical
// session its progress shows in a sliding notification; the texts always go to standard error
// as well, which is all a run by hand without a display has (started by quorint or
// quorint-cli, its standard error goes nowhere).

#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "core/backup/StashwellAgent.h"
#include "core/backup/StashwellHandOff.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/settings/Setting.h"
#include "core/update/ProgramVersion.h"
#include "ui/agent/AlertSession.h"

namespace {

int usage() {
    std::cerr << "usage: stashwell [--home DIR]   (on standard input, one a line: the account\n"
                 "                                 password, the archive password, the database\n"
                 "                                 key)\n"
                 "       stashwell --version\n";
    return 2;
}

void toStandardError(const std::string& status) { std::cerr << "stashwell: " << status << '\n'; }

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> home;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--home" && i + 1 < argc) {
            home = argv[++i];
        } else if (word == "--version" && argc == 2) {
            std::cout << "stashwell " << quorint::ProgramVersion::running().text() << '\n';
            return 0;
        } else {
            return usage();
        }
    }
    const quorint::StashwellSecrets secrets = quorint::StashwellSecrets::read(std::cin);

    using namespace quorint;
    const HomeFolder folder = HomeFolder::resolve(home);
    const ProgramSettings settings(folder.configIni());
    const auto work = [&](const AlertSession::Hooks& hooks) {
        SmtpClient smtp(SmtpClient::Limits{}, settings.mailTrustedCertificates());
        if (hooks.whileWaiting) smtp.setWhileWaiting(hooks.whileWaiting);
        StashwellAgent agent(folder, secrets, std::move(smtp),
                             PublicAddress(settings.publicAddressUrl(), HttpClient()), hooks.pause,
                             hooks.status);
        return agent.Main() == StashwellAgent::Outcome::Failed ? 1 : 0;
    };
    if (!AlertSession::displayAvailable()) {
        return work(
            {.status = toStandardError,
             .pause = [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); },
             .whileWaiting = {}});
    }
    // Read before the run, which deletes the file.
    const std::string colour = Setting::read(folder.root() / StashwellHandOff::kFileName,
                                             StashwellHandOff::kSection, "frmMain_BackColor");
    return AlertSession::run(argc, argv, colour, folder.root(),
                             [&](const AlertSession::Hooks& hooks) {
                                 return work({.status =
                                                  [&hooks](const std::string& text) {
                                                      toStandardError(text);
                                                      hooks.status(text);
                                                  },
                                              .pause = hooks.pause,
                                              .whileWaiting = hooks.whileWaiting});
                             });
}
