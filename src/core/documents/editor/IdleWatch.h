#pragma once

#include <chrono>

namespace quorint {

class Clock;

// Which page the main window shows while a document is open: the editor, or the dashboard once
// the user has left the editor alone for a while: the pointer away from the window and no key
// typed into the editor. Nothing of the document is lost; the pointer coming back or a key
// brings the editor back. Time comes from the clock, so tests move it.
class IdleWatch {
  public:
    enum class Panel { Editor, Dashboard };

    // The editor may be left alone this long; a moment more and the dashboard shows.
    static constexpr std::chrono::seconds kIdleLimit{24};

    explicit IdleWatch(const Clock& clock);

    // A document is opened: the editor shows, the idle time starts from now.
    void start();
    // The document is registered: the dashboard shows until the next document.
    void stop();
    // A key reached the editor: someone is typing there, whatever the pointer does, and the
    // idle time starts over.
    void keyPressed();
    // Where the pointer is now; inside the window it restarts the idle time.
    Panel observe(bool pointerInside);

    bool active() const { return active_; }

  private:
    const Clock& clock_;
    bool active_ = false;
    std::chrono::system_clock::time_point lastSeen_{};
};

}  // namespace quorint
