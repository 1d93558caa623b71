/*
 * Checks the test that lets the painter skip things off the screen, with a table of boxes,
 * transforms and expected answers for a 540 x 960 area. A wrong true would make something visible
 * vanish, while a wrong false only costs a needless draw, so doubtful cases must give false.
 */
#include "platform/render/WorldPainter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cs {
namespace {

// What is skipped as off the screen: only what could not leave a pixel in it.
TEST(WorldPainterTest, MissesOnlyWhatLiesWhollyOutsideTheArea) {
    const Vec2 areaMin{0, 0}, areaMax{540, 960};
    // The last two numbers are the shift, the first four the turn and scale.
    const Affine2 at100{1, 0, 0, 1, 100, 100};
    struct Case {
        const char* what;
        Affine2 m;
        Vec2 min, max;
        bool misses;
    };
    // Turned by 0.7, a half-size of 10 reaches 10 * (0.765 + 0.644) = 14.1 sideways. From x = -12
    // that ends at 2.1, inside the area, while the unturned box would stop at -2.
    const float c = std::cos(0.7f), s = std::sin(0.7f);
    const Case cases[] = {
        {"inside", at100, {-10, -10}, {10, 10}, false},
        {"across the left edge", {1, 0, 0, 1, 0, 100}, {-10, -10}, {10, 10}, false},
        {"a pixel left of the edge: filtering may still reach in",
         {1, 0, 0, 1, -11, 100},
         {-10, -10},
         {10, 10},
         false},
        {"well left", {1, 0, 0, 1, -20, 100}, {-10, -10}, {10, 10}, true},
        {"well right", {1, 0, 0, 1, 560, 100}, {-10, -10}, {10, 10}, true},
        {"well above", {1, 0, 0, 1, 100, -20}, {-10, -10}, {10, 10}, true},
        {"well below", {1, 0, 0, 1, 100, 980}, {-10, -10}, {10, 10}, true},
        {"larger than the area", {1, 0, 0, 1, 270, 480}, {-2000, -2000}, {2000, 2000}, false},
        // Turned, its corners reach further than its unturned box would.
        {"turned, a corner inside", {c, s, -s, c, -12, 100}, {-10, -10}, {10, 10}, false},
        {"mirrored (y down)", {1, 0, 0, -1, 100, 100}, {-10, -10}, {10, 10}, false},
        {"scaled to nothing", {0, 0, 0, 0, 100, 100}, {-10, -10}, {10, 10}, true},
        {"no width", at100, {0, -10}, {0, 10}, true},
        {"no height", at100, {-10, 5}, {10, 5}, true},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(WorldPainter::misses(k.m, k.min, k.max, areaMin, areaMax), k.misses) << k.what;
    }
}

} // namespace
} // namespace cs
