/*
 * Measures how evenly Interpolate draws a mover that now and then stands still for one fixed step.
 * No frames are run: drawnMotion plays the part of the engine loop, moving the transform, calling
 * record after each step and asking drawnPosition once per frame. The tests compare a plain blend
 * with the smoothed one, then check that smoothing settles on the true position.
 */
#include "../core/EngineFixture.h"
#include "platform/render/Interpolate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cs::test {
namespace {

// A mover that stands still for one fixed step in every `period` (the car at each sampled
// point of the road), drawn at a display rate: how far it appears to move each frame,
// against how far it moves on average.
struct FrameMotion {
    // Both are shares of the average movement per frame, so 1 is perfectly steady and 0 a halt.
    // The starting values give way to the first sample.
    float slowest = 1e9f, fastest = 0.0f;
};

FrameMotion drawnMotion(Interpolate& blend, int period, double displayHz) {
    constexpr double kStep = 0.02;
    constexpr float kStride = 0.4f; // 20 units a second
    Transform& t = blend.transform();
    t.setPosition({});
    // The same component is measured again and again, so the jump back to the origin must also
    // clear the history of the run before.
    blend.snap();
    int step = 0;
    double accumulator = 0.0;
    // kStep * displayHz is the number of frames per step. For period 2 at 60 Hz: 0.4 * 1/2 / 1.2,
    // about 0.167 units a frame.
    const float average = kStride * static_cast<float>(period - 1) / static_cast<float>(period) /
                          static_cast<float>(kStep * displayHz);
    FrameMotion m;
    float last = 0.0f;
    for (int frame = 0; frame < 400; ++frame) {
        accumulator += 1.0 / displayHz;
        // A frame at 60 Hz or 144 Hz is shorter than a step, so some frames run no step at all and
        // show movement only through the blend.
        while (accumulator >= kStep) {
            accumulator -= kStep;
            if (++step % period != 0) {
                t.translate({0.0f, kStride, 0.0f});
            }
            // Recorded on the still steps too; the repeated position is what puts the pause into
            // the history.
            blend.record();
        }
        const float y = blend.drawnPosition(static_cast<float>(accumulator / kStep)).y;
        if (frame > 40) { // once the history is full
            const float moved = (y - last) / average;
            m.slowest = std::min(m.slowest, moved);
            m.fastest = std::max(m.fastest, moved);
        }
        // Kept up to date during the skipped frames as well, so the first measured frame has a
        // real predecessor.
        last = y;
    }
    return m;
}

TEST(InterpolateSmoothing, APauseOfOneStepNowAndThenNeverShowsAsAStutter) {
    Engine engine;
    GameObject* car = engine.world().createObject("Car");
    auto* blend = car->addComponent<Interpolate>();
    struct Case {
        int period;
        double hz;
    };
    for (const Case c : {Case{2, 60}, Case{3, 60}, Case{4, 60}, Case{5, 60}, Case{2, 144},
                         Case{3, 144}, Case{4, 144}, Case{5, 144}, Case{7, 144}}) {
        // One step means the plain blend, which draws the pause as a frame with almost no
        // movement. This proves that the input really contains the stutter that smoothing has to
        // hide.
        blend->smoothSteps = 1;
        const FrameMotion plain = drawnMotion(*blend, c.period, c.hz);
        EXPECT_LT(plain.slowest, 0.05f) << "a plain blend halts: period " << c.period;
        blend->smoothSteps = Interpolate::kMaxSmoothSteps;
        const FrameMotion smooth = drawnMotion(*blend, c.period, c.hz);
        EXPECT_GT(smooth.slowest, 0.7f) << "period " << c.period << " at " << c.hz << " Hz";
        EXPECT_LT(smooth.fastest, 1.3f) << "period " << c.period << " at " << c.hz << " Hz";
    }
}

TEST(InterpolateSmoothing, ASmoothedMoverComesToRestWhereItStopped) {
    Engine engine;
    GameObject* car = engine.world().createObject("Car");
    auto* blend = car->addComponent<Interpolate>();
    blend->smoothSteps = Interpolate::kMaxSmoothSteps;
    for (int i = 0; i < 20; ++i) {
        car->transform().translate({0.5f, 0.0f, 0.0f});
        blend->record();
    }
    EXPECT_LT(blend->drawnPosition(0.0f).x, 10.0f) << "drawn a little behind";
    // Records without movement push the older positions out of the history. Once only 10 = 20 *
    // 0.5 is left in it, the result no longer depends on alpha.
    for (int i = 0; i < Interpolate::kMaxSmoothSteps + 2; ++i) {
        blend->record();
    }
    EXPECT_FLOAT_EQ(blend->drawnPosition(0.5f).x, 10.0f);
    // A teleport shows at once.
    car->transform().setPosition({-3.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(blend->drawnPosition(0.5f).x, -3.0f);
}

} // namespace
} // namespace cs::test
