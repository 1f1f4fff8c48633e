/*
 * Works out the notification's motion. The constructor places it out of sight, DisplayMessage arms
 * the countdown, and each timer tick moves it: rising, holding, then sinking until it closes.
 */
#include "core/backup/AlertWindowModel.h"

#include <algorithm>
#include <charconv>

namespace quorint {

AlertWindowModel::AlertWindowModel(Area workArea, int screenHeight, int slot)
    : workArea_(workArea),
      screenHeight_(screenHeight),
      slot_(std::clamp(slot, 1, kSlots)),
      left_(workArea.left + workArea.width - kWidth),
      topTwips_((workArea.top + workArea.height) * kTwipsPerPixel) {}

AlertWindowModel::Colour AlertWindowModel::colourOf(const std::string& stored) {
    std::uint32_t value = 0;
    const char* end = stored.data() + stored.size();
    const auto [at, error] = std::from_chars(stored.data(), end, value);
    // "255" gives pure red. A sign, spaces, trailing characters, or any value of 16777216 or more
    // gives the default colour.
    if (stored.empty() || error != std::errc{} || at != end || (value >> 24) != 0) {
        return kDefaultColour;
    }
    return Colour{static_cast<std::uint8_t>(value & 0xFF),
                  static_cast<std::uint8_t>((value >> 8) & 0xFF),
                  static_cast<std::uint8_t>((value >> 16) & 0xFF)};
}

int AlertWindowModel::targetTop() const {
    // Work area top 0, height 1040, slot 2: 1040 − 2×24 = 992. A slot that would lie above the
    // screen is held at 0.
    return std::max(0, workArea_.top + workArea_.height - slot_ * kHeight);
}

void AlertWindowModel::DisplayMessage(int displaySeconds) {
    sticky_ = displaySeconds <= 0;
    // A sticky window gets a countdown of 1 that tick never lowers, so it never sinks.
    countdown_ = sticky_ ? 1 : displaySeconds * kTicksPerSecond;
    shown_ = true;
}

void AlertWindowModel::tick() {
    if (!shown_ || closed_) return;
    if (countdown_ > 0) {
        const int target = targetTop() * kTwipsPerPixel;
        if (topTwips_ > target) {
            // The max clamps the last step so the window stops exactly at its slot. Starting 720
            // twips below its slot, a slot 2 window arrives in eight ticks.
            topTwips_ = std::max(target, topTwips_ - stepTwips());
            return;
        }
        if (!sticky_) --countdown_;
        return;
    }
    // Sinking starts once the countdown reaches 0; the window closes when its top passes the
    // screen's height.
    topTwips_ += stepTwips();
    if (top() > screenHeight_) closed_ = true;
}

bool AlertWindowModel::Click() {
    if (sticky_) return false;
    countdown_ = 0;
    return true;
}

void AlertWindowModel::advanceProgress() {
    // Counts 0, 5, …, 100, then wraps back to 0.
    progress_ = progress_ >= kProgressMaximum ? kProgressMinimum : progress_ + kProgressStep;
}

}  // namespace quorint
