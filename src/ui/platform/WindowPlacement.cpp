#include "ui/platform/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

namespace quorint {

QSize WindowPlacement::fitted(const QSize& base, const QScreen* screen) {
    if (screen == nullptr) {
        return base;
    }
    const QSize room = screen->availableGeometry().size() - kDecoration;
    return base.scaled(base.boundedTo(room), Qt::KeepAspectRatio);
}

void WindowPlacement::centre(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize outer = window.size() + kDecoration;
    // A window taller or wider than the screen keeps its title bar reachable.
    window.move(qMax(area.left(), area.left() + (area.width() - outer.width()) / 2),
                qMax(area.top(), area.top() + (area.height() - outer.height()) / 2));
}

}  // namespace quorint
