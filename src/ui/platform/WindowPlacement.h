#pragma once

#include <QRect>
#include <QSize>
#include <filesystem>
#include <optional>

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

    // Where a window was left at the end of the last run, kept in a settings file.
    struct Kept {
        bool maximized = true;
        // The place and size it had, or has when it is not maximized.
        std::optional<QRect> geometry{};
    };
    // What `file` keeps; a place that no screen shows whole is forgotten, so the window never
    // opens off screen. Nothing kept reads as maximized.
    static Kept kept(const std::filesystem::path& file);
    // Keeps where `window` is now in `file`; a file that cannot be written keeps nothing.
    static void keep(const QWidget& window, const std::filesystem::path& file);
};

}  // namespace quorint
