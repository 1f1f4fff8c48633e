#pragma once

#include <QSize>

class QScreen;
class QWidget;

namespace quorint {

// Where top-level windows open: whole on their screen and in the middle of it.
class WindowPlacement {
  public:
    // Room for the title bar and borders that the window manager adds around a window; the
    // platform reports their real size only once the window is on screen.
    static constexpr QSize kDecoration{16, 48};

    // `base` when it fits the screen's free area together with the decoration, else the
    // largest size of the same proportions that does.
    static QSize fitted(const QSize& base, const QScreen* screen);
    // Moves the window, decoration included, to the middle of its screen's free area.
    static void centre(QWidget& window);
};

}  // namespace quorint
