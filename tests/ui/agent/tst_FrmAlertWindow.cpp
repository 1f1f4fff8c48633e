/*
 * Checks the backup agent's alert window: its size, flags, text and colour, how it rises into
 * place in the work area, and how a click ends it unless it is sticky. main runs the whole test
 * inside AlertSession::run with the colour "255" and a temporary folder. That lets the last test
 * drive the session's own window through the Hooks handed to the work. main also fails when run
 * does not hand back the work's own return value.
 */
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>
#include <optional>

#include "TempDir.h"
#include "core/backup/AlertWindowModel.h"
#include "core/backup/StashwellAgent.h"
#include "ui/agent/AlertSession.h"
#include "ui/agent/FrmAlertWindow.h"

namespace quorint::test {

namespace {

// A fixed work area, so the positions below do not depend on the screen the tests run on.
constexpr AlertWindowModel::Area kWorkArea{0, 0, 1366, 736};

// Null when no visible top-level widget carries the alert's object name, which the last test
// relies on before the first status arrives.
QWidget* shownAlert() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "frmAlertWindow" && widget->isVisible()) return widget;
    }
    return nullptr;
}

QColor backgroundOf(QWidget& window) {
    // Left of the label, halfway down: inside the rounded outline, clear of the border.
    return window.grab().toImage().pixelColor(4, AlertWindowModel::kHeight / 2);
}

}  // namespace

// Runs inside AlertSession::run, so the session's own window and hooks are there to look at.
class TstFrmAlertWindow : public QObject {
    Q_OBJECT

  public:
    // Only a reference is kept; the hooks come from AlertSession::run and stay valid while main's
    // work lambda runs qExec.
    explicit TstFrmAlertWindow(const AlertSession::Hooks& hooks) : hooks_(hooks) {}

  private slots:
    void showsTheStatusTextOnTheMainWindowsColour() {
        AlertWindowModel model(kWorkArea, 768, 1);
        FrmAlertWindow window(model, AlertWindowModel::colourOf("16711680"));
        window.DisplayMessage(60);
        const std::string text = std::string(StashwellAgent::kSending) + "contabil@firma.ro";
        window.setStatus(text);
        QVERIFY(window.isVisible());
        QCOMPARE(window.size(), QSize(AlertWindowModel::kWidth, AlertWindowModel::kHeight));
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.testAttribute(Qt::WA_ShowWithoutActivating));
        auto* label = window.findChild<QLabel*>("lblStatus");
        QVERIFY(label);
        QCOMPARE(label->text(), QString::fromStdString(text));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        // The test expects the number 16711680 to paint the background blue, under the same rule
        // by which 255 gives red in the session test.
        QCOMPARE(backgroundOf(window), QColor(0, 0, 255));
    }

    void risesIntoItsSlotAndLeavesOnAClick() {
        AlertWindowModel model(kWorkArea, 768, 2);
        FrmAlertWindow window(model, AlertWindowModel::kDefaultColour);
        QSignalSpy finished(&window, &FrmAlertWindow::finished);
        // Before DisplayMessage the window waits at y 736, the work area's lower edge; with the
        // model's third argument at 2, the test expects it to end 2 * 24 higher.
        QCOMPARE(window.pos(), QPoint(1366 - 404, 736));
        window.DisplayMessage(60);
        QTRY_COMPARE(window.pos(), QPoint(1366 - 404, 736 - 2 * 24));
        auto* bar = window.findChild<QProgressBar*>("pgbProgress");
        QVERIFY(bar);
        QTRY_VERIFY(bar->value() > 0);
        QVERIFY(finished.isEmpty());
        QTest::mouseClick(&window, Qt::LeftButton);
        QVERIFY(finished.wait(3000));
        QVERIFY(!window.isVisible());
    }

    void stickyWindowStaysAfterAClick() {
        AlertWindowModel model(kWorkArea, 768, 1);
        FrmAlertWindow window(model, AlertWindowModel::kDefaultColour);
        QSignalSpy finished(&window, &FrmAlertWindow::finished);
        // With 0, the test expects a click neither to end the window nor to move it from its
        // place.
        window.DisplayMessage(0);
        QTRY_COMPARE(window.pos().y(), 736 - 24);
        QTest::mouseClick(&window, Qt::LeftButton);
        QVERIFY(!finished.wait(500));
        QVERIFY(window.isVisible());
        QCOMPARE(window.pos().y(), 736 - 24);
    }

    // The agent's first status brings the session's window up with that text, in the colour
    // frmMain_BackColor named (255: red), and its pauses keep it rising.
    void sessionShowsTheAgentsStatus() {
        QVERIFY(!shownAlert());
        hooks_.status(StashwellAgent::kStarting);
        QWidget* window = shownAlert();
        QVERIFY(window);
        auto* label = window->findChild<QLabel*>("lblStatus");
        QVERIFY(label);
        QCOMPARE(label->text(), QString(StashwellAgent::kStarting));
        const int start = window->pos().y();
        hooks_.pause(std::chrono::milliseconds(500));
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        // QRect::bottom is inclusive, so bottom() + 1 is the first row past the free area; after
        // 500 ms the window rests directly above it.
        QCOMPARE(window->pos().y(), free.bottom() + 1 - AlertWindowModel::kHeight);
        QVERIFY(window->pos().y() < start);
        QCOMPARE(backgroundOf(*window), QColor(255, 0, 0));
        hooks_.status(StashwellAgent::kFailed);
        QCOMPARE(label->text(), QString(StashwellAgent::kFailed));
    }

  private:
    const AlertSession::Hooks& hooks_;
};

}  // namespace quorint::test

int main(int argc, char** argv) {
    quorint::test::TempDir slotFolder;
    int testResult = 1;
    const int returned = quorint::AlertSession::run(
        argc, argv, "255", slotFolder.path(), [&](const quorint::AlertSession::Hooks& hooks) {
            quorint::test::TstFrmAlertWindow test(hooks);
            testResult = QTest::qExec(&test, argc, argv);
            return 42;
        });
    // Any other value means run did not pass the work's result through, whatever the tests
    // themselves reported.
    if (returned != 42) {
        std::fprintf(stderr, "AlertSession::run gave %d instead of the work's 42\n", returned);
        return 1;
    }
    return testResult;
}

#include "tst_FrmAlertWindow.moc"
