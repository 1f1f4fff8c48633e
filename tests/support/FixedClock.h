#pragma once

#include <chrono>
#include <ctime>

#include "core/platform/Clock.h"

namespace quorint::test {

// A clock standing still, at a moment or at a local date and time, until a test moves it.
class FixedClock final : public Clock {
  public:
    explicit FixedClock(std::chrono::system_clock::time_point when) : now_(when) {}
    FixedClock(int year, int month, int day, int hour, int minute, int second) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        now_ = std::chrono::system_clock::from_time_t(std::mktime(&local));
    }

    std::chrono::system_clock::time_point now() const override { return now_; }
    void advance(std::chrono::system_clock::duration by) { now_ += by; }

  private:
    std::chrono::system_clock::time_point now_;
};

}  // namespace quorint::test
