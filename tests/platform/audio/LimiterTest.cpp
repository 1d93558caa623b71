#include "platform/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The mastering limiter: what it lets through, how its gain moves, and the loop's seam.

namespace cs {

namespace {

constexpr int kRate = 44100;

// A quiet 220 Hz tone one second long with a loud burst of it `burstAt` seconds in.
std::vector<float> toneWithBurst(float burstAt, float burstLength = 0.05f) {
    std::vector<float> x(kRate);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const bool loud = t >= burstAt && t < burstAt + burstLength;
        x[i] = (loud ? 0.9f : 0.1f) * static_cast<float>(std::sin(2.0 * 3.14159265 * 220.0 * t));
    }
    return x;
}

float gainAt(const std::vector<float>& dry, const std::vector<float>& wet, float drive, float at) {
    // The loudest sample of a cycle around `at` against the dry one.
    const auto from = static_cast<std::size_t>(at * kRate);
    float d = 0.0f, w = 0.0f;
    for (std::size_t i = from; i < from + kRate / 220 && i < dry.size(); ++i) {
        d = std::max(d, std::abs(dry[i]));
        w = std::max(w, std::abs(wet[i]));
    }
    return w / (d * drive);
}

} // namespace

TEST(Limiter, HoldsTheCeilingAndLeavesTheQuietPartsAlone) {
    const Limiter::Settings settings{.ceiling = 0.5f, .lookahead = 0.004f, .release = 0.02f};
    struct Case {
        const char* what;
        float burstAt;
        bool loop;
    };
    const Case cases[] = {
        {"a burst in the middle", 0.5f, false},
        {"a burst at the very start", 0.0f, false},
        {"a burst at the very end", 0.95f, false},
        {"a burst over a loop's seam", 0.97f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> dry = toneWithBurst(c.burstAt);
        std::vector<float> wet = dry;
        const float drive = 2.0f;
        Limiter::apply(wet, drive, settings, c.loop, kRate);
        EXPECT_LE(Limiter::peak(wet), settings.ceiling + 1e-6f);
        // Far from the burst the quiet tone only takes the drive (0.2 stays under 0.5).
        const float calm = c.burstAt < 0.5f ? c.burstAt + 0.5f : c.burstAt - 0.4f;
        EXPECT_NEAR(gainAt(dry, wet, drive, calm), 1.0f, 1e-3f);
        // In the burst the gain is what the ceiling asks, not a clip: the wave keeps its shape.
        const float inBurst = std::min(c.burstAt + 0.02f, 0.97f);
        EXPECT_NEAR(gainAt(dry, wet, drive, inBurst), 0.5f / (0.9f * drive), 0.02f);
        std::size_t flat = 0;
        for (std::size_t i = 1; i < wet.size(); ++i) {
            flat += std::abs(wet[i]) >= settings.ceiling - 1e-6f && wet[i] == wet[i - 1] ? 1 : 0;
        }
        EXPECT_LE(flat, 2u) << "peaks are turned down, not cut flat";
    }
}

TEST(Limiter, ALoopIsLimitedRoundItsSeam) {
    // The burst starts the loop: its end must already be turning down for it, as it would
    // in the next pass, and so join the start without a step.
    const Limiter::Settings settings{.ceiling = 0.5f, .lookahead = 0.004f, .release = 0.05f};
    const std::vector<float> dry = toneWithBurst(0.0f);
    std::vector<float> looped = dry, once = dry;
    Limiter::apply(looped, 2.0f, settings, true, kRate);
    Limiter::apply(once, 2.0f, settings, false, kRate);
    const std::size_t last = dry.size() - 1;
    const float before = std::abs(looped[last] / (dry[last] * 2.0f));
    EXPECT_LT(before, 0.95f) << "the end turns down ahead of the burst beyond the seam";
    EXPECT_NEAR(once[last] / (dry[last] * 2.0f), 1.0f, 1e-4f) << "a one-shot's end does not";
}

TEST(Limiter, MasteringReachesTheLoudnessAskedFor) {
    for (const float target : {0.2f, 0.28f, 0.33f}) {
        SCOPED_TRACE(target);
        std::vector<float> x = toneWithBurst(0.3f, 0.2f);
        const float reached = Limiter::master(x, target, {.ceiling = 0.89f}, true, kRate);
        EXPECT_GE(Limiter::rms(x), target * 0.99f);
        EXPECT_LT(Limiter::rms(x), target * 1.1f);
        EXPECT_FLOAT_EQ(reached, Limiter::rms(x));
        EXPECT_LE(Limiter::peak(x), 0.89f + 1e-6f);
    }
}

} // namespace cs
