/*
 * Runs in the separate updater process that launch starts. It waits for the program to exit, then
 * reads the descriptor again from the home folder and verifies it with the public key from
 * config.ini. Next it checks the installer's digests, and only after both checks does it start the
 * installer detached. Each refusal returns its own Outcome value, and no step after a failed one
 * runs.
 */
#include "core/update/Updater.h"

#include <unistd.h>

#include <string>
#include <system_error>

#include "core/foundation/settings/ProgramSettings.h"
#include "core/platform/DetachedProcess.h"
#include "core/update/UpdateCheck.h"
#include "core/update/UpdateDescriptor.h"
#include "core/update/UpdateDownload.h"

namespace quorint {

using std::chrono::milliseconds;

namespace {

// A Debian package is handed to the desktop's package installer; any other installer is a
// program of its own.
constexpr const char* kPackageOpener = "/usr/bin/xdg-open";

// Only the extension decides, compared with its letter case as written.
bool isPackage(const std::filesystem::path& file) { return file.extension() == ".deb"; }

}  // namespace

Updater::Updater(HomeFolder home, pid_t program, Pause pause)
    : home_(std::move(home)), program_(program), pause_(std::move(pause)) {}

Updater::Outcome Updater::run() {
    pause_(milliseconds(1000));
    // Checks once a second. A program still running at the sixth check makes ++checks reach 6,
    // above kChecks (5), which returns ProgramStillRunning.
    for (int checks = 0; DetachedProcess::isRunning(program_);) {
        pause_(milliseconds(1000));
        if (++checks > kChecks) return Outcome::ProgramStillRunning;
    }
    // Waits two more seconds after the program has ended before reading the home folder.
    pause_(milliseconds(2000));

    // Nothing from the program's own check is reused: the descriptor is read and its signature
    // verified again.
    const auto descriptor =
        UpdateDescriptor::read(home_.root() / UpdateCheck::kDescriptorFile,
                               ProgramSettings(home_.configIni()).updatePublicKey());
    if (!descriptor) return Outcome::NotVerified;
    const std::string name = descriptor->installerName();
    if (name.empty()) return Outcome::NotVerified;
    const std::filesystem::path installer = home_.root() / name;
    std::error_code ec;
    // The error-code overload keeps a missing or unreadable path from throwing; either gives
    // NoInstaller.
    if (!std::filesystem::is_regular_file(installer, ec)) return Outcome::NoInstaller;
    // The digests are checked again on the file as it is now, right before it is run.
    if (!UpdateDownload::verified(*descriptor, installer)) return Outcome::NotVerified;

    // A package is passed as an argument to xdg-open; any other installer is started directly.
    // Both start with the home folder as the working folder.
    const pid_t started =
        isPackage(installer)
            ? DetachedProcess::start(kPackageOpener, {installer.string()}, {}, home_.root())
            : DetachedProcess::start(installer, {}, {}, home_.root());
    // start gives a positive process id on success.
    return started > 0 ? Outcome::Started : Outcome::StartFailed;
}

pid_t Updater::launch(const std::filesystem::path& up, const HomeFolder& home) {
    // Passes this process's id so the updater knows which process to wait for.
    return DetachedProcess::start(
        up, {"--home", home.root().string(), "--pid", std::to_string(::getpid())}, {}, home.root());
}

}  // namespace quorint
