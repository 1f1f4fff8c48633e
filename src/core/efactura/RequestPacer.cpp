#include "core/efactura/RequestPacer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "core/platform/FileDescriptor.h"

namespace quorint {

namespace {

using TimePoint = std::chrono::system_clock::time_point;

// The stamp is the moment of the last request in milliseconds since 1970, in decimal digits;
// anything else in the file is no stamp.
std::optional<TimePoint> readStamp(int fd) {
    char text[32];
    const ssize_t size = ::pread(fd, text, sizeof text, 0);
    if (size <= 0 || static_cast<std::size_t>(size) == sizeof text) return std::nullopt;
    long long milliseconds = 0;
    const char* end = text + size;
    const auto [stop, error] = std::from_chars(text, end, milliseconds);
    if (error != std::errc() || stop != end || milliseconds < 0) return std::nullopt;
    return TimePoint(std::chrono::milliseconds(milliseconds));
}

void writeStamp(int fd, TimePoint when) {
    const std::string text = std::to_string(
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count());
    // A stamp left unwritten only lets the next request come sooner.
    if (::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
        static_cast<void>(::ftruncate(fd, static_cast<off_t>(text.size())));
    }
}

bool lock(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

RequestPacer::RequestPacer(std::chrono::milliseconds gap) : RequestPacer(gap, {}) {}

RequestPacer::RequestPacer(std::chrono::milliseconds gap, std::filesystem::path stampFile)
    : RequestPacer(
          gap, [] { return std::chrono::system_clock::now(); },
          [](std::chrono::system_clock::duration pause) { std::this_thread::sleep_for(pause); },
          std::move(stampFile)) {}

RequestPacer::RequestPacer(std::chrono::milliseconds gap, Now now, Sleep sleep,
                           std::filesystem::path stampFile)
    : gap_(gap), now_(std::move(now)), sleep_(std::move(sleep)), stampFile_(std::move(stampFile)) {}

void RequestPacer::keepGapAfter(std::optional<TimePoint> last) {
    if (!last) return;
    const TimePoint now = now_();
    const TimePoint due = *last + gap_;
    if (now < due) sleep_(std::min<std::chrono::system_clock::duration>(due - now, gap_));
}

void RequestPacer::wait() {
    if (stampFile_.empty()) {
        keepGapAfter(last_);
        last_ = now_();
        return;
    }
    // A first run of the program may be the one that asks.
    std::error_code ignored;
    std::filesystem::create_directories(stampFile_.parent_path(), ignored);
    const FileDescriptor file(
        ::open(stampFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (file.get() < 0 || !lock(file.get())) {
        keepGapAfter(last_);
        last_ = now_();
        return;
    }
    std::optional<TimePoint> last = readStamp(file.get());
    if (last_ && (!last || *last_ > *last)) last = last_;
    keepGapAfter(last);
    last_ = now_();
    writeStamp(file.get(), *last_);
    // The lock goes with the descriptor, after the stamp: the next pacer reads this request.
}

}  // namespace quorint
