#pragma once

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QTemporaryDir>

namespace quorint::test {

// Side by side, as the offscreen platform is told before the application starts: a netbook,
// the common laptop and the common desktop screen.
constexpr const char* kScreens = R"({
  "windowFrameMargins": true,
  "screens": [
    {"name": "netbook", "x": 0, "y": 0, "width": 1024, "height": 600,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "laptop", "x": 1024, "y": 0, "width": 1366, "height": 768,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "desktop", "x": 2390, "y": 0, "width": 1920, "height": 1080,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
  ]
})";

// Points the offscreen platform at the three screens; `dir` keeps their description.
inline bool useOffscreenScreens(const QTemporaryDir& dir) {
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(kScreens) < 0) return false;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    return true;
}

inline QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) return screen;
    }
    return nullptr;
}

}  // namespace quorint::test
