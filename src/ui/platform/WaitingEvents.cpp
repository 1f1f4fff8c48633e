#include "ui/platform/WaitingEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace quorint {

namespace {

int depth = 0;

// Counts the wait for as long as it lasts, however it is left.
class Depth {
  public:
    Depth() { ++depth; }
    ~Depth() { --depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
};

}  // namespace

void WaitingEvents::process() {
    const Depth counted;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitingEvents::pause(std::chrono::milliseconds length) {
    const Depth counted;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < length.count()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(10);
    }
}

bool WaitingEvents::inside() { return depth > 0; }

}  // namespace quorint
