/*
 * Sets the wait cursor on a widget's top-level window for the lifetime of a scoped object, so the
 * cursor is reset when the action ends by any path, including a return or an exception.
 */
#include "ui/platform/BusyWindow.h"

#include <QAbstractButton>
#include <QWidget>
#include <utility>

namespace quorint {

BusyWindow::BusyWindow(QWidget* widget) : window_(widget->window()) {
    window_->setCursor(Qt::WaitCursor);
}

BusyWindow::~BusyWindow() { window_->unsetCursor(); }

void BusyWindow::onClick(QAbstractButton* button, std::function<void()> action) {
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, action = std::move(action)] {
                         const BusyWindow busy(button);
                         action();
                     });
}

}  // namespace quorint
