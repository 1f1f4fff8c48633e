// up: started by quorint after a verified update download; waits for quorint to end, then
// starts the installer.

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "core/update/ProgramVersion.h"
#include "core/update/Updater.h"

namespace {

// Prints both accepted forms to standard error and returns 2, the exit status every argument
// mistake in main gives back.
int usage() {
    std::cerr << "usage: up --pid PID [--home DIR]\n"
                 "       up --version\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> home;
    // Zero means "not given": the check after the loop refuses to go on without a positive process
    // id.
    pid_t pid = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // A value option takes the next argument only when one follows, so a trailing "--home" or
        // "--pid" falls to the final else and prints usage.
        if (word == "--home" && i + 1 < argc) {
            home = argv[++i];
        } else if (word == "--version" && argc == 2) {
            // "--version" is honoured only as the sole argument; next to any other argument it is
            // a usage error.
            std::cout << "up " << quorint::ProgramVersion::running().text() << '\n';
            return 0;
        } else if (word == "--pid" && i + 1 < argc) {
            const std::string text = argv[++i];
            // from_chars must consume the whole text. "12x" stops at "x" and "-3" parses but fails
            // the positive test, so both return usage.
            const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
            if (error != std::errc{} || at != text.data() + text.size() || pid <= 0) return usage();
        } else {
            return usage();
        }
    }
    if (pid <= 0) return usage();

    using namespace quorint;
    // Updater receives its waiting as a callable; here that callable blocks the thread for the
    // asked time.
    Updater updater(HomeFolder::resolve(home), pid,
                    [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); });
    // Started and NoInstaller exit with 0; the other three outcomes print to standard error and
    // exit with 1.
    switch (updater.run()) {
        case Updater::Outcome::Started:
        case Updater::Outcome::NoInstaller:
            return 0;
        case Updater::Outcome::ProgramStillRunning:
            std::cerr << Updater::kTitle << ": " << Updater::kPleaseRestart << '\n';
            return 1;
        case Updater::Outcome::NotVerified:
            std::cerr << "up: the update is not signed or does not match its checksum; nothing "
                         "was run\n";
            return 1;
        case Updater::Outcome::StartFailed:
            std::cerr << "up: the installer could not be started\n";
            return 1;
    }
    // Reached only if run() returns a value outside the listed cases.
    return 1;
}
