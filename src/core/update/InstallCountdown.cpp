/*
 * Holds the countdown's label text and one-second step.
 */
#include "core/update/InstallCountdown.h"

namespace quorint {

std::string InstallCountdown::label() const {
    return "Update-ul Quorint se va instala in " + std::to_string(seconds_) + " sec";
}

// From 15, fifteen ticks bring the count to 0 and the sixteenth returns true. After that, or after
// stop, every tick is false.
bool InstallCountdown::tick() {
    if (!running_) return false;
    if (seconds_ == 0) {
        running_ = false;
        return true;
    }
    --seconds_;
    return false;
}

}  // namespace quorint
