#pragma once

#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>

class QWidget;

namespace quorint {

// One running copy per user and home folder. The first copy listens on a local socket; a
// later copy asks it to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    // The socket name for this user and home folder.
    static QString keyFor(const std::filesystem::path& home);

    explicit SingleInstance(QString key, QObject* parent = nullptr);

    // True when a running copy answered and was asked to come to the front. Usable before
    // the application object exists.
    bool askRunningCopy() const;
    // Starts answering later copies; needs the application object. False when another copy
    // holds the name (it started in the meantime).
    bool listen();
    // The window brought to the front when a later copy starts; a modal dialog open over the
    // application (the company selection, a message) comes to the front in its place.
    void setWindow(QWidget* window);

  private:
    void onConnection();
    void bringToFront();

    QString key_;
    QLocalServer server_;
    QPointer<QWidget> window_;
};

}  // namespace quorint
