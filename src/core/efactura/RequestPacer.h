#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

namespace quorint {

// Keeps requests to a public service at least a given time apart, as its terms ask: wait()
// before each request sleeps for whatever is left of the gap since the previous one.
//
// With a stamp file the gap holds across processes: every pacer over that file takes its lock
// for the whole wait and writes the moment of its request in it, so scripts that start the
// program again and again ask no faster than one window does. The stamp is wall-clock time,
// readable by another program on another computer sharing the folder; a clock that moved
// back costs at most one gap. A missing folder of the file is made; when the file cannot be
// used all the same the pacer keeps the gap of its own requests only.
class RequestPacer {
  public:
    using Now = std::function<std::chrono::system_clock::time_point()>;
    using Sleep = std::function<void(std::chrono::system_clock::duration)>;

    // The system clock and a real sleep, the gap kept between this pacer's own requests.
    explicit RequestPacer(std::chrono::milliseconds gap);
    // As above, and with every pacer over `stampFile`.
    RequestPacer(std::chrono::milliseconds gap, std::filesystem::path stampFile);
    RequestPacer(std::chrono::milliseconds gap, Now now, Sleep sleep,
                 std::filesystem::path stampFile = {});

    void wait();

  private:
    using TimePoint = std::chrono::system_clock::time_point;

    // Sleeps until the gap after `last` has passed.
    void keepGapAfter(std::optional<TimePoint> last);

    std::chrono::milliseconds gap_;
    Now now_;
    Sleep sleep_;
    std::filesystem::path stampFile_;
    std::optional<TimePoint> last_;
};

}  // namespace quorint
