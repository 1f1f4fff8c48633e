#pragma once

#include <chrono>

namespace quorint {

// The program waits on the network on its one thread. While it does, its windows keep painting
// and its timers keep ticking, but the user's input waits, so that no second request starts
// inside the first. Work that a timer starts asks inside() first and keeps out of such a wait.
class WaitingEvents {
  public:
    // One pass over the events, the user's input left waiting: the hook of a request's wait.
    static void process();
    // A pause between two tries of a request, spent as a wait.
    static void pause(std::chrono::milliseconds length);
    // True while process() or pause() runs, that is inside a request's wait.
    static bool inside();
};

}  // namespace quorint
