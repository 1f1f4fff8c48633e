/*
 * Tests AlertWindowModel's position, timing, progress and colour logic, driven by tick without a
 * real window. A window starts below the work area against its right edge and does not move until
 * DisplayMessage is called. It then rises to its slot's target top, waits out its countdown in
 * ticks, and sinks below the screen until it is closed. Positions are kept in twips at 15 to a
 * pixel. Slot 1 moves 50 twips a tick and slots 2 and 8 move 100, and slot n's target lies n times
 * 24 pixels above the work area's bottom.
 */
#include <gtest/gtest.h>

#include "core/backup/AlertWindowModel.h"

namespace quorint {
namespace {

// A 1366x768 screen with a 32-pixel panel at its bottom.
constexpr AlertWindowModel::Area kWorkArea{0, 0, 1366, 736};
// The screen reaches 32 pixels below the work area, and a sinking window must pass the whole
// screen before it closes.
constexpr int kScreenHeight = 768;

// Ticks until the window stands in its slot; fails the test instead of looping for ever.
int riseIntoSlot(AlertWindowModel& alert) {
    int ticks = 0;
    while (alert.top() != alert.targetTop()) {
        alert.tick();
        // 10000 ticks is far above any rise in these cases, so reaching it means the window is
        // stuck.
        if (++ticks > 10000) {
            ADD_FAILURE() << "the window never reached its slot";
            break;
        }
    }
    return ticks;
}

// Returns the ticks used, which equals limit when the window stayed open, as the sticky test
// checks.
int ticksUntilClosed(AlertWindowModel& alert, int limit) {
    int ticks = 0;
    while (!alert.closed() && ticks < limit) {
        alert.tick();
        ++ticks;
    }
    return ticks;
}

TEST(AlertWindowModel, StartsOutOfSightAgainstTheRightEdgeOfTheWorkArea) {
    // The left edge is 100 + 1266 minus the window width, so the window touches the work area's
    // right edge. Its top is the work area's bottom, 736.
    const AlertWindowModel alert({100, 0, 1266, 736}, kScreenHeight, 1);
    EXPECT_EQ(alert.left(), 100 + 1266 - AlertWindowModel::kWidth);
    EXPECT_EQ(alert.top(), 736);
    EXPECT_EQ(alert.status(), "...");
    EXPECT_FALSE(alert.shown());
}

TEST(AlertWindowModel, NothingMovesBeforeItIsShown) {
    AlertWindowModel alert(kWorkArea, kScreenHeight, 1);
    // Ticks before DisplayMessage leave the window where it started.
    for (int i = 0; i < 50; ++i) alert.tick();
    EXPECT_EQ(alert.top(), 736);
    EXPECT_FALSE(alert.closed());
}

TEST(AlertWindowModel, RisesIntoItsSlotByTheSlotsStep) {
    struct Case {
        int slot;
        int target;
        int step;
    };
    for (const Case c : {Case{1, 736 - 24, 50}, Case{2, 736 - 48, 100}, Case{8, 736 - 192, 100}}) {
        SCOPED_TRACE(c.slot);
        AlertWindowModel alert(kWorkArea, kScreenHeight, c.slot);
        alert.DisplayMessage(60);
        EXPECT_EQ(alert.targetTop(), c.target);
        EXPECT_EQ(alert.stepTwips(), c.step);
        alert.tick();
        // The first tick moves from 736 pixels (11040 twips) by one step and rounds up. For slot
        // 1, 10990 twips gives 733.
        EXPECT_EQ(alert.top(), (736 * 15 - c.step + 14) / 15);
        const int ticks = 1 + riseIntoSlot(alert);
        // The last step stops exactly at the slot rather than passing it.
        EXPECT_EQ(ticks, (c.slot * 24 * 15 + c.step - 1) / c.step);
        // The countdown is still full after the rise, so it only starts once the window is in
        // place.
        EXPECT_EQ(alert.countdown(), 60 * AlertWindowModel::kTicksPerSecond);
    }
}

TEST(AlertWindowModel, SlotAboveTheScreenStopsAtItsTop) {
    // Eight slots of 24 pixels need 192 pixels, more than this 100-pixel work area, so the target
    // is held at 0.
    AlertWindowModel alert({0, 0, 800, 100}, 120, 8);
    alert.DisplayMessage(1);
    EXPECT_EQ(alert.targetTop(), 0);
    riseIntoSlot(alert);
    EXPECT_EQ(alert.top(), 0);
}

TEST(AlertWindowModel, StaysItsSecondsThenSinksBelowTheScreenAndCloses) {
    AlertWindowModel alert(kWorkArea, kScreenHeight, 1);
    alert.DisplayMessage(2);
    riseIntoSlot(alert);
    // After one tick less than two seconds' worth, one tick remains and the window has not moved.
    for (int i = 0; i < 2 * AlertWindowModel::kTicksPerSecond - 1; ++i) alert.tick();
    EXPECT_EQ(alert.countdown(), 1);
    EXPECT_EQ(alert.top(), alert.targetTop());
    alert.tick();
    EXPECT_EQ(alert.countdown(), 0);
    const int sinking = ticksUntilClosed(alert, 10000);
    EXPECT_TRUE(alert.closed());
    EXPECT_GT(alert.top(), kScreenHeight);
    // From 712 pixels to past the screen's 768, at 50 twips a tick.
    EXPECT_EQ(sinking, ((kScreenHeight - 712) * 15 + 1 + 49) / 50);
}

TEST(AlertWindowModel, StickyWindowIgnoresTheCountdownAndTheClick) {
    // Zero and negative seconds both make the window sticky. It closes neither on the countdown
    // nor on a click and stays at its target.
    for (const int seconds : {0, -5}) {
        SCOPED_TRACE(seconds);
        AlertWindowModel alert(kWorkArea, kScreenHeight, 3);
        alert.DisplayMessage(seconds);
        EXPECT_TRUE(alert.sticky());
        riseIntoSlot(alert);
        EXPECT_FALSE(alert.Click());
        EXPECT_EQ(ticksUntilClosed(alert, 100000), 100000);
        EXPECT_EQ(alert.top(), alert.targetTop());
    }
}

TEST(AlertWindowModel, ClickSendsAWindowAwayAtOnce) {
    AlertWindowModel alert(kWorkArea, kScreenHeight, 2);
    alert.DisplayMessage(60);
    riseIntoSlot(alert);
    // Click returns true for a non-sticky window, but closing still takes ticks.
    EXPECT_TRUE(alert.Click());
    EXPECT_LT(ticksUntilClosed(alert, 1000), 1000);
    EXPECT_TRUE(alert.closed());
}

TEST(AlertWindowModel, ProgressStepsByFiveAndStartsAgainAfterItsMaximum) {
    AlertWindowModel alert(kWorkArea, kScreenHeight, 1);
    EXPECT_EQ(alert.progress(), 0);
    alert.advanceProgress();
    EXPECT_EQ(alert.progress(), 5);
    // Twenty steps of 5 reach kProgressMaximum, so the maximum is 100 here, and the next step
    // wraps to 0.
    for (int i = 1; i < 20; ++i) alert.advanceProgress();
    EXPECT_EQ(alert.progress(), AlertWindowModel::kProgressMaximum);
    alert.advanceProgress();
    EXPECT_EQ(alert.progress(), 0);
}

TEST(AlertWindowModel, ColourIsTheMainWindowsWithRedInTheLowestByte) {
    using Colour = AlertWindowModel::Colour;
    struct Case {
        const char* stored;
        Colour colour;
    };
    // The text is a decimal with red in the lowest byte, green in the next and blue in the third,
    // so 65280 is pure green. Empty text, non-digits, a negative and the two large values all fall
    // back to kDefaultColour.
    const Case cases[] = {
        {"255", {255, 0, 0}},
        {"65280", {0, 255, 0}},
        {"16711680", {0, 0, 255}},
        {"8421504", {128, 128, 128}},
        {"0", {0, 0, 0}},
        {"", AlertWindowModel::kDefaultColour},
        {"abc", AlertWindowModel::kDefaultColour},
        {"12abc", AlertWindowModel::kDefaultColour},
        {"-1", AlertWindowModel::kDefaultColour},
        // A system colour (button face) and a value past 32 bits name no colour of their own.
        {"2147483663", AlertWindowModel::kDefaultColour},
        {"99999999999", AlertWindowModel::kDefaultColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(AlertWindowModel::colourOf(c.stored), c.colour);
    }
}

TEST(AlertWindowModel, StatusTextIsKeptForTheLabel) {
    AlertWindowModel alert(kWorkArea, kScreenHeight, 1);
    alert.setStatus("Se realizeaza backup-ul bazei de date Quorint");
    EXPECT_EQ(alert.status(), "Se realizeaza backup-ul bazei de date Quorint");
}

}  // namespace
}  // namespace quorint
