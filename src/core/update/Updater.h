#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "core/platform/HomeFolder.h"

namespace quorint {

// The updater `up`: waits until the program that started it has ended, then starts the
// installer the update descriptor names, without a shell, once it has checked again that the
// descriptor is signed with UpdatePublicKey and that the installer's digests are the
// descriptor's. The program file needs no restoring here: a running program does not lock its
// file.
class Updater {
  public:
    static constexpr const char* kPleaseRestart = "Please restart";
    static constexpr const char* kTitle = "Quorint";
    // Checks, one second apart, before giving up on the program's end.
    static constexpr int kChecks = 5;

    enum class Outcome {
        // The installer was started.
        Started,
        // The program did not end: "Please restart".
        ProgramStillRunning,
        // No installer in the folder: nothing to do.
        NoInstaller,
        // The descriptor or the installer failed its check: nothing was run.
        NotVerified,
        // The installer could not be started.
        StartFailed
    };

    using Pause = std::function<void(std::chrono::milliseconds)>;

    Updater(HomeFolder home, pid_t program, Pause pause);

    Outcome run();

    // Install: starts `up` to wait for this process and returns its process id, -1 when it
    // could not be started.
    static pid_t launch(const std::filesystem::path& up, const HomeFolder& home);

  private:
    HomeFolder home_;
    pid_t program_;
    Pause pause_;
};

}  // namespace quorint
