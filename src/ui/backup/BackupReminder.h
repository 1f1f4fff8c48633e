#pragma once

#include <QObject>
#include <QTimer>

#include "core/backup/BackupReminderTimer.h"

namespace quorint {

class FrmMesajBackup;

// The main window's one-second reminder timer: drives BackupReminderTimer and shows the
// reminder when it is due. The update window stops and restarts it.
class BackupReminder : public QObject {
    Q_OBJECT

  public:
    explicit BackupReminder(FrmMesajBackup& window, QObject* parent = nullptr);

    void start();
    void stop();
    // One tick, as the timer gives it every second.
    void tick();

  private:
    FrmMesajBackup& window_;
    BackupReminderTimer timer_;
    QTimer seconds_;
};

}  // namespace quorint
