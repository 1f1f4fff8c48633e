#include "ui/foundation/FrmProgressBar.h"

#include <QScreen>
#include <QStyle>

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

void FrmProgressBar::showOffScreen() {
    setWindowTitle(QStringLiteral("Quorint - Program de facturare"));
    move(kOffScreenLeft, 0);
    show();
}

void FrmProgressBar::showCentred(const QString& caption) {
    setWindowTitle(caption);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));
    }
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
    if (bar->value() >= bar->maximum()) {
        bar->setValue(bar->minimum());
    } else {
        bar->setValue(std::min(bar->value() + kStep, bar->maximum()));
    }
}

}  // namespace quorint
