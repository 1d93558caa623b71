/*
 * Checks that SlotPool handles stop resolving once their slot is given up, even after the slot is
 * used again. A handle pairs an index with a generation, and both must match. Slots are given up
 * in one step with free, or in two with retire and then recycle.
 */
#include "platform/core/SlotPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cs::test {
namespace {

TEST(SlotPoolTest, AFreedSlotIsReusedButItsOldHandleStaysDead) {
    SlotPool<std::string> pool;
    const Handle a = pool.alloc();
    pool[a.index] = "first";
    const Handle b = pool.alloc();
    EXPECT_TRUE(a);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.liveCount(), 2u);

    pool.free(a.index);
    EXPECT_EQ(pool.resolve(a), nullptr);
    EXPECT_EQ(pool.liveCount(), 1u);

    const Handle again = pool.alloc();
    // The same index returns with a new generation, which is what tells the new handle from the
    // stale one.
    EXPECT_EQ(again.index, a.index);
    EXPECT_NE(again.generation, a.generation);
    ASSERT_NE(pool.resolve(again), nullptr);
    EXPECT_EQ(*pool.resolve(again), ""); // the old value went with its slot
    EXPECT_EQ(pool.resolve(a), nullptr);
    EXPECT_FALSE(pool.live(a));
    EXPECT_TRUE(pool.live(b));
}

TEST(SlotPoolTest, TheNullHandleAndHandlesFromElsewhereResolveToNothing) {
    SlotPool<int> pool;
    pool.alloc();
    EXPECT_EQ(pool.resolve(Handle{}), nullptr);     // index 0, generation 0
    EXPECT_EQ(pool.resolve(Handle{5, 1}), nullptr); // no such slot
    EXPECT_EQ(pool.resolve(Handle{0, 2}), nullptr); // a generation not reached
    EXPECT_NE(pool.resolve(pool.handle(0)), nullptr);
}

TEST(SlotPoolTest, ARetiredSlotKeepsItsValueButIsNotReusedUntilRecycled) {
    SlotPool<std::unique_ptr<int>> pool;
    const Handle h = pool.alloc();
    pool[h.index] = std::make_unique<int>(7);
    // Retiring kills the handle and lowers the live count, but leaves the value in place and keeps
    // the slot away from alloc.
    pool.retire(h.index);
    EXPECT_EQ(pool.resolve(h), nullptr);
    EXPECT_EQ(pool.liveCount(), 0u);
    ASSERT_NE(pool[h.index], nullptr); // still usable by whoever is stopping it
    EXPECT_EQ(*pool[h.index], 7);
    EXPECT_NE(pool.alloc().index, h.index);

    // Recycling completes the release: the value is cleared and the slot is handed out by the next
    // alloc.
    pool.recycle(h.index);
    EXPECT_EQ(pool[h.index], nullptr);
    EXPECT_EQ(pool.alloc().index, h.index);
}

} // namespace
} // namespace cs::test
