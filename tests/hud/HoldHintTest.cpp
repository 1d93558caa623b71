// The hold hint: up at the level's start until the finger holds, away while the level-end
// panel is up, and back after a second chance, pulsing, until the finger holds again.
#include "PlayScreenFixture.h"

#include "hud/HoldHint.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace cs::test {
namespace {

class HoldHintTest : public PlayScreenTest {
protected:
    HoldHint& hint() {
        GameObject* o = world().find("HoldHint");
        EXPECT_NE(o, nullptr);
        return *o->getComponent<HoldHint>();
    }
    /// The least and most of it shown over this long.
    std::pair<float, float> shownOver(double seconds) {
        float lo = 1.0f, hi = 0.0f;
        const double until = engine.time().time() + seconds;
        while (engine.time().time() < until) {
            engine.tick();
            lo = std::min(lo, hint().shown());
            hi = std::max(hi, hint().shown());
        }
        return {lo, hi};
    }
};

TEST_F(HoldHintTest, WaitsForTheFirstHoldAndAgainAfterASecondChance) {
    startGame();
    EXPECT_EQ(hint().label->text, "HOLD TO DRIVE");
    // The level's start: shown, steady, for as long as nobody holds.
    auto [lo, hi] = shownOver(2.0);
    EXPECT_TRUE(hint().waiting());
    EXPECT_FALSE(hint().pulsing());
    EXPECT_FLOAT_EQ(lo, 1.0f);

    car().TouchDetected = true;
    shownOver(0.3);
    EXPECT_FALSE(hint().waiting());
    EXPECT_EQ(hint().shown(), 0.0f);
    // Lifting and holding again later changes nothing.
    car().TouchDetected = false;
    shownOver(0.5);
    EXPECT_EQ(hint().shown(), 0.0f);

    // A crash: the level-end panel speaks, the hint stays away.
    car().GameOver = true;
    std::tie(lo, hi) = shownOver(1.0);
    EXPECT_EQ(hi, 0.0f);

    // The second chance puts the car back: the hint pulses until the finger holds.
    car().GameOver = false;
    std::tie(lo, hi) = shownOver(1.5);
    EXPECT_TRUE(hint().pulsing());
    EXPECT_LT(lo, 0.6f);
    EXPECT_GT(hi, 0.95f);
    car().TouchDetected = true;
    shownOver(0.3);
    EXPECT_FALSE(hint().waiting());
    EXPECT_EQ(hint().shown(), 0.0f);
}

TEST_F(HoldHintTest, StaysAwayAtTheFinish) {
    startGame();
    car().LevelComplete = true;
    shownOver(0.3);
    EXPECT_FALSE(hint().waiting());
    EXPECT_EQ(hint().shown(), 0.0f);
}

} // namespace
} // namespace cs::test
