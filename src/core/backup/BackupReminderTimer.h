#pragma once

namespace quorint {

// The one-second timer of the main window that brings the backup reminder: its ticks are
// counted, and at the eighth the count returns to 0 and the timer stops. The count survives a
// stop (the update window stops the timer while it is shown), so a restart brings the reminder
// when the count reaches 8.
class BackupReminderTimer {
  public:
    static constexpr int kSeconds = 8;

    void start() { running_ = true; }
    void stop() { running_ = false; }
    bool running() const { return running_; }
    int elapsed() const { return elapsed_; }

    // One tick of the timer; true when the reminder is due now.
    bool tick();

  private:
    bool running_ = false;
    int elapsed_ = 0;
};

}  // namespace quorint
