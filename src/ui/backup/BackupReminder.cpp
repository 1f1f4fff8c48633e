/*
 * Runs BackupReminderTimer off a one-second QTimer; start and stop drive both together, and once a
 * tick reports the reminder due, the ticking stops and the reminder window is asked to show
 * itself.
 */
#include "ui/backup/BackupReminder.h"

#include "ui/backup/FrmMesajBackup.h"

namespace quorint {

BackupReminder::BackupReminder(FrmMesajBackup& window, QObject* parent)
    : QObject(parent), window_(window) {
    seconds_.setInterval(1000);
    connect(&seconds_, &QTimer::timeout, this, &BackupReminder::tick);
}

void BackupReminder::start() {
    timer_.start();
    seconds_.start();
}

void BackupReminder::stop() {
    timer_.stop();
    seconds_.stop();
}

void BackupReminder::tick() {
    if (!timer_.tick()) return;
    // Stopped before showing, so after this only another start brings the reminder again.
    seconds_.stop();
    window_.ShowfrmMesajBackup();
}

}  // namespace quorint
