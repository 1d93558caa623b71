/*
 * Checks the sound and vibration switches, the folding settings strip and the gift that pays out
 * 250 cash. The store links the steps: switches are written there as 0 for on and 1 for off, and
 * the gift reads its last time stamp and adds its cash there. A stamp, a clock time or a starting
 * balance is put in place before the scene starts, because the gift check runs at the first scene
 * of a run.
 */
#include "MenusFixture.h"

#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "menus/DeviceSupport.h"
#include "platform/ui/Image.h"
#include "rewards/VIPGiftPanelControl.h"

namespace cs::test {
namespace {

class SettingsTest : public MenusTest {
protected:
    // Goes through the present GameManager on each call, so it finds the new panel after a reload.
    // It needs a started scene whose VIPGiftPanel is set.
    VIPGiftPanelControl& gift() {
        return *GameManager::Instance->VIPGiftPanel->getComponent<VIPGiftPanelControl>();
    }
};

// The two switches begin differently: vibration writes its 0 at the first start, while sound stays
// without a key, and a missing key counts as on.
TEST_F(SettingsTest, FirstStartHasSoundAndVibrationOn) {
    startGame();
    EXPECT_TRUE(settings().AudioOn);
    EXPECT_TRUE(settings().VibrationOn);
    EXPECT_TRUE(store.hasKey(ProgressKeys::Vibration));
    EXPECT_EQ(store.getInt(ProgressKeys::Vibration), 0);
    EXPECT_FALSE(store.hasKey(ProgressKeys::Audio));
}

TEST_F(SettingsTest, SwitchesAreStoredAndHonouredAcrossAReload) {
    struct Case {
        bool sound, vibration;
    };
    startGame();
    // Each row continues from the previous one, beginning with both on. Sound is flipped in every
    // row, vibration in the first and third, so each switch is seen to change and to hold its
    // value.
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.sound) + std::to_string(c.vibration));
        if (settings().AudioOn != c.sound) {
            const int clicks = played("Button");
            settings().OnAudioButtonPressed();
            // The click is heard only when sound was on before the press.
            EXPECT_EQ(played("Button"), clicks + (c.sound ? 0 : 1));
        }
        if (settings().VibrationOn != c.vibration) {
            settings().OnVibrationButtonPressed();
        }
        EXPECT_EQ(store.getInt(ProgressKeys::Audio), c.sound ? 0 : 1);
        EXPECT_EQ(store.getInt(ProgressKeys::Vibration), c.vibration ? 0 : 1);
        reloadGame();
        EXPECT_EQ(settings().AudioOn, c.sound);
        EXPECT_EQ(settings().VibrationOn, c.vibration);
        EXPECT_EQ(settings().AudioButton->sprite,
                  c.sound ? menus().SoundOnNew : menus().SoundOffNew);
        EXPECT_EQ(settings().VibrationButton->sprite,
                  c.vibration ? menus().VibrateOn : menus().VibrateOff);

        // Drops the clicks and pulses of the switching above, so the counts below belong to this
        // row.
        audio.played.clear();
        haptics.pulses.clear();
        AudioManager::Instance->playSFX("Finish", 0.5f);
        EXPECT_EQ(played("Finish"), c.sound ? 1 : 0);
        GameManager::Instance->ActivateVIPGiftPanel();
        frames(1);
        click("CollectButton");
        // Collecting gives one pulse and one sound, and each follows its own switch.
        EXPECT_EQ(haptics.pulses.size(), c.vibration ? 1u : 0u);
        EXPECT_EQ(played("RewardedButton"), c.sound ? 1 : 0);
    }
}

TEST_F(SettingsTest, AnUnfoldLocksTheGearAFoldDoesNot) {
    startGame();
    settings().OnSettingsButtonPressed();
    EXPECT_TRUE(settings().CloseOrOpen);
    EXPECT_TRUE(menus().isSettingIsOpen);
    runUntil(engine.time().time() + 0.2);
    settings().OnSettingsButtonPressed(); // ignored while the strip unfolds
    EXPECT_TRUE(settings().CloseOrOpen);
    runUntil(engine.time().time() + 0.4);
    // 0.6 after the first press the unfold is over, and the full-size items below show that the
    // ignored press did not disturb it.
    EXPECT_FALSE(settings().animmationRunning);
    for (Image* item :
         {settings().AudioButton.get(), settings().VibrationButton.get(),
          settings().GDPRButton.get(), settings().ShareButton.get(), settings().RateButton.get()}) {
        EXPECT_NEAR(item->transform().localScale().x, 1.0f, 1e-4f) << item->gameObject().name();
    }
    settings().OnSettingsButtonPressed();
    EXPECT_FALSE(settings().CloseOrOpen);
    // The flag is shared with the quick menu, so folding the strip must clear it too.
    EXPECT_FALSE(menus().isSettingIsOpen);
    settings().OnSettingsButtonPressed(); // a fold does not lock: this unfolds at once
    EXPECT_TRUE(settings().CloseOrOpen);
}

TEST_F(SettingsTest, TheGroupGoesWhenTheDriveBegins) {
    startGame();
    hud().HideCityPanel();
    // Time for the slide-out to finish; the panels are switched off after it, not at the first
    // touch.
    runUntil(engine.time().time() + 0.6);
    EXPECT_FALSE(settings().gameObject().activeSelf());
    EXPECT_FALSE(home().gameObject().activeSelf());
    EXPECT_TRUE(home().PauseButton->activeSelf());
    EXPECT_FALSE(home().HomeCars->activeSelf());
}

TEST_F(SettingsTest, CollectingTheGiftAddsTwoHundredAndFiftyOnce) {
    store.setInt(ProgressKeys::Cash, 40);
    startGame();
    GameManager::Instance->ActivateVIPGiftPanel();
    frames(1);
    click("CollectButton");
    click("CollectButton"); // a second tap while it closes
    // 40 + 250 = 290: the second tap must not pay again.
    EXPECT_EQ(store.getInt(ProgressKeys::Cash), 290);
    runUntil(engine.time().time() + 2.0);
    EXPECT_FALSE(gift().gameObject().activeSelf());
    // A later opening pays again, over the same backdrop.
    GameManager::Instance->ActivateVIPGiftPanel();
    frames(1);
    // Closing may not leave its mark on the backdrop, so a second opening has to show the same
    // alpha.
    EXPECT_FLOAT_EQ(gift().gameObject().getComponent<Image>()->alpha(), 0.7f);
    click("CollectButton");
    EXPECT_EQ(store.getInt(ProgressKeys::Cash), 540);
}

/// The gift check at the first game scene of a run, with the stamp and clock of a case.
struct GiftCase {
    const char* what;
    const char* stamp; // nullptr: the hour stamp below
    // Seconds from the stamp to the present time; negative when the clock was set back.
    int64_t sinceStamp;
    bool shown;
    bool restarted; // the stamp now says the present time
};

// Takes gift() from SettingsTest and adds GetParam, which delivers one GiftCase per run.
class GiftCheckTest : public SettingsTest, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GiftCheckTest, TheGiftComesEighteenHoursAfterTheLastOne) {
    const GiftCase& c = GetParam();
    const int64_t tenOClock = 1767261600;
    const std::string stamp = c.stamp != nullptr ? c.stamp : DeviceSupport::encodeStamp(tenOClock);
    // Stamp and clock must both be in place before startGame, which runs the check.
    store.setString(ProgressKeys::SysString, stamp);
    clock.set(tenOClock + c.sinceStamp);
    startGame();
    frames(2);
    EXPECT_EQ(gift().gameObject().activeSelf(), c.shown);
    // Showing the gift restarts the wait from now. A gift that is not due, or a clock behind the
    // stamp, leaves the stamp alone; an unreadable stamp is replaced without a gift, so the wait
    // begins afresh.
    EXPECT_EQ(store.getString(ProgressKeys::SysString),
              c.restarted ? DeviceSupport::encodeStamp(tenOClock + c.sinceStamp) : stamp);
    if (c.shown) {
        click("CollectButton");
        EXPECT_EQ(store.getInt(ProgressKeys::Cash), 250);
    }
}

// The first two rows enclose the limit: 17 h 59 min is 64740 seconds, one minute under the 64800
// that bring the gift.
INSTANTIATE_TEST_SUITE_P(
    Stamps, GiftCheckTest,
    ::testing::Values(GiftCase{"a minute short", nullptr, 17 * 3600 + 59 * 60, false, false},
                      GiftCase{"eighteen hours", nullptr, 18 * 3600, true, true},
                      GiftCase{"clock set back", nullptr, -5 * 3600, false, false},
                      GiftCase{"unreadable stamp", "yesterday", 30 * 3600, false, true}),
    [](const ::testing::TestParamInfo<GiftCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "a minute short"
        // becomes "a_minute_short".
        std::string name = info.param.what;
        for (char& ch : name) {
            ch = ch == ' ' ? '_' : ch;
        }
        return name;
    });

TEST_F(SettingsTest, WithoutAPanelTheGiftWaitsForTheNextLaunch) {
    const int64_t tenOClock = 1767261600;
    store.setString(ProgressKeys::SysString, DeviceSupport::encodeStamp(tenOClock));
    // Twenty hours on, the gift is due, so only the lack of a panel can hold it back.
    clock.set(tenOClock + 20 * 3600);
    // Started by hand instead of through startGame, so the panel reference can be cleared before
    // the first tick. The unchanged stamp is what keeps the gift due.
    engine.start(GameScenes::kGame);
    GameManager::Instance->VIPGiftPanel = ObjectRef();
    engine.tick();
    EXPECT_EQ(store.getString(ProgressKeys::SysString), DeviceSupport::encodeStamp(tenOClock));
}

} // namespace
} // namespace cs::test
