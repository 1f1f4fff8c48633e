/*
 * Gives the wall-clock time of the system clock behind the Clock interface.
 */
#include "core/platform/SystemClock.h"

namespace quorint {

std::chrono::system_clock::time_point SystemClock::now() const {
    return std::chrono::system_clock::now();
}

}  // namespace quorint
