/*
 * Steps the engine speed model by hand, with no game engine around it, and checks the speed
 * reached under gas, off the gas and at both limits.
 */
#include "driving/CarEngineSimulator.h"

#include <gtest/gtest.h>

namespace cs {
namespace {

TEST(CarEngineSimulator, EngineSpeedAtKnownPoints) {
    struct Case {
        const char* what;
        float from;
        bool gas;
        float accelerationValue;
        float frameTime;
        int frames;
        float rpm;
    };
    constexpr float kFrame = 1.0f / 60.0f;
    // At accelerationValue 1 gas adds 1000 rpm a second, and lifting off takes away 1200. The
    // upper limit is tested before the gain is added, so 7000 still climbs to 7016.67 while 7010
    // stays. The 2.5 s frame gains 1000, not 2500.
    for (const Case c : {
             Case{"one frame of gas from idle", 900.0f, true, 1.0f, kFrame, 1, 916.6667f},
             Case{"a second of gas", 900.0f, true, 1.0f, kFrame, 60, 1900.0f},
             Case{"a second of gas at three times the rate", 900.0f, true, 3.0f, kFrame, 60,
                  3900.0f},
             Case{"a second off the gas", 3000.0f, false, 1.0f, kFrame, 60, 1800.0f},
             Case{"idle stays idle", 900.0f, false, 1.0f, kFrame, 60, 900.0f},
             Case{"at the top one more frame", 7000.0f, true, 1.0f, kFrame, 1, 7016.6667f},
             Case{"past the top it holds", 7010.0f, true, 1.0f, kFrame, 60, 7010.0f},
             Case{"a long frame counts once", 900.0f, true, 1.0f, 2.5f, 1, 1900.0f},
         }) {
        CarEngineSimulator engine;
        engine.rpm = c.from;
        engine.gasPedalPressing = c.gas;
        engine.accelerationValue = c.accelerationValue;
        for (int i = 0; i < c.frames; ++i) {
            engine.step(c.frameTime);
        }
        EXPECT_NEAR(engine.rpm, c.rpm, 0.05f) << c.what;
    }
}

TEST(CarEngineSimulator, OffTheGasItSettlesAtIdleOrOneFrameBelow) {
    CarEngineSimulator engine;
    engine.rpm = 1900.0f;
    for (int i = 0; i < 120; ++i) {
        engine.step(1.0f / 60.0f);
    }
    // A frame off the gas takes 20 rpm, so 900 is reached after about 50 frames. Rounding may
    // leave the speed a hair above 900, which costs one more full drop, to about 880.
    EXPECT_LE(engine.rpm, 900.0f + 1e-3f);
    EXPECT_GT(engine.rpm, 880.0f - 1e-3f);
}

} // namespace
} // namespace cs
