/*
 * Runs follower rounds from two timers: a repeating one every SpvFollower::kInterval, and a
 * single-shot retry kRetry later for a round that was put off. Each completed round ends by
 * handing the follower's notice to the callback, when one was given.
 */
#include "ui/efactura/SpvFollowTimer.h"

#include <QApplication>

#include "core/efactura/spv/SpvFollower.h"
#include "ui/platform/WaitingEvents.h"

namespace quorint {

SpvFollowTimer::SpvFollowTimer(SpvFollower& follower, Notice show, QObject* parent)
    : QObject(parent), follower_(follower), show_(std::move(show)) {
    rounds_.setInterval(SpvFollower::kInterval);
    retry_.setSingleShot(true);
    retry_.setInterval(kRetry);
    connect(&rounds_, &QTimer::timeout, this, &SpvFollowTimer::tick);
    connect(&retry_, &QTimer::timeout, this, &SpvFollowTimer::tick);
}

void SpvFollowTimer::start(std::chrono::milliseconds first) {
    refreshNotice();
    // The repeating timer starts only after the first round, so later rounds are spaced from it.
    QTimer::singleShot(first, this, [this] {
        tick();
        rounds_.start();
    });
}

bool SpvFollowTimer::tick() {
    // A dialog is the user's work in hand, and a wait must not start a request of its own.
    if (running_ || WaitingEvents::inside() || QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr) {
        retry_.start();
        return false;
    }
    // running_ keeps a second round from starting while Urmareste is still running, for example if
    // events are processed during it.
    running_ = true;
    follower_.Urmareste();
    running_ = false;
    refreshNotice();
    return true;
}

void SpvFollowTimer::refreshNotice() {
    if (show_) show_(QString::fromStdString(follower_.notice()));
}

}  // namespace quorint
