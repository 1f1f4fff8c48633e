#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace quorint {

// Runs the e-mail backup agent's work beside its notification window. The header stays free of
// Qt so the agent's main() can use it while the agent's own folder never sees Qt.
class AlertSession {
  public:
    struct Hooks {
        // Shows a status text; the first one brings the notification up.
        std::function<void(const std::string&)> status;
        // Waits while the window keeps moving.
        std::function<void(std::chrono::milliseconds)> pause;
        // Called during network waits, so the window keeps moving then too.
        std::function<void()> whileWaiting;
    };
    using Work = std::function<int(const Hooks&)>;

    // The seconds the agent's notification stays after its last text.
    static constexpr int kDisplaySeconds = 60;

    // Whether a graphical session is there to show a window in.
    static bool displayAvailable();

    // Runs `work` with hooks that drive the notification (colour `storedColour`, as
    // frmMain_BackColor holds it; its slot among the agents holding locks in `slotFolder`),
    // lets the window sink away when the work is done and returns what `work` returned.
    static int run(int argc, char** argv, const std::string& storedColour,
                   const std::filesystem::path& slotFolder, const Work& work);
};

}  // namespace quorint
