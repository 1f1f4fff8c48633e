#include "core/foundation/startup/ExitSequence.h"

#include <unistd.h>

#include <system_error>

namespace quorint {

namespace {

void runIgnoringFailure(const ExitSequence::Step& step) {
    if (!step) return;
    try {
        step();
    } catch (...) {
        // The program is closing: a backup that fails must not keep the next one from running
        // nor the program from ending.
    }
}

}  // namespace

ExitSequence::ExitSequence(HomeFolder home) : home_(std::move(home)) {}

void ExitSequence::setEmailBackupHandOff(Step step) { emailBackupHandOff_ = std::move(step); }

void ExitSequence::setLocalBackup(Step step) { localBackup_ = std::move(step); }

std::filesystem::path ExitSequence::run() {
    runIgnoringFailure(emailBackupHandOff_);
    runIgnoringFailure(localBackup_);
    const std::filesystem::path program = home_.root() / "waitforclose";
    std::error_code ec;
    if (std::filesystem::is_regular_file(program, ec) && ::access(program.c_str(), X_OK) == 0) {
        return program;
    }
    return {};
}

}  // namespace quorint
