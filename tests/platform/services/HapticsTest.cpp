/*
 * Checks that a haptic pulse reaches the trace whether or not there is a device to shake. The
 * fixture captures the engine's trace from its constructor on and keeps the haptic lines, so the
 * tests can compare whole lists. A haptics object writes there once setTrace() has been called,
 * which therefore comes before the first pulse.
 */
#include "../../support/FakeHaptics.h"
#include "platform/services/GamepadHaptics.h"

#include "../core/EngineFixture.h"
#include "platform/input/Gamepads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cs {
namespace {

class HapticsTest : public test::EngineTest {
protected:
    HapticsTest() {
        engine.trace().capture([this](const std::string& l) {
            if (l.find("\"ev\":\"haptic\"") != std::string::npos) {
                // Keeps the tail from the kind onwards, which is why the expected strings end with
                // the closing brace of the line.
                lines.push_back(l.substr(l.find("\"kind\"")));
            }
        });
    }
    std::vector<std::string> lines;
};

TEST_F(HapticsTest, EveryPulseIsTracedWithItsKind) {
    FakeHaptics fake;
    fake.setTrace(&engine.trace());
    fake.light();
    fake.medium();
    fake.vibrate();
    fake.pulse(HapticKind::Light);
    EXPECT_EQ(fake.pulses, (std::vector<HapticKind>{HapticKind::Light, HapticKind::Medium,
                                                    HapticKind::Vibrate, HapticKind::Light}));
    EXPECT_EQ(lines, (std::vector<std::string>{R"("kind":"light"})", R"("kind":"medium"})",
                                               R"("kind":"vibrate"})", R"("kind":"light"})"}));
}

TEST_F(HapticsTest, WithoutAGamepadThePulseIsOnlyTraced) {
    Gamepads none;
    GamepadHaptics pads(&none);
    pads.setTrace(&engine.trace());
    pads.medium();
    // No list of gamepads at all must behave like an empty one.
    GamepadHaptics nothing(nullptr);
    nothing.setTrace(&engine.trace());
    nothing.vibrate();
    EXPECT_EQ(lines, (std::vector<std::string>{R"("kind":"medium"})", R"("kind":"vibrate"})"}));
    EXPECT_FALSE(none.rumble(1.0f, 1.0f, 100));
}

} // namespace
} // namespace cs
