/*
 * Checks where windows open on three offscreen screens of different sizes, which are set up in
 * main before the application exists. Each test takes a screen from addScreenRows and shows one
 * window on it: the main window, the company selection with its create dialog, or the loading bar.
 * It then checks that the window fits in the screen's free area and is centred there. Every test
 * gets a fresh temporary home folder in init, and cleanup removes it.
 */
#include <QCursor>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "../support/OffscreenScreens.h"
#include "ScriptedPrompter.h"
#include "TestPaths.h"
#include "core/foundation/registry/CompanyCreateModel.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/startup/ExitSequence.h"
#include "core/foundation/startup/MainModel.h"
#include "core/foundation/startup/StartUp.h"
#include "core/platform/HomeFolder.h"
#include "core/platform/SystemClock.h"
#include "ui/foundation/FrmCompanyCreate.h"
#include "ui/foundation/FrmProgressBar.h"
#include "ui/foundation/FrmSelectCompany.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/shell/FrmMain.h"

namespace quorint::test {

namespace fs = std::filesystem;

// Whole on the screen's free area, and in its middle give or take the title bar that a window
// manager adds above it.
void verifyCentredOn(const QWidget& window, const QRect& area) {
    // The window's object name labels each failure. The frame must fit inside the area, and the
    // client centre may be off by 10 px across and 30 px down. For example, on a free area centred
    // at (683, 384), a window whose client centre sits at (683, 396) because the title bar pushes
    // it down passes.
    const QString where = window.objectName();
    QVERIFY2(area.contains(window.frameGeometry()), qPrintable(where));
    const QPoint offset = window.geometry().center() - area.center();
    QVERIFY2(qAbs(offset.x()) <= 10, qPrintable(where));
    QVERIFY2(qAbs(offset.y()) <= 30, qPrintable(where));
}

class TstWindowPlacement : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<HomeFolder> home_;

    // Only the netbook screen is too small for the main window's base size; the row names give
    // each screen's size.
    static void addScreenRows() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("roomForTheFullSize");
        QTest::newRow("1024x600") << "netbook" << false;
        QTest::newRow("1366x768") << "laptop" << true;
        QTest::newRow("1920x1080") << "desktop" << true;
    }

  private slots:
    // The offscreen setup in main must have produced exactly three screens, or every screen lookup
    // below would fail.
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 3); }

    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        home_ = std::make_unique<HomeFolder>(fs::path(dir_->path().toStdString()));
    }
    void cleanup() {
        // The home folder object is released before the temporary directory that holds it is
        // removed.
        home_.reset();
        dir_.reset();
    }

    void mainWindowOpensWholeInTheMiddle_data() { addScreenRows(); }
    void mainWindowOpensWholeInTheMiddle() {
        QFETCH(QString, screen);
        QFETCH(bool, roomForTheFullSize);
        QScreen* target = screenNamed(screen);
        QVERIFY(target);
        // The main window's model expects the database folder to exist in the home folder.
        fs::create_directories(home_->db());
        MainModel model(SelectCompanyModel::companyFor(*home_, "RO5002"));
        ExitSequence exitSequence(*home_);
        FrmMain window(model, exitSequence);
        window.setScreen(target);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // It takes the screen's free area; its normal place, where it goes back when the user
        // no longer wants it maximized, stands whole in the middle.
        const QRect area = target->availableGeometry();
        QTRY_VERIFY(window.isMaximized());
        QVERIFY(area.contains(window.frameGeometry()));
        const QRect normal = window.normalGeometry();
        // The normal geometry excludes the frame, so the decoration size is added to get the outer
        // rectangle that must fit.
        const QRect outer = normal.adjusted(0, 0, WindowPlacement::kDecoration.width(),
                                            WindowPlacement::kDecoration.height());
        QVERIFY(area.contains(outer));
        const QPoint offset = normal.center() - area.center();
        QVERIFY(qAbs(offset.x()) <= 10);
        QVERIFY(qAbs(offset.y()) <= 30);
        const QSize base(FrmMain::kBaseWidth, FrmMain::kBaseHeight);
        // With room, the normal size is exactly the base size. Without it, the window is narrower
        // but keeps the base aspect ratio within 0.01.
        if (roomForTheFullSize) {
            QCOMPARE(normal.size(), base);
        } else {
            QVERIFY(normal.width() < base.width());
            QVERIFY(qAbs(double(normal.width()) / normal.height() -
                         double(base.width()) / base.height()) < 0.01);
        }
        // Every push button must lie wholly inside the window and be no shorter than its minimum
        // hint, so shrinking does not clip any of them.
        for (const QPushButton* button : window.findChildren<QPushButton*>()) {
            const QRect shown(button->mapTo(&window, QPoint(0, 0)), button->size());
            QVERIFY2(window.rect().contains(shown), qPrintable(button->objectName()));
            QVERIFY2(button->height() >= button->minimumSizeHint().height(),
                     qPrintable(button->objectName()));
        }
        window.hide();
    }

    void selectionAndCreateDialogOpenInTheMiddle_data() { addScreenRows(); }
    void selectionAndCreateDialogOpenInTheMiddle() {
        QFETCH(QString, screen);
        QScreen* target = screenNamed(screen);
        QVERIFY(target);
        ScriptedPrompter prompter{[](const std::string&) {}};
        SystemClock clock;
        const ProgramSettings settings(home_->configIni());
        // The program folders are prepared first, so the selection opens on an empty company list.
        StartUp(*home_, test::TestPaths::share(), settings, prompter, clock).prepareFolders();
        SelectCompanyModel selection(*home_, prompter, clock);
        CompanyCreateModel creation(*home_, settings, prompter);

        // A window without a parent opens on the screen the user is working on.
        QCursor::setPos(target->geometry().center());
        FrmSelectCompany window(selection, creation);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        verifyCentredOn(window, target->availableGeometry());
        // QVERIFY2 inside verifyCentredOn returns only from that helper, so the test must check
        // for a failure itself and stop.
        if (QTest::currentTestFailed()) {
            return;
        }

        // No company yet: the create dialog opens by itself, over the selection.
        FrmCompanyCreate* dialog = nullptr;
        // The assignment inside the condition keeps the dialog pointer once it is found and
        // visible.
        QTRY_VERIFY((dialog = window.findChild<FrmCompanyCreate*>()) != nullptr &&
                    dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        verifyCentredOn(*dialog, target->availableGeometry());
        if (QTest::currentTestFailed()) {
            return;
        }
        dialog->close();
    }

    void loadingBarOpensInTheMiddle_data() { addScreenRows(); }
    void loadingBarOpensInTheMiddle() {
        QFETCH(QString, screen);
        QScreen* target = screenNamed(screen);
        QVERIFY(target);
        FrmProgressBar bar;
        bar.setScreen(target);
        // The bar centres itself when shown, after its screen has been set.
        bar.showCentred(QStringLiteral("Se incarca: Alfa Trade SRL"));
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        verifyCentredOn(bar, target->availableGeometry());
    }
};

}  // namespace quorint::test

int main(int argc, char** argv) {
    QTemporaryDir dir;
    // The offscreen screens are configured before QApplication is built, and the temporary
    // directory lives until main returns; if the setup fails, no test runs.
    if (!quorint::test::useOffscreenScreens(dir)) return 1;
    QApplication app(argc, argv);
    quorint::test::TstWindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowPlacement.moc"
