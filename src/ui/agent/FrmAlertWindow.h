#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "core/backup/AlertWindowModel.h"

namespace Ui {
class FrmAlertWindow;
}

namespace quorint {

// frmAlertWindow over AlertWindowModel: the borderless notification of the e-mail backup agent
// in the bottom right corner, outside the taskbar, never taking the focus.
class FrmAlertWindow : public QWidget {
    Q_OBJECT

  public:
    FrmAlertWindow(AlertWindowModel& model, AlertWindowModel::Colour colour,
                   QWidget* parent = nullptr);
    ~FrmAlertWindow() override;

    // Shows the window and starts its timers; see AlertWindowModel::DisplayMessage.
    void DisplayMessage(int displaySeconds);
    void setStatus(const std::string& text);
    // As a click on the window does.
    void Click();

  signals:
    // The window has sunk below the screen and closed.
    void finished();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void tick();

    std::unique_ptr<Ui::FrmAlertWindow> ui_;
    AlertWindowModel& model_;
    QColor colour_;
    QTimer slide_;
    QTimer progress_;
};

}  // namespace quorint
