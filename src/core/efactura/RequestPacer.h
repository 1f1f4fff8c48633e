#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace quorint {

// Keeps requests to a public service at least a given time apart, as its terms ask: wait()
// before each request sleeps for whatever is left of the gap since the previous one.
class RequestPacer {
  public:
    using Now = std::function<std::chrono::steady_clock::time_point()>;
    using Sleep = std::function<void(std::chrono::steady_clock::duration)>;

    // The steady clock and a real sleep.
    explicit RequestPacer(std::chrono::milliseconds gap);
    RequestPacer(std::chrono::milliseconds gap, Now now, Sleep sleep);

    void wait();

  private:
    std::chrono::milliseconds gap_;
    Now now_;
    Sleep sleep_;
    std::optional<std::chrono::steady_clock::time_point> last_;
};

}  // namespace quorint
