/*
 * Checks the bounds of Random's integer and real ranges and that its sequence depends on the seed.
 * Fixed seeds make the loops over many draws repeatable.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace cs {
namespace {

TEST(Random, IntegerRangeExcludesItsUpperBound) {
    Random r(123);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(0, 2);
        ASSERT_TRUE(v == 0 || v == 1);
        seen.insert(v);
        const int w = r.range(-3, 4);
        ASSERT_GE(w, -3);
        ASSERT_LT(w, 4);
        // The offset moves w to 97 through 103, so one set can hold both ranges without mixing
        // them up with the 0 and 1 from v.
        seen.insert(100 + w);
    }
    EXPECT_EQ(seen.count(0) + seen.count(1), 2u);
    for (int w = -3; w < 4; ++w) {
        EXPECT_TRUE(seen.count(100 + w)) << w;
    }
    EXPECT_EQ(r.range(5, 5), 5); // empty range gives its lower bound
    EXPECT_EQ(r.range(5, 1), 5);
}

TEST(Random, RealRangeIncludesBothEnds) {
    Random r(9);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Bounds alone would also pass for a generator stuck in the middle, so the extremes must come
    // within 0.0001 of both ends.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
    EXPECT_FLOAT_EQ(Random(1).range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.next();
        EXPECT_EQ(x, b.next());
        // Once a difference is found, the short circuit stops drawing from c; a and b still
        // advance in step.
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

} // namespace
} // namespace cs
