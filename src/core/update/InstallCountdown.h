#pragma once

#include <string>

namespace quorint {

// The installation window's countdown: 15, 14, ..., 0, then the install one second later.
class InstallCountdown {
  public:
    static constexpr const char* kTitle = "Instalare Quorint Update";
    static constexpr const char* kInstallNow = "Instaleaza acum !";
    static constexpr const char* kClose = "Inchide";
    static constexpr int kStart = 15;

    int seconds() const { return seconds_; }
    bool running() const { return running_; }
    // "Update-ul Quorint se va instala in " + seconds + " sec".
    std::string label() const;

    // One tick of the one-second timer; true when it is time to install (the tick after the
    // label showed 0), which also stops the countdown.
    bool tick();
    // "Inchide": the countdown stops and nothing is installed.
    void stop() { running_ = false; }

  private:
    int seconds_ = kStart;
    bool running_ = true;
};

}  // namespace quorint
