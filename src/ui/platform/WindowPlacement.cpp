/*
 * Sizes and centres windows on a screen's free area. It also keeps a window's last state in the
 * Fereastra section of an INI file, as Maximizata (1 or 0) and Pozitie ("x,y,width,height").
 * Reading is forgiving: a file or key that cannot be read counts as empty, and kept() turns the
 * two texts into a Kept.
 */
#include "ui/platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <stdexcept>

#include "core/foundation/settings/IniFile.h"

namespace quorint {

namespace {

constexpr const char* kSection = "Fereastra";
constexpr const char* kMaximized = "Maximizata";
constexpr const char* kGeometry = "Pozitie";

std::string read(const std::filesystem::path& file, const char* key) {
    try {
        return IniFile::INIread(file, kSection, key);
    } catch (const std::runtime_error&) {
        return {};
    }
}

// "x,y,width,height" of a place some screen shows whole; nothing for any other text.
std::optional<QRect> placeOf(const std::string& text) {
    const QStringList parts = QString::fromStdString(text).split(u',');
    if (parts.size() != 4) return std::nullopt;
    int numbers[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    const QRect place(numbers[0], numbers[1], numbers[2], numbers[3]);
    // Only a place lying wholly inside one screen's free area passes. "10,20,800,600" passes on a
    // 1920x1040 area; a place spanning two screens does not.
    if (place.width() <= 0 || place.height() <= 0) return std::nullopt;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(place)) return place;
    }
    return std::nullopt;
}

}  // namespace

QSize WindowPlacement::fitted(const QSize& base, const QScreen* screen) {
    if (screen == nullptr) {
        return base;
    }
    const QSize room = screen->availableGeometry().size() - kDecoration;
    // Example: base 1600x1200 on a free area of 1366x728 leaves room for 1350x680. Bounded to that
    // and scaled back to 4:3, it becomes 906x680.
    return base.scaled(base.boundedTo(room), Qt::KeepAspectRatio);
}

void WindowPlacement::centre(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // Example: an area of 1920x1040 at 0,0 and an 800x600 window give an outer size of 816x648 and
    // a top-left corner of 552,196.
    const QSize outer = window.size() + kDecoration;
    // A window taller or wider than the screen keeps its title bar reachable.
    window.move(qMax(area.left(), area.left() + (area.width() - outer.width()) / 2),
                qMax(area.top(), area.top() + (area.height() - outer.height()) / 2));
}

WindowPlacement::Kept WindowPlacement::kept(const std::filesystem::path& file) {
    Kept kept;
    // Only "0" reads as not maximized, so a missing file or key opens the window maximized.
    kept.maximized = read(file, kMaximized) != "0";
    kept.geometry = placeOf(read(file, kGeometry));
    return kept;
}

void WindowPlacement::keep(const QWidget& window, const std::filesystem::path& file) {
    // normalGeometry is the restored place, so a maximized window keeps the size it will return
    // to.
    const QRect place = window.normalGeometry();
    try {
        IniFile::INIwrite(file, kSection, kMaximized, window.isMaximized() ? "1" : "0");
        IniFile::INIwrite(file, kSection, kGeometry,
                          QStringLiteral("%1,%2,%3,%4")
                              .arg(place.x())
                              .arg(place.y())
                              .arg(place.width())
                              .arg(place.height())
                              .toStdString());
    } catch (const std::runtime_error&) {
        // The window opens maximized next time; nothing the user needs to act on.
    }
}

}  // namespace quorint
