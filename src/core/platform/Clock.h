#pragma once

#include <chrono>

namespace quorint {

// "Now" comes from here so that tests can fix the date and time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
};

}  // namespace quorint
