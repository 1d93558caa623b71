/*
 * Checks that FloatCurve and ColorGradient sort their keys, blend linearly between neighbours,
 * hold the end values outside the range and have a default when there are no keys.
 */
#include "platform/render/ColorGradient.h"
#include "platform/render/FloatCurve.h"

#include <gtest/gtest.h>

namespace cs::test {
namespace {

TEST(KeyBlendTest, CurvesHoldTheirEndsAndBlendBetweenSortedKeys) {
    // Given out of order; two keys share a time (a jump).
    const FloatCurve curve({{1.0f, 4.0f}, {0.0f, 2.0f}, {0.5f, 0.0f}, {0.5f, 3.0f}});
    struct Case {
        float t, expected;
    };
    // At 0.25 the value is half way from 2 to 0. At exactly 0.5 the first given of the two keys
    // wins, so keys with equal times must keep their order when sorted. Past the jump the blend
    // starts from 3, giving 3.5 at 0.75.
    const Case cases[] = {
        {-1.0f, 2.0f}, {0.0f, 2.0f}, {0.25f, 1.0f}, {0.5f, 0.0f},
        {0.75f, 3.5f}, {1.0f, 4.0f}, {2.0f, 4.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(curve.evaluate(c.t), c.expected) << "t " << c.t;
    }
    // Without keys a curve is a constant 1, which leaves a value multiplied by it unchanged.
    EXPECT_FLOAT_EQ(FloatCurve(std::vector<FloatCurve::Key>{}).evaluate(0.5f), 1.0f);
}

TEST(KeyBlendTest, GradientsBlendColoursTheSameWay) {
    const ColorGradient g(Color{1, 0, 0, 1}, Color{0, 0, 1, 0});
    const Color mid = g.evaluate(0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.75f);
    EXPECT_FLOAT_EQ(mid.b, 0.25f);
    EXPECT_FLOAT_EQ(mid.a, 0.75f);
    const Color none = ColorGradient(std::vector<ColorGradient::Key>{}).evaluate(0.5f);
    EXPECT_FLOAT_EQ(none.r, Color::white().r);
    EXPECT_FLOAT_EQ(none.a, Color::white().a);
}

} // namespace
} // namespace cs::test
