#include "PlayScreenFixture.h"

#include "../support/FakeApplication.h"

#include "game/GameManager.h"
#include "menus/GarageControl.h"
#include "menus/MyGameManager.h"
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

    /// Whether a label with this text is on screen (active, not scaled to nothing).
    bool shown(const std::string& text) {
        bool found = false;
        world().forEachActiveComponent([&](Component& c) {
            const auto* t = dynamic_cast<const Text*>(&c);
            found =
                found || (t != nullptr && t->text == text && t->gameObject().activeInHierarchy() &&
                          t->transform().lossyScale().y > 0.5f);
        });
        return found;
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
    // The level-end panel of a finished level.
    endRun(true, 1);
    frames(60);
    EXPECT_EQ(tooSmall(), std::vector<std::string>{}) << "level-end panel";
}

TEST_F(ReadableTextTest, OverlaysReadOnANarrowPhone) {
    startWithAds(AdMode::Always);
    frames(2);
    // The exit question (back on the home screen), the rate panel, the pause panel.
    input.back = true;
    frames(1);
    input.nextFrame();
    frames(60);
    ASSERT_TRUE(shown("LEAVING SO SOON?"));
    EXPECT_EQ(tooSmall(), std::vector<std::string>{}) << "exit panel";
    MyGameManager::Inst->ExitNoButtonClick();
    MyGameManager::Inst->RateUsBtnClick();
    frames(60);
    ASSERT_TRUE(shown("ENJOYING THE RIDE?"));
    EXPECT_EQ(tooSmall(), std::vector<std::string>{}) << "rate panel";
    MyGameManager::Inst->RateletterBtnClick();
    frames(60);
    MyGameManager::Inst->PlayScreenPauseButtonClick();
    frames(20);
    ASSERT_TRUE(shown("PAUSED"));
    EXPECT_EQ(tooSmall(), std::vector<std::string>{}) << "pause panel";
}

TEST_F(ReadableTextTest, GarageTextReadsOnANarrowPhone) {
    startWithAds(AdMode::Always);
    GameManager::Instance->GaC.get()->open();
    frames(30);
    ASSERT_TRUE(shown("RANDOM CAR"));
    EXPECT_EQ(tooSmall(), std::vector<std::string>{}) << "garage";
}

} // namespace
} // namespace cs::test
