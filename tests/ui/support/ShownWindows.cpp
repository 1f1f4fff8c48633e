/*
 * Polls for windows that a test's key or click will open and runs a step on each once it appears.
 * whenShown() and onModal() only supply the search to whenFound(), while whileOpen() queues its
 * step before starting the modal loop itself.
 */
#include "ShownWindows.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

namespace quorint::test {

void whenFound(std::function<QWidget*()> find, std::function<void(QWidget*)> step) {
    // Parenting to qApp keeps the timer alive after whenFound() returns; the timer deletes itself
    // once it has run its step or given up.
    auto* poll = new QTimer(qApp);
    QObject::connect(
        poll, &QTimer::timeout, poll,
        [poll, deadline = QDeadlineTimer(5000), find = std::move(find), step = std::move(step)] {
            QWidget* found = find();
            if (found == nullptr && !deadline.hasExpired()) return;
            // The step may open windows and wait in their loops: this poll has
            // done its part before it starts.
            poll->stop();
            if (found == nullptr) {
                qWarning("the window a test waited for never came");
            } else {
                step(found);
            }
            poll->deleteLater();
        });
    poll->start(10);
}

void whenShown(const QString& objectName, std::function<void(QWidget*)> step) {
    whenFound(
        [objectName]() -> QWidget* {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->objectName() == objectName && window->isVisible()) return window;
            }
            return nullptr;
        },
        std::move(step));
}

void onModal(std::function<void(QWidget*)> step) {
    whenFound(
        []() -> QWidget* {
            QWidget* modal = QApplication::activeModalWidget();
            return modal != nullptr && modal->isActiveWindow() ? modal : nullptr;
        },
        std::move(step));
}

void whileOpen(QWidget& window, const std::function<void()>& open, std::function<void()> drive) {
    // The zero-delay call is queued before open() starts the modal loop, so that loop runs it. The
    // guard presses Escape even when QVERIFY returns early.
    QTimer::singleShot(0, &window, [&window, drive = std::move(drive)] {
        const auto close = qScopeGuard([&window] { QTest::keyClick(&window, Qt::Key_Escape); });
        QVERIFY(QTest::qWaitForWindowActive(&window));
        drive();
    });
    open();
}

}  // namespace quorint::test
