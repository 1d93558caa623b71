/*
 * Checks the easing curves and the lookup of a curve by its name. One table lists each tested
 * curve with its name, its value at half time and whether it leaves the 0 to 1 range. Two tests
 * loop over that table, so a row added there gets both the point checks and the sweep. The last
 * test covers the longer name style, an unknown name and the two defaults.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cs {
namespace {

struct EasePoint {
    const char* name;
    Ease ease;
    float half;      // value at t = 0.5
    bool overshoots; // back curves leave [0, 1] on the way
};

// Half values follow from the formulas: inBack is t * t * (2.70158 * t - 1.70158), so 0.25 *
// -0.35079 gives about -0.088, and outBack mirrors it to about 1.088.
constexpr EasePoint kPoints[] = {
    {"linear", Ease::Linear, 0.5f, false},
    {"inQuad", Ease::InQuad, 0.25f, false},
    {"outQuad", Ease::OutQuad, 0.75f, false},
    {"inOutQuad", Ease::InOutQuad, 0.5f, false},
    {"inSine", Ease::InSine, 1.0f - std::sqrt(0.5f), false},
    {"outSine", Ease::OutSine, std::sqrt(0.5f), false},
    {"inOutSine", Ease::InOutSine, 0.5f, false},
    {"inExpo", Ease::InExpo, 1.0f / 32.0f, false},
    {"outExpo", Ease::OutExpo, 1.0f - 1.0f / 32.0f, false},
    {"inOutExpo", Ease::InOutExpo, 0.5f, false},
    {"inBack", Ease::InBack, 0.125f * (2.70158f * 0.5f - 1.70158f) * 2.0f, true},
    {"outBack", Ease::OutBack, 1.0f - 0.125f * (2.70158f * 0.5f - 1.70158f) * 2.0f, true},
    {"inOutBack", Ease::InOutBack, 0.5f, true},
    {"inCubic", Ease::InCubic, 0.125f, false},
    {"outCubic", Ease::OutCubic, 0.875f, false},
    {"inOutCubic", Ease::InOutCubic, 0.5f, false},
};

TEST(Ease, EveryCurveHitsItsEndsAndKnownMidpoint) {
    for (const EasePoint& p : kPoints) {
        SCOPED_TRACE(p.name);
        EXPECT_FLOAT_EQ(evaluateEase(p.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(evaluateEase(p.ease, 1.0f), 1.0f);
        EXPECT_NEAR(evaluateEase(p.ease, 0.5f), p.half, 1e-5f);
        // Out of range input clamps.
        EXPECT_FLOAT_EQ(evaluateEase(p.ease, -1.0f), 0.0f);
        EXPECT_FLOAT_EQ(evaluateEase(p.ease, 2.0f), 1.0f);
        Ease named;
        // named holds no value until the lookup succeeds, so a failure has to end the test here,
        // before the comparison reads it.
        ASSERT_TRUE(easeFromName(p.name, named));
        EXPECT_EQ(named, p.ease);
    }
}

TEST(Ease, SweepIsContinuousAndOnlyBackCurvesOvershoot) {
    for (const EasePoint& p : kPoints) {
        SCOPED_TRACE(p.name);
        float prev = evaluateEase(p.ease, 0.0f);
        bool left = false;
        for (int i = 1; i <= 1000; ++i) {
            const float v = evaluateEase(p.ease, static_cast<float>(i) / 1000.0f);
            EXPECT_LT(std::fabs(v - prev), 0.05f) << "jump at step " << i;
            // The margin of 1e-6 keeps plain rounding near the ends from counting as overshoot.
            left = left || v < -1e-6f || v > 1.0f + 1e-6f;
            prev = v;
        }
        EXPECT_EQ(left, p.overshoots);
    }
}

TEST(Ease, NamesInTheTableStyleAreUnderstood) {
    Ease e;
    ASSERT_TRUE(easeFromName("easeOutExpo", e));
    EXPECT_EQ(e, Ease::OutExpo);
    ASSERT_TRUE(easeFromName("easeInOutSine", e));
    EXPECT_EQ(e, Ease::InOutSine);
    EXPECT_FALSE(easeFromName("wobble", e));
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_EQ(kDefaultTableEase, Ease::OutExpo);
}

} // namespace
} // namespace cs
