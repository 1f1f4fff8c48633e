/*
 * Shows AlertWindowModel as a widget. The model holds the status, progress, position and closed
 * state, and this widget copies them onto the label, the progress bar and the window position.
 * After DisplayMessage two timers drive it: slide_ calls tick, which advances the model and then
 * moves or closes the window, and progress_ advances the progress value. The model is held by
 * reference, so it must outlive the window. paintEvent and resizeEvent together give the
 * borderless window its rounded look.
 */
#include "ui/agent/FrmAlertWindow.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QRegion>

#include "ui_FrmAlertWindow.h"

namespace quorint {

FrmAlertWindow::FrmAlertWindow(AlertWindowModel& model, AlertWindowModel::Colour colour,
                               QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      ui_(std::make_unique<Ui::FrmAlertWindow>()),
      model_(model),
      colour_(colour.red, colour.green, colour.blue) {
    ui_->setupUi(this);
    // Showing the window must not activate it, so the focus stays where the user is working.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(AlertWindowModel::kWidth, AlertWindowModel::kHeight);
    const auto& text = AlertWindowModel::kTextColour;
    QPalette palette = ui_->lblStatus->palette();
    palette.setColor(QPalette::WindowText, QColor(text.red, text.green, text.blue));
    ui_->lblStatus->setPalette(palette);
    ui_->lblStatus->setText(QString::fromStdString(model_.status()));
    ui_->pgbProgress->setRange(AlertWindowModel::kProgressMinimum,
                               AlertWindowModel::kProgressMaximum);
    ui_->pgbProgress->setValue(model_.progress());
    // Starts at the model's position; the window moves only once the timers run.
    move(model_.left(), model_.top());

    slide_.setInterval(AlertWindowModel::kTick);
    connect(&slide_, &QTimer::timeout, this, &FrmAlertWindow::tick);
    progress_.setInterval(AlertWindowModel::kProgressInterval);
    connect(&progress_, &QTimer::timeout, this, [this] {
        model_.advanceProgress();
        ui_->pgbProgress->setValue(model_.progress());
    });
}

FrmAlertWindow::~FrmAlertWindow() = default;

void FrmAlertWindow::DisplayMessage(int displaySeconds) {
    // The model is told first, so its position and shown state are set before the window appears.
    model_.DisplayMessage(displaySeconds);
    show();
    raise();
    // The timers start only here; until then the window does not move and its progress does not
    // advance.
    slide_.start();
    progress_.start();
}

void FrmAlertWindow::setStatus(const std::string& text) {
    model_.setStatus(text);
    ui_->lblStatus->setText(QString::fromStdString(model_.status()));
}

void FrmAlertWindow::Click() { model_.Click(); }

void FrmAlertWindow::tick() {
    model_.tick();
    // Once the model reports closed, both timers stop so tick does not run on a closed window.
    // finished lets a wait on this window end early.
    if (model_.closed()) {
        slide_.stop();
        progress_.stop();
        close();
        emit finished();
        return;
    }
    // Moves only when the model's position differs from the window's.
    if (pos() != QPoint(model_.left(), model_.top())) move(model_.left(), model_.top());
}

void FrmAlertWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A gradient from the colour to itself: the look of the main window's painted background.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, colour_);
    gradient.setColorAt(1, colour_);
    // A half-pixel inset puts the 1-pixel border on whole pixels inside the widget, so its edges
    // are not cut off.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(gradient);
    // darker(160) divides the colour's brightness by 1.6 for the border.
    painter.setPen(QPen(colour_.darker(160), 1));
    painter.drawRoundedRect(frame, AlertWindowModel::kBorderCorner,
                            AlertWindowModel::kBorderCorner);
}

void FrmAlertWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), AlertWindowModel::kClipCorner,
                           AlertWindowModel::kClipCorner);
    // The mask cuts the corners off, so the window itself is rounded and not only painted that
    // way. It depends on the size, so it is rebuilt on each resize.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void FrmAlertWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release of the left button counts as a click.
    if (event->button() == Qt::LeftButton) Click();
}

}  // namespace quorint
