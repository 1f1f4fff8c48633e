#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace quorint {

// The sliding notification of the e-mail backup agent (frmAlertWindow): where it stands, how
// it rises from below the screen into its slot, how long it stays, how it leaves, its colour
// and the texts it shows. The window only paints what this says and calls `tick` on a timer.
// Positions are kept in twips, the unit of the steps, and given out in pixels.
class AlertWindowModel {
  public:
    static constexpr int kWidth = 404;  // pixels
    static constexpr int kHeight = 24;
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kSlots = 8;
    static constexpr int kBorderCorner = 10;
    static constexpr int kClipCorner = 9;
    // A hundred ticks make one of the seconds DisplayMessage is given.
    static constexpr std::chrono::milliseconds kTick{10};
    static constexpr int kTicksPerSecond = 100;
    static constexpr std::chrono::milliseconds kProgressInterval{100};
    static constexpr int kProgressStep = 5;
    static constexpr int kProgressMinimum = 0;
    static constexpr int kProgressMaximum = 100;
    static constexpr const char* kInitialStatus = "...";

    struct Area {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };
    struct Colour {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        bool operator==(const Colour&) const = default;
    };
    // The face colour of a window, for a stored value that names no colour of its own.
    static constexpr Colour kDefaultColour{240, 240, 240};
    static constexpr Colour kTextColour{0, 0, 0};

    // `workArea` is the screen without its panels, `screenHeight` the whole screen's, `slot`
    // 1 to kSlots the place in the stack. The window starts against the right edge of the
    // work area, its top at the work area's bottom, out of sight.
    AlertWindowModel(Area workArea, int screenHeight, int slot);

    // `frmMain_BackColor` as the main program writes it: a decimal 32-bit number with red in
    // the lowest byte. Anything else, and the system colours (high byte set), give the
    // default face colour.
    static Colour colourOf(const std::string& stored);

    // Shows the window for `displaySeconds`; 0 or less keeps it until the program ends.
    void DisplayMessage(int displaySeconds);
    // One timer tick: rise towards the slot, hold while the countdown runs, then sink below
    // the screen and close.
    void tick();
    // A click on the window: false when it is sticky and stays, else it starts to leave.
    bool Click();
    // One step of the progress bar, every kProgressInterval.
    void advanceProgress();

    void setStatus(std::string text) { status_ = std::move(text); }
    const std::string& status() const { return status_; }

    int slot() const { return slot_; }
    int left() const { return left_; }
    // Rounded down the screen, so a window between two pixels never shows above its place.
    int top() const { return (topTwips_ + kTwipsPerPixel - 1) / kTwipsPerPixel; }
    // The top of the window once risen into its slot, never above the screen.
    int targetTop() const;
    int stepTwips() const { return slot_ == 1 ? 50 : 100; }
    int countdown() const { return countdown_; }
    bool sticky() const { return sticky_; }
    bool shown() const { return shown_; }
    bool closed() const { return closed_; }
    int progress() const { return progress_; }

  private:
    Area workArea_;
    int screenHeight_;
    int slot_;
    int left_;
    int topTwips_;
    int countdown_ = 0;
    bool sticky_ = false;
    bool shown_ = false;
    bool closed_ = false;
    int progress_ = kProgressMinimum;
    std::string status_ = kInitialStatus;
};

}  // namespace quorint
