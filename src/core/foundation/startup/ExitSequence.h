#pragma once

#include <filesystem>
#include <functional>

#include "core/platform/HomeFolder.h"

namespace quorint {

// What closing the main window runs.
class ExitSequence {
  public:
    using Step = std::function<void()>;

    explicit ExitSequence(HomeFolder home);

    // The backups register here; they run in this order whatever the order of registration.
    void setEmailBackupHandOff(Step step);
    void setLocalBackup(Step step);
    // Runs the registered steps (a failing step does not stop the next) and returns the
    // program to start detached afterwards (<home>/waitforclose when it exists and is
    // executable), or an empty path.
    std::filesystem::path run();

  private:
    HomeFolder home_;
    Step emailBackupHandOff_;
    Step localBackup_;
};

}  // namespace quorint
