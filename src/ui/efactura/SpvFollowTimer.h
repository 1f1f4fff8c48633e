#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>

namespace quorint {

class SpvFollower;

// The main window's e-Factura rounds: SpvFollower driven at start and every few minutes, and
// what it has to say handed to the dashboard. A round never starts inside a dialog or inside a
// request the program waits on; it is tried again a little later.
class SpvFollowTimer : public QObject {
    Q_OBJECT

  public:
    using Notice = std::function<void(const QString& text)>;
    static constexpr std::chrono::seconds kRetry{30};

    SpvFollowTimer(SpvFollower& follower, Notice show, QObject* parent = nullptr);

    // The first round after `first`, then one every SpvFollower::kInterval.
    void start(std::chrono::milliseconds first);
    // One round, as the timer gives it; false when it was put off.
    bool tick();
    // The notice read again without asking the system: a document was saved, a window closed.
    void refreshNotice();

  private:
    SpvFollower& follower_;
    Notice show_;
    QTimer rounds_;
    QTimer retry_;
    bool running_ = false;
};

}  // namespace quorint
