/*
 * Checks the single-instance guard, which lets a program see whether a copy from the same home
 * folder is already running. keyFor turns a home folder into the name of a local socket. A first
 * instance finds no copy and listens on that name. A later instance with the same key reaches it,
 * and the first brings its window forward. The last test leaves an ordinary file at the socket's
 * path to check that such a leftover does not block a new start.
 */
#include <QLocalServer>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "ui/platform/SingleInstance.h"

namespace quorint::test {

class TstSingleInstance : public QObject {
    Q_OBJECT

  private slots:
    void keyDependsOnTheHomeFolder() {
        QTemporaryDir one;
        QTemporaryDir two;
        const QString key = SingleInstance::keyFor(one.path().toStdString());
        // The key is stable for one folder and ignores a trailing "/./", so the same folder
        // written differently gives the same key; another folder gives a different one.
        QCOMPARE(SingleInstance::keyFor(one.path().toStdString()), key);
        // The same folder written differently is the same installation.
        QCOMPARE(SingleInstance::keyFor((one.path() + "/./").toStdString()), key);
        QVERIFY(SingleInstance::keyFor(two.path().toStdString()) != key);
    }

    void laterCopyBringsTheRunningWindowForward() {
        QTemporaryDir home;
        const QString key = SingleInstance::keyFor(home.path().toStdString());
        SingleInstance running(key);
        // askRunningCopy must be called before listen: with nothing listening yet it reports no
        // running copy.
        QVERIFY(!running.askRunningCopy());
        QVERIFY(running.listen());

        QWidget window;
        running.setWindow(&window);
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());

        // The later copy connects to the running one, which restores its window from minimized;
        // QTRY waits for that.
        SingleInstance later(key);
        QVERIFY(later.askRunningCopy());
        QTRY_VERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());

        // Another installation is not disturbed by this one.
        QTemporaryDir otherHome;
        // A different home folder gives a different key, so nothing answers it.
        SingleInstance elsewhere(SingleInstance::keyFor(otherHome.path().toStdString()));
        QVERIFY(!elsewhere.askRunningCopy());
    }

    void staleSocketIsTakenOver() {
        QTemporaryDir home;
        const QString key = SingleInstance::keyFor(home.path().toStdString());
        {
            // A server that vanished without removing its socket file, as after a crash.
            QLocalServer stale;
            QVERIFY(stale.listen(key));
            const QString path = stale.fullServerName();
            // Closing the server removes its socket, so an empty file is written at the same path
            // to stand for what a crashed server leaves behind.
            stale.close();
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        SingleInstance instance(key);
        QVERIFY(!instance.askRunningCopy());
        // Listening must succeed over that file, and a new instance with the same key must then
        // find this one.
        QVERIFY(instance.listen());
        QVERIFY(SingleInstance(key).askRunningCopy());
    }
};

}  // namespace quorint::test

QTEST_MAIN(quorint::test::TstSingleInstance)
#include "tst_SingleInstance.moc"
