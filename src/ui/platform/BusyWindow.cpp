#include "ui/platform/BusyWindow.h"

#include <QWidget>

namespace quorint {

BusyWindow::BusyWindow(QWidget* widget) : window_(widget->window()) {
    window_->setCursor(Qt::WaitCursor);
}

BusyWindow::~BusyWindow() { window_->unsetCursor(); }

}  // namespace quorint
