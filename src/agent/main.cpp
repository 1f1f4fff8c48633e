// stashwell: the e-mail backup agent that quorint starts at exit. It reads Stashwell.ini of the
// home folder and the account password as one line on its standard input.

#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "core/backup/StashwellAgent.h"
#include "core/foundation/settings/ProgramSettings.h"

namespace {

int usage() {
    std::cerr << "usage: stashwell [--home DIR]   (the account password on standard input)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> home;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--home" && i + 1 < argc) {
            home = argv[++i];
        } else {
            return usage();
        }
    }
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();

    using namespace quorint;
    const HomeFolder folder = HomeFolder::resolve(home);
    const ProgramSettings settings(folder.configIni());
    StashwellAgent agent(
        folder, password, SmtpClient(SmtpClient::Limits{}, settings.mailTrustedCertificates()),
        PublicAddress(settings.publicAddressUrl(), HttpClient()),
        [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); },
        [](const std::string& status) { std::cerr << "stashwell: " << status << '\n'; });
    return agent.Main() == StashwellAgent::Outcome::Failed ? 1 : 0;
}
