#include "ui/shell/FrmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProcess>
#include <QShortcut>

#include "ui/foundation/FrmProgressBar.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/shell/FrmDashboard.h"
#include "ui_FrmMain.h"

namespace quorint {

FrmMain::FrmMain(MainModel& model, ExitSequence& exitSequence, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::FrmMain>()),
      dashboard_(new FrmDashboard),
      model_(model),
      exitSequence_(exitSequence) {
    ui_->setupUi(this);
    ui_->stkPages->addWidget(dashboard_);
    ui_->stkPages->setCurrentWidget(dashboard_);

    fitToScreen();

    connect(ui_->mnu_Exit, &QAction::triggered, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            &FrmMain::openMenuBar);
}

FrmMain::~FrmMain() = default;

void FrmMain::fitToScreen() {
    const QSize size = WindowPlacement::fitted(QSize(kBaseWidth, kBaseHeight), screen());
    setMinimumSize(size);
    resize(size);
}

void FrmMain::setLoadingBar(FrmProgressBar* loadingBar) { loadingBar_ = loadingBar; }

bool FrmMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        onActivated();
    }
    return QMainWindow::event(event);
}

void FrmMain::setVisible(bool visible) {
    // Before the native window exists, which takes the screen its position lies on; and once,
    // so that the window later stays where the user has put it.
    if (visible && !placed_) {
        placed_ = true;
        fitToScreen();
        WindowPlacement::centre(*this);
    }
    QMainWindow::setVisible(visible);
}

void FrmMain::onActivated() {
    const MainModel::Activation activation = model_.activate();
    ui_->mnuVersion->setText(QString::fromStdString(activation.versionCaption));
    if (loadingBar_) {
        loadingBar_->close();
        loadingBar_.clear();
    }
    emit activationApplied(activation);
}

void FrmMain::openMenuBar() {
    for (QAction* action : menuBar()->actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            menuBar()->setActiveAction(action);
            return;
        }
    }
}

void FrmMain::closeEvent(QCloseEvent* event) {
    runExitSequence();
    event->accept();
}

void FrmMain::runExitSequence() {
    // close() of the other windows can come back here through the application; the backups
    // must run once per program run.
    if (exitSequenceDone_) {
        return;
    }
    exitSequenceDone_ = true;
    const std::filesystem::path followUp = exitSequence_.run();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible()) {
            window->close();
        }
    }
    if (!followUp.empty()) {
        QProcess::startDetached(QString::fromStdString(followUp.string()), {},
                                QString::fromStdString(followUp.parent_path().string()));
    }
}

}  // namespace quorint
