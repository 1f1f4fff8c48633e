#include "core/documents/editor/IdleWatch.h"

#include "core/platform/Clock.h"

namespace quorint {

IdleWatch::IdleWatch(const Clock& clock) : clock_(clock) {}

void IdleWatch::start() {
    active_ = true;
    lastSeen_ = clock_.now();
}

void IdleWatch::stop() { active_ = false; }

void IdleWatch::keyPressed() {
    if (active_) lastSeen_ = clock_.now();
}

IdleWatch::Panel IdleWatch::observe(bool pointerInside) {
    if (!active_) return Panel::Dashboard;
    const auto now = clock_.now();
    if (pointerInside) lastSeen_ = now;
    // The window counts whole seconds away and gives up when the count passes the limit.
    const auto away = std::chrono::floor<std::chrono::seconds>(now - lastSeen_);
    return away > kIdleLimit ? Panel::Dashboard : Panel::Editor;
}

}  // namespace quorint
