#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "core/foundation/startup/ExitSequence.h"
#include "core/foundation/startup/MainModel.h"

namespace Ui {
class FrmMain;
}

namespace quorint {

class FrmDashboard;
class FrmProgressBar;

// The main window is a shell around a stack of pages (stkPages), each a form and class of its
// own, one shown at a time: FrmDashboard while no document is open. The shell keeps what
// belongs to the window as a whole: the menu bar and the start-up and exit duties (activation,
// exit sequence).
class FrmMain : public QMainWindow {
    Q_OBJECT

  public:
    // The window's proportions on a 96 dpi screen; smaller screens keep the ratio.
    static constexpr int kBaseWidth = 984;
    static constexpr int kBaseHeight = 696;

    FrmMain(MainModel& model, ExitSequence& exitSequence, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The loading bar is closed when this window is first activated.
    void setLoadingBar(FrmProgressBar* loadingBar);

    void setVisible(bool visible) override;

  signals:
    // At every activation, after the menu has been updated: the decisions that the editor and
    // the configuration window apply.
    void activationApplied(const quorint::MainModel::Activation& activation);

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The proportions of the base size, as large as the window's screen allows up to it.
    void fitToScreen();
    void onActivated();
    void runExitSequence();
    // F10, as desktop programs have it: the first menu of the bar opens, the arrow keys go on.
    void openMenuBar();

    std::unique_ptr<Ui::FrmMain> ui_;
    FrmDashboard* dashboard_;
    MainModel& model_;
    ExitSequence& exitSequence_;
    QPointer<FrmProgressBar> loadingBar_;
    bool exitSequenceDone_ = false;
    bool placed_ = false;
};

}  // namespace quorint
