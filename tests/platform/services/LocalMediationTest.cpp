/*
 * Ticks an engine with a LocalMediation added as a system and checks that the Mediation beside it
 * delivers a single report half a second in. Each LocalMediation is removed from its engine before
 * it goes out of scope.
 */
#include "platform/services/LocalMediation.h"

#include "../core/EngineFixture.h"
#include "platform/services/Mediation.h"

#include <gtest/gtest.h>

namespace cs {
namespace {

class MediationTest : public test::EngineTest {};

TEST_F(MediationTest, ReportArrivesOnceShortlyAfterStartWithTheSetState) {
    struct Case {
        int state;
        bool useDefault;
    };
    // The first case passes no state, which pins the default at 2.
    for (Case c : {Case{2, true}, Case{1, false}, Case{0, false}}) {
        Engine e(makeConfig());
        Mediation mediation;
        LocalMediation local =
            c.useDefault ? LocalMediation(e, mediation) : LocalMediation(e, mediation, c.state);
        e.addSystem(&local);
        std::vector<int> states;
        std::vector<uint64_t> frames;
        mediation.initialised.connect([&](const MediationReport& r) {
            states.push_back(r.consentDialogState);
            frames.push_back(e.time().frameCount());
        });
        // Stopping 0.02 s early is more than one frame of 1/60 s, so the loop cannot overshoot the
        // delay.
        while (e.time().unscaledTime() < LocalMediation::kDefaultDelay - 0.02) {
            e.tick();
        }
        EXPECT_TRUE(states.empty());
        // Two more seconds of frames would show a second report.
        for (int i = 0; i < 120; ++i) {
            e.tick();
        }
        EXPECT_EQ(states, std::vector<int>{c.state});
        EXPECT_EQ(frames, std::vector<uint64_t>{30}) << "0.5 s at 60 frames a second";
        EXPECT_TRUE(mediation.delivered());
        e.removeSystem(&local);
    }
}

TEST_F(MediationTest, TheDelayIsRealTimeSoAPausedGameStillHearsIt) {
    Mediation mediation;
    LocalMediation local(engine, mediation);
    engine.addSystem(&local);
    engine.time().setTimeScale(0.0);
    // 40 frames are about 0.67 s of real time, past the half second.
    frames(40);
    EXPECT_TRUE(mediation.delivered());
    engine.removeSystem(&local);
}

} // namespace
} // namespace cs
