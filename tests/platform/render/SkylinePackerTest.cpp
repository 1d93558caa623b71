/*
 * Checks the rectangle packer from two sides. Seeded random batches in a 512 wide bin are tested
 * for density, bounds and overlap, comparing each new rectangle with those placed before it, while
 * a small 100 x 100 bin worked out by hand pins exact positions and refusals. The fixed seeds make
 * a failing batch repeatable.
 */
#include "platform/render/SkylinePacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace cs {
namespace {

// Strict comparisons let rectangles touch: one spanning x 0 to 60 and another starting at x 60
// share an edge but do not overlap.
bool overlap(const PackedRect& a, const PackedRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(SkylinePacker, ManyRectanglesNeverOverlapAndStayInside) {
    for (unsigned seed : {1u, 2u, 3u, 42u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> side(1, 90);
        std::vector<std::pair<int, int>> sizes(400);
        for (auto& s : sizes) {
            s = {side(rng), side(rng)};
        }
        std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) { return a.second > b.second; });
        SkylinePacker packer(512, 4096);
        std::vector<PackedRect> placed;
        long area = 0;
        for (auto [w, h] : sizes) {
            auto r = packer.insert(w, h);
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->w, w);
            EXPECT_EQ(r->h, h);
            EXPECT_GE(r->x, 0);
            EXPECT_GE(r->y, 0);
            EXPECT_LE(r->x + r->w, 512);
            // The height is read after the insert, so it must already cover this rectangle.
            EXPECT_LE(r->y + r->h, packer.usedHeight());
            for (const PackedRect& p : placed) {
                ASSERT_FALSE(overlap(*r, p)) << "at " << r->x << "," << r->y;
            }
            placed.push_back(*r);
            area += static_cast<long>(w) * h;
        }
        // Tallest first keeps the skyline flat: little height is wasted.
        EXPECT_GT(static_cast<double>(area) / (512.0 * packer.usedHeight()), 0.8);
    }
}

TEST(SkylinePacker, FillsGapsLowestFirstAndRefusesWhatCannotFit) {
    SkylinePacker p(100, 100);
    EXPECT_FALSE(p.insert(101, 10).has_value());
    EXPECT_FALSE(p.insert(10, 101).has_value());
    EXPECT_FALSE(p.insert(0, 10).has_value());
    auto a = p.insert(60, 50);
    auto b = p.insert(40, 20);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->x, 60);
    EXPECT_EQ(b->y, 0);
    // The lowest place for a 40 x 30 is on top of b, not on top of a.
    auto c = p.insert(40, 30);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->x, 60);
    EXPECT_EQ(c->y, 20);
    // A wide one has to go over both.
    auto d = p.insert(100, 50);
    ASSERT_TRUE(d);
    // Both columns now end at 50 (a is 50 high, b and c are 20 + 30), so d rests there and ends
    // exactly at the limit of 100.
    EXPECT_EQ(d->y, 50);
    EXPECT_FALSE(p.insert(1, 1).has_value()); // full
    EXPECT_EQ(p.usedHeight(), 100);
}

} // namespace
} // namespace cs
