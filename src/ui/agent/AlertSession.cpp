#include "ui/agent/AlertSession.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>
#include <cstdlib>

#include "core/backup/AlertSlots.h"
#include "core/backup/AlertWindowModel.h"
#include "ui/agent/FrmAlertWindow.h"

namespace quorint {

namespace {

// Runs the window's events for `wait`, or until `done` is signalled when it is given.
void runEvents(std::chrono::milliseconds wait, FrmAlertWindow* done = nullptr) {
    QEventLoop loop;
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    if (done) QObject::connect(done, &FrmAlertWindow::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool AlertSession::displayAvailable() { return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"); }

int AlertSession::run(int argc, char** argv, const std::string& storedColour,
                      const std::filesystem::path& slotFolder, const Work& work) {
    // A display that cannot be reached must not cost the backup: the window then goes to the
    // offscreen platform and the texts still reach standard error.
    if (!isSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM",
                isSet("WAYLAND_DISPLAY") ? "wayland;xcb;offscreen" : "xcb;offscreen");
    }
    QApplication application(argc, argv);
    AlertSlots places(slotFolder);
    const int slot = places.take();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    AlertWindowModel model({free.left(), free.top(), free.width(), free.height()},
                           screen->geometry().bottom() + 1, slot);
    FrmAlertWindow window(model, AlertWindowModel::colourOf(storedColour));

    const Hooks hooks{
        .status =
            [&](const std::string& text) {
                if (!model.shown()) window.DisplayMessage(kDisplaySeconds);
                window.setStatus(text);
            },
        .pause = [](std::chrono::milliseconds wait) { runEvents(wait); },
        .whileWaiting = [] { QCoreApplication::processEvents(); },
    };
    const int result = work(hooks);
    if (model.shown() && !model.closed() && model.Click()) {
        runEvents(std::chrono::seconds(5), &window);
    }
    return result;
}

}  // namespace quorint
