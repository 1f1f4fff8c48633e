/*
 * Checks how AlertSlots hands out numbered slots among holders sharing one folder. Each take
 * returns the lowest slot that no living holder has, and a slot comes free when its holder is
 * destroyed. Once all AlertWindowModel::kSlots slots are held, the next holder shares slot 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TempDir.h"
#include "core/backup/AlertSlots.h"
#include "core/backup/AlertWindowModel.h"

namespace quorint {
namespace {

TEST(AlertSlots, EachAgentTakesTheLowestFreeSlot) {
    test::TempDir dir;
    AlertSlots first(dir.path());
    AlertSlots second(dir.path());
    EXPECT_EQ(first.take(), 1);
    EXPECT_EQ(second.take(), 2);
    {
        AlertSlots third(dir.path());
        EXPECT_EQ(third.take(), 3);
    }
    // The third ended: its slot is free again, while the first two are still held.
    AlertSlots fourth(dir.path());
    EXPECT_EQ(fourth.take(), 3);
}

TEST(AlertSlots, SlotIsFreedWhenItsHolderEnds) {
    test::TempDir dir;
    auto holder = std::make_unique<AlertSlots>(dir.path());
    EXPECT_EQ(holder->take(), 1);
    // Destroying the holder is the only step taken to release its slot.
    holder.reset();
    AlertSlots next(dir.path());
    EXPECT_EQ(next.take(), 1);
}

TEST(AlertSlots, AllTakenSharesTheLowest) {
    test::TempDir dir;
    std::vector<std::unique_ptr<AlertSlots>> holders;
    for (int slot = 1; slot <= AlertWindowModel::kSlots; ++slot) {
        holders.push_back(std::make_unique<AlertSlots>(dir.path()));
        EXPECT_EQ(holders.back()->take(), slot);
    }
    // Every slot up to kSlots is held here, so this take shows the shared fallback.
    AlertSlots ninth(dir.path());
    EXPECT_EQ(ninth.take(), 1);
}

}  // namespace
}  // namespace quorint
