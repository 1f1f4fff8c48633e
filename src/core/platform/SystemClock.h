/*
 * A Clock whose current time is the system's wall-clock time.
 */
#pragma once

#include "core/platform/Clock.h"

namespace quorint {

class SystemClock final : public Clock {
  public:
    std::chrono::system_clock::time_point now() const override;
};

}  // namespace quorint
