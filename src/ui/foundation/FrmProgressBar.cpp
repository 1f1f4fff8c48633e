/*
 * Shows a fixed-size titled window whose bar advances by kStep every kIntervalMs while the window
 * is visible, and starts over once full. Showing the window starts the timer and hiding it stops
 * the timer.
 */
#include "ui/foundation/FrmProgressBar.h"

#include "ui/platform/WindowPlacement.h"
#include "ui_FrmProgressBar.h"

namespace quorint {

FrmProgressBar::FrmProgressBar(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::FrmProgressBar>()) {
    ui_->setupUi(this);
    setFixedSize(sizeHint());
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &FrmProgressBar::advance);
}

FrmProgressBar::~FrmProgressBar() = default;

void FrmProgressBar::showCentred(const QString& caption) {
    setWindowTitle(caption);
    WindowPlacement::centre(*this);
    show();
    raise();
}

void FrmProgressBar::showEvent(QShowEvent* event) {
    timer_.start();
    QWidget::showEvent(event);
}

void FrmProgressBar::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void FrmProgressBar::advance() {
    QProgressBar* bar = ui_->ProgressBar1;
    // With a range of 0 to 100, the bar is full after 20 ticks, about 1.1 s, and then drops back
    // to the minimum. std::min keeps a step from passing the maximum.
    if (bar->value() >= bar->maximum()) {
        bar->setValue(bar->minimum());
    } else {
        bar->setValue(std::min(bar->value() + kStep, bar->maximum()));
    }
}

}  // namespace quorint
