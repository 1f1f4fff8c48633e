/*
 * Counts the ticks only while the timer runs. The eighth tick resets the count, stops the timer
 * and reports the reminder due.
 */
#include "core/backup/BackupReminderTimer.h"

namespace quorint {

bool BackupReminderTimer::tick() {
    if (!running_) return false;
    if (++elapsed_ < kSeconds) return false;
    elapsed_ = 0;
    running_ = false;
    return true;
}

}  // namespace quorint
