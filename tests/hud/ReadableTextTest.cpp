#include "PlayScreenFixture.h"

#include "../support/FakeApplication.h"

#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cs::test {
namespace {

// A 390 x 844 CSS-pixel phone shows the 1080-wide interface at 390 / 1080; a label under 12
// CSS pixels there is too small to read.
constexpr float kPhoneScale = 390.0f / 1080.0f;
constexpr float kSmallestReadable = 12.0f;

class ReadableTextTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        // The version label shows what the application says.
        engine.services().application = &app;
    }

    /// Every shown label with text, smaller on the phone than it can be read.
    std::vector<std::string> tooSmall() {
        std::vector<std::string> small;
        world().forEachActiveComponent([&small](Component& c) {
            const auto* t = dynamic_cast<const Text*>(&c);
            if (t == nullptr || t->text.empty() || !t->gameObject().activeInHierarchy()) {
                return;
            }
            const float css = t->fontSize * t->transform().lossyScale().y * kPhoneScale;
            // (A panel scaled to nothing is not shown.)
            if (css > 0.0f && css + 1e-3f < kSmallestReadable) {
                small.push_back(t->gameObject().name() + " \"" + t->text + "\" " +
                                std::to_string(css) + " px");
            }
        });
        return small;
    }

    FakeApplication app;
};

TEST_F(ReadableTextTest, HomeAndPlayScreenTextReadsOnANarrowPhone) {
    startWithAds(AdMode::Always);
    frames(2);
    EXPECT_EQ(tooSmall(), std::vector<std::string>{}) << "home screen";
    // Driving: the play screen's counters, with a fare's cash figure shown.
    input.setDown(true);
    frames(30);
    input.nextFrame();
    hud().updateCashAmount(12);
    frames(2);
    EXPECT_EQ(tooSmall(), std::vector<std::string>{}) << "play screen";
}

} // namespace
} // namespace cs::test
