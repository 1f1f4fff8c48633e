/*
 * Gives each running agent a slot by holding an exclusive, non-blocking flock on one lock file per
 * slot, tried from 1 upwards.
 */
#include "core/backup/AlertSlots.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "core/backup/AlertWindowModel.h"

namespace quorint {

AlertSlots::AlertSlots(std::filesystem::path folder) : folder_(std::move(folder)) {}

AlertSlots::~AlertSlots() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

int AlertSlots::take() {
    // A repeated take first lets its old slot go, so it may get the same slot again or a lower
    // one.
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    for (int slot = 1; slot <= AlertWindowModel::kSlots; ++slot) {
        const auto file = folder_ / ("stashwell-slot-" + std::to_string(slot) + ".lock");
        const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // If a lock file cannot be opened, slot 1 is returned at once, without trying the higher
        // slots.
        if (descriptor < 0) return 1;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            descriptor_ = descriptor;
            return slot;
        }
        ::close(descriptor);
    }
    return 1;
}

}  // namespace quorint
