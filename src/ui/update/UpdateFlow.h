#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/foundation/settings/ProgramSettings.h"
#include "core/platform/HomeFolder.h"
#include "core/update/UpdateCheck.h"

class QAction;
class QWidget;

namespace quorint {

class BackupReminder;
class Prompter;

// The update windows over UpdateCheck and UpdateDownload: the update window and the banner
// after a check, the progress window of the download, the installation window's countdown, and
// the hand-off to up followed by the program's exit.
class UpdateFlow : public QObject {
    Q_OBJECT

  public:
    UpdateFlow(HomeFolder home, const ProgramSettings& settings, Prompter& prompter,
               QWidget* mainWindow, std::function<void()> exitProgram);
    ~UpdateFlow() override;

    // The backup reminder the update window stops while it is shown.
    void setReminder(BackupReminder* reminder) { reminder_ = reminder; }
    // The menu command "Update", disabled while a download runs.
    void setMenu(QAction* menu) { menu_ = menu; }

    // Check_Update; true when the update window was shown. `asked`: the user chose "Update",
    // and hears of a descriptor that is not signed.
    bool check(bool asked = false);

    // A wait that lets the windows and timers run.
    static void pause(std::chrono::milliseconds wait);

  private:
    void showBanner(const UpdateCheck::Offer& offer);
    void download();
    void installWindow();
    void install();

    HomeFolder home_;
    const ProgramSettings& settings_;
    Prompter& prompter_;
    QWidget* mainWindow_;
    std::function<void()> exitProgram_;
    UpdateCheck check_;
    QPointer<QWidget> updateWindow_;
    BackupReminder* reminder_ = nullptr;
    QAction* menu_ = nullptr;
};

}  // namespace quorint
