#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace quorint {

class Database;

// Other users' saves on a company shared on a server, told to the open lists: every second the
// connection is asked which tables the others committed, and `written` names them. Never while
// a save or a request is in hand, nor over a dialog other than the windows that follow the
// writes (a message box, an edit window): what arrived meanwhile waits for the next turn.
class OthersWritesWatch : public QObject {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kInterval{1000};

    explicit OthersWritesWatch(Database& db, QObject* parent = nullptr);

    // A modal window that reads the writes itself when it is the one in front.
    void follow(QWidget* window);
    // One turn, as the timer gives it; false when it was put off.
    bool tick();

  signals:
    // Lower-cased table names.
    void written(const std::set<std::string>& tables);

  private:
    bool mayTell() const;

    Database& db_;
    QTimer timer_;
    std::set<std::string> pending_;
    std::vector<QPointer<QWidget>> followers_;
};

}  // namespace quorint
