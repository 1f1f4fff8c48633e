#include "core/efactura/RequestPacer.h"

#include <thread>
#include <utility>

namespace quorint {

RequestPacer::RequestPacer(std::chrono::milliseconds gap)
    : RequestPacer(
          gap, [] { return std::chrono::steady_clock::now(); },
          [](std::chrono::steady_clock::duration pause) { std::this_thread::sleep_for(pause); }) {}

RequestPacer::RequestPacer(std::chrono::milliseconds gap, Now now, Sleep sleep)
    : gap_(gap), now_(std::move(now)), sleep_(std::move(sleep)) {}

void RequestPacer::wait() {
    if (last_) {
        const auto due = *last_ + gap_;
        if (const auto now = now_(); now < due) sleep_(due - now);
    }
    last_ = now_();
}

}  // namespace quorint
