/*
 * Drives the menus through the game scene and checks which screen state a button or the back key
 * leads to, and what that does to panels, time, stored values and the outside application. A test
 * starts or reloads the game, calls the button handlers on the menu objects, lets tweens finish,
 * then compares the screen name and the objects with the expected ones, often from a table of
 * cases. Waits run in real time where a pause may have stopped scaled time. Menu objects are
 * fetched anew after a reload, while the store and the fake application outlive it.
 */
#include "MenusFixture.h"
#include "content/MenuContent.h"

#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "hud/GameOverPanelControl.h"
#include "menus/GarageControl.h"
#include "menus/URLButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/GDPRConsentManager.h"

#include <sqlite3.h>

#include <functional>

namespace cs::test {
namespace {

// The saved choice picks a pair of bounds: 0 gives 1 to 4, and 4 gives 0 to 3. The values 5 and -1
// match no choice and get the full 0 to 4.
TEST(RoadColour, TheSavedChoiceNarrowsTheRange) {
    struct Case {
        int saved, low, high;
    };
    for (const Case c : {Case{0, 1, 4}, Case{1, 2, 4}, Case{2, 3, 4}, Case{3, 0, 1}, Case{4, 0, 3},
                         Case{5, 0, 4}, Case{-1, 0, 4}}) {
        int low = -9;
        int high = -9;
        MyGameManager::roadColourRange(c.saved, low, high);
        EXPECT_EQ(low, c.low) << c.saved;
        EXPECT_EQ(high, c.high) << c.saved;
    }
}

class MyGameManagerTest : public MenusTest {};

// The home screen's play button puts the home picture away, with its cars, and does not
// drive; the data window's link button opens the address written on it.
TEST_F(MyGameManagerTest, ThePlayButtonAndTheLinkButtonAreInTheScene) {
    startGame();
    click("taptext");
    runUntil(engine.time().time() + MyGameManager::kOverlayTween + 0.05);
    EXPECT_FLOAT_EQ(scaleOf(menus().HomePanel), 0.0f);
    EXPECT_FALSE(home().HomeCars->activeSelf());
    EXPECT_FALSE(car().cityPanelShown) << "the car waits for the first hold";

    GDPRConsentManager::instance->OnManageDataSettingsButtonPressed();
    frames(1);
    URLButton* link = nullptr;
    // The link may sit under any root and may be inactive, so each root is searched with inactive
    // children included and the first match is kept.
    for (GameObject* root : world().roots()) {
        if (link == nullptr) {
            link = root->getComponentInChildren<URLButton>(true);
        }
    }
    ASSERT_NE(link, nullptr);
    // No address, no link: the button shows only where the build gives the page.
    const std::string configured = MenuContent::privacyPage();
    EXPECT_EQ(link->gameObject().activeSelf(), !configured.empty());
    // The spaces around the address test that the click trims the label's text before opening it.
    // Writing the label and switching the button on by hand makes this part independent of whether
    // the build sets a page.
    link->gameObject().child(0)->getComponent<Text>()->text = " https://privacy.test/curbside ";
    link->gameObject().setActive(true);
    frames(1);
    link->gameObject().getComponent<Button>()->click();
    ASSERT_FALSE(app.opened.empty());
    EXPECT_EQ(app.opened.back(), "https://privacy.test/curbside");
}

// Each row opens one screen on a freshly loaded game, presses back once and names the state before
// and after. From home, the quick menu, the strip or the level-end panel the key asks about
// leaving; from the exit, rate or garage panel it closes that panel; while paused, unlocking or
// playing it changes no state.
TEST_F(MyGameManagerTest, BackKeyIsAnsweredFromTheScreenState) {
    struct Case {
        const char* screen; // what is open when the key comes
        std::function<void()> open;
        const char* before;
        const char* after;
        bool exitOpen;
        std::function<void()> check;
    };
    // The actions call the accessors when they run, not when the table is built, so they reach the
    // objects of the reload that precedes them.
    const std::vector<Case> cases = {
        {"home", [] {}, "", "ExitPanelOpen", true, [] {}},
        {"quick menu open", [this] { menus().SettingsBtnClick(); }, "", "ExitPanelOpen", true,
         [this] { EXPECT_FALSE(menus().isSettingIsOpen); }},
        {"settings strip unfolded", [this] { settings().OnSettingsButtonPressed(); }, "",
         "ExitPanelOpen", true, [] {}},
        {"exit confirmation", [this] { back(); }, "ExitPanelOpen", "ExitPanelClose", false,
         [this] { EXPECT_FALSE(menus().TransfrentBg->activeSelf()); }},
        {"rate panel", [this] { menus().RateUsBtnClick(); }, "RateUsPanelOpen", "RateUsPanelClose",
         false, [this] { EXPECT_FLOAT_EQ(scaleOf(menus().RateUSPanel), 0); }},
        {"garage", [this] { hud().OnGarageButtonpressed(); }, "CarPurchasePanelOpen",
         "CarPurchasePanelClose", false, [this] { EXPECT_FALSE(hud().Garage->activeSelf()); }},
        {"garage unlocking", [this] { menus().setScreen("CarPurchasePanelPending"); },
         "CarPurchasePanelPending", "CarPurchasePanelPending", false, [] {}},
        {"paused", [this] { menus().PlayScreenPauseButtonClick(); }, "pausePanelOpen",
         "pausePanelOpen", false, [this] { EXPECT_FLOAT_EQ(scaleOf(menus().PausePanel), 1); }},
        {"playing after a pause",
         [this] {
             menus().PlayScreenPauseButtonClick();
             menus().PlayScreenResumeButtonClick();
         },
         "pausePanelClosePlayGame", "pausePanelClosePlayGame", false, [] {}},
        {"level-end panel", [this] { hud().CarDieOrFinishActivity(); }, "", "ExitPanelOpen", true,
         [] {}},
    };
    startGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        reloadGame();
        c.open();
        // Real time is needed here, since the paused row stops scaled time before this wait is
        // over.
        runReal(1.2);
        EXPECT_EQ(menus().Currentscreen, c.before);
        // Counted once the screen is open, because opening it may click too; only clicks caused by
        // the key are compared.
        const int clicks = played("Button");
        back();
        runReal(0.6);
        EXPECT_EQ(menus().Currentscreen, c.after);
        // The key always clicks; in the garage its back button clicks as well.
        const int garageBack = std::string(c.screen) == "garage" ? 1 : 0;
        EXPECT_EQ(played("Button"), clicks + 1 + garageBack) << "the key always clicks";
        EXPECT_FLOAT_EQ(scaleOf(menus().ExitPanel), c.exitOpen ? 1.0f : 0.0f);
        c.check();
        // The paused row ends with time stopped, and the next row must not begin that way.
        engine.time().setTimeScale(1.0);
    }
}

TEST_F(MyGameManagerTest, TheExitPanelPromisesASaveOnlyWhileSavesGoThrough) {
    startGame();
    auto note = [this] { return menus().ExitPanel->findChild("Note")->getComponent<Text>()->text; };
    back();
    runReal(0.6);
    EXPECT_EQ(note(), "Your progress is saved.");
    back();
    runReal(0.6);
    // The disk refuses a save.
    sqlite3_commit_hook(
        store.connection(), [](void*) { return 1; }, nullptr);
    // A commit hook that returns non-zero makes SQLite turn the commit into a rollback, so this
    // write fails. It has to come before the panel is opened again, as the note is read for that
    // opening.
    store.setInt(ProgressKeys::Cash, 10);
    back();
    runReal(0.6);
    EXPECT_EQ(note(), "Your progress is NOT being saved.");
    sqlite3_commit_hook(store.connection(), nullptr, nullptr);
}

// The home panel is drawn over the garage, so it makes way while the garage is open; the
// quick menu shuts behind it.
TEST_F(MyGameManagerTest, TheGarageTakesTheHomePanelsPlaceUntilItsBackButton) {
    startGame();
    menus().SettingsBtnClick();
    ASSERT_TRUE(menus().isSettingIsOpen);
    hud().OnGarageButtonpressed();
    runReal(0.6);
    EXPECT_TRUE(hud().Garage->activeSelf());
    EXPECT_FALSE(menus().HomePanel->activeSelf());
    EXPECT_FALSE(menus().isSettingIsOpen);
    hud().Garage->getComponent<GarageControl>()->OnBackButtonPressed();
    runReal(0.6);
    EXPECT_FALSE(hud().Garage->activeSelf());
    EXPECT_TRUE(menus().HomePanel->activeSelf());
}

TEST_F(MyGameManagerTest, BackKeyOpensClosesAndReopensTheExitConfirmation) {
    startGame();
    const char* states[] = {"ExitPanelOpen", "ExitPanelClose", "ExitPanelOpen"};
    // back() runs a single frame and no tween time is given, so the state must change at once,
    // ahead of the panel's movement.
    for (const char* want : states) {
        back();
        EXPECT_EQ(menus().Currentscreen, want);
    }
    // With the rate panel open the key closes it; the next one asks about leaving.
    menus().ExitNoButtonClick();
    menus().RateUsBtnClick();
    back();
    EXPECT_EQ(menus().Currentscreen, "RateUsPanelClose");
    back();
    EXPECT_EQ(menus().Currentscreen, "ExitPanelOpen");
    menus().ExitYesButtonClick();
    EXPECT_EQ(app.quits, 1);
}

TEST_F(MyGameManagerTest, EveryScreenStateIsTraced) {
    startGame();
    back();
    back();
    menus().PlayScreenPauseButtonClick();
    // The closing quotes are part of each search text, so this one matches only the empty state
    // the game starts in. One match each means a state is written when it is entered, not on each
    // frame.
    EXPECT_EQ(traced("\"ev\":\"screen\",\"state\":\"\""), 1);
    EXPECT_EQ(traced("\"ev\":\"screen\",\"state\":\"ExitPanelOpen\""), 1);
    EXPECT_EQ(traced("\"ev\":\"screen\",\"state\":\"ExitPanelClose\""), 1);
    EXPECT_EQ(traced("\"ev\":\"screen\",\"state\":\"pausePanelOpen\""), 1);
}

// The rows cover no resume, a resume at 0.3 s and one at 0.7 s. After one second time must stand
// still only in the first: a freeze that waits for the panel must not strike once the game has
// been resumed.
TEST_F(MyGameManagerTest, PauseFreezesAfterThePanelHasOpened) {
    startGame();
    struct Case {
        double resumeAfter; // negative: no resume
        double scaleAtOne;
    };
    for (const Case c : {Case{-1.0, 0.0}, Case{0.3, 1.0}, Case{0.7, 1.0}}) {
        SCOPED_TRACE(c.resumeAfter);
        const double t0 = engine.time().unscaledTime();
        menus().PlayScreenPauseButtonClick();
        // The loop has to follow unscaled time; scaled time stops with the freeze, and the end
        // would never come.
        while (engine.time().unscaledTime() < t0 + 1.0) {
            if (c.resumeAfter >= 0 && engine.time().unscaledTime() >= t0 + c.resumeAfter &&
                menus().Currentscreen == "pausePanelOpen") {
                menus().PlayScreenResumeButtonClick();
            }
            engine.tick();
        }
        EXPECT_DOUBLE_EQ(engine.time().timeScale(), c.scaleAtOne);
        // This is the first resume for the row without one; for the others it is a second, which
        // must leave the scale at 1.
        menus().PlayScreenResumeButtonClick();
        EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1.0);
    }
}

// Leaving sets a tag that decides what the reloaded scene shows: Pretry and GOretry go straight to
// the play screen, PHome back to the home screen. The tag is static, so it is still there after
// the reload.
TEST_F(MyGameManagerTest, WhereAReloadCameFromDecidesTheHomeScreen) {
    struct Case {
        const char* how;
        std::function<void()> leave;
        bool fromPause;
        const char* from;
        bool homeShown;
    };
    const std::vector<Case> cases = {
        {"retry from the pause panel", [this] { menus().PlayScreenRetryButtonClick(); }, true,
         "Pretry", false},
        {"next level from the level-end panel", [this] { panel().OnLevelCOmpleteButtonPressed(); },
         false, "GOretry", false},
        {"home from the pause panel", [this] { menus().PlayScreenHomeButtonClick(); }, true,
         "PHome", true},
    };
    startGame();
    EXPECT_TRUE(home().gameObject().activeSelf()) << "the program starts at home";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.fromPause) {
            menus().PlayScreenPauseButtonClick();
            runReal(0.7);
            EXPECT_DOUBLE_EQ(engine.time().timeScale(), 0.0);
        }
        c.leave();
        // Checked before the reload, as leaving itself has to undo the pause's freeze.
        EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1.0);
        reloadGame();
        EXPECT_EQ(MyGameManager::HomeFrom, c.from);
        EXPECT_EQ(home().gameObject().activeSelf(), c.homeShown);
        EXPECT_EQ(home().PauseButton->activeSelf(), !c.homeShown);
        EXPECT_EQ(menus().Currentscreen, "");
    }
}

// The quick menu and the settings strip are two menus: what one does never opens, shuts or
// turns the other. Opening the rate panel shuts the quick menu only when it is open; the
// quick menu's button then opens it from wherever it is.
TEST_F(MyGameManagerTest, TheQuickMenuKeepsItsOwnStateBesideTheSettingsStrip) {
    struct Case {
        const char* what;
        std::vector<std::function<void()>> before;
    };
    auto quick = [this] { menus().SettingsBtnClick(); };
    auto strip = [this] { settings().OnSettingsButtonPressed(); };
    const std::vector<Case> cases = {
        {"quick menu open", {quick}},
        {"strip unfolded, quick menu shut", {strip}},
        {"quick menu open, strip unfolded", {quick, strip}},
        {"quick menu open, strip unfolded and folded", {quick, strip, strip}},
        {"strip unfolded, quick menu opened", {strip, quick}},
    };
    startGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reloadGame();
        GameObject* menu = menus().SettingPanel.get();
        GameObject* icon = menus().settingIcon.get();
        const float turned = icon->transform().localRotation();
        for (const auto& step : c.before) {
            step();
            runReal(1.1);
        }
        menus().RateUsBtnClick(); // shuts the quick menu if it is open
        runReal(1.1);
        // In the rows where the quick menu is shut, a close that ran anyway would shift the menu
        // or turn the icon and fail here.
        EXPECT_NEAR(menu->transform().localPosition().y, -MyGameManager::kQuickMenuDrop, 1e-3f);
        EXPECT_NEAR(icon->transform().localRotation(), turned, 1e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(menu->child(i)->transform().localScale().x, 0.0f) << i;
        }
        menus().RateletterBtnClick();
        quick();
        runReal(1.1);
        EXPECT_NEAR(menu->transform().localPosition().y, 0.0f, 1e-3f);
        // Half a turn from the resting angle, whatever was done before; a leftover turn would add
        // up and show.
        EXPECT_NEAR(icon->transform().localRotation(), turned + 180.0f, 1e-3f);
    }
}

TEST_F(MyGameManagerTest, QuickMenuUnfoldsItsThreeItemsAndFoldsThemAway) {
    startGame();
    GameObject* menu = menus().SettingPanel.get();
    GameObject* icon = menus().settingIcon.get();
    const float turned = icon->transform().localRotation();
    EXPECT_FLOAT_EQ(menu->transform().localPosition().y, -MyGameManager::kQuickMenuDrop);
    menus().SettingsBtnClick();
    EXPECT_TRUE(menus().isSettingIsOpen);
    runUntil(engine.time().time() + 1.05);
    EXPECT_NEAR(menu->transform().localPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(icon->transform().localRotation(), turned + 180.0f, 1e-3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(menu->child(i)->transform().localScale().x, 1.0f) << i;
    }
    // Opening the rate panel closes it: the items go at once.
    menus().RateUsBtnClick();
    EXPECT_FALSE(menus().isSettingIsOpen);
    // No frame has run since the click, so the items must have been set to 0 directly, while the
    // menu and the icon still get time for their tween.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(menu->child(i)->transform().localScale().x, 0.0f) << i;
    }
    runUntil(engine.time().time() + 1.05);
    EXPECT_NEAR(menu->transform().localPosition().y, -MyGameManager::kQuickMenuDrop, 1e-3f);
    EXPECT_NEAR(icon->transform().localRotation(), turned, 1e-3f);
    // Closing a shut menu turns nothing.
    back();
    // The first press closed the rate panel; this one opens the exit panel, which shuts the quick
    // menu if it is open. As it is shut already, the icon must stay where it is.
    back();
    runUntil(engine.time().time() + 1.05);
    EXPECT_NEAR(icon->transform().localRotation(), turned, 1e-3f);
}

// The stored value is the reverse of the flag: 1 means the sound is off, 0 that it is on.
TEST_F(MyGameManagerTest, QuickMenuSoundItemTogglesTheStoredSwitch) {
    startGame();
    EXPECT_TRUE(settings().AudioOn);
    menus().OnAudioBtnClick();
    EXPECT_EQ(store.getInt(ProgressKeys::Audio), 1);
    EXPECT_FALSE(settings().AudioOn);
    EXPECT_EQ(menus().SoundButton->sprite, menus().SoundOn) << "shows the way back on";
    menus().OnAudioBtnClick();
    EXPECT_EQ(store.getInt(ProgressKeys::Audio), 0);
    EXPECT_TRUE(settings().AudioOn);
    EXPECT_EQ(menus().SoundButton->sprite, menus().SoundOff);
}

// The home and play screens show the cash in the garage's short format: 10250 and 10350
// round their half up there too.
TEST_F(MyGameManagerTest, CashShowsOnTheHomeScreenAndThePlayScreen) {
    struct Case {
        int cash;
        const char* shown;
    };
    startGame();
    // 10000 is still written out in full. As doubles, 10.25 lies exactly on the half and 10.35
    // just below it, so plain one-decimal formatting would give 10.2 and 10.3.
    for (const Case c :
         {Case{10000, "10000"}, Case{10250, "10.3K"}, Case{10350, "10.4K"}, Case{12345, "12.3K"}}) {
        SCOPED_TRACE(c.cash);
        store.setInt(ProgressKeys::Cash, c.cash);
        frames(1);
        EXPECT_EQ(menus().CashTextHomePanel->text, c.shown);
        EXPECT_EQ(hud().CoinTextInPlaying->text, c.shown);
    }
}

TEST_F(MyGameManagerTest, GarageBadgeWantsCashAndALockedNormalCar) {
    struct Case {
        int cash;
        bool allUnlocked;
        bool shown;
    };
    startGame();
    // 999 against 1000 marks the cash limit, and 5000 with all eight cars unlocked shows that cash
    // alone is not enough.
    for (const Case c : {Case{999, false, false}, Case{1000, false, true}, Case{5000, true, false},
                         Case{999, true, false}}) {
        store.setInt(ProgressKeys::Cash, c.cash);
        for (int i = 1; i <= 8; ++i) {
            store.setInt(ProgressKeys::indexed(ProgressKeys::NormalCar, i), c.allUnlocked ? 1 : 0);
        }
        if (!c.allUnlocked) {
            store.setInt(ProgressKeys::indexed(ProgressKeys::NormalCar, 8), 1);
            store.setInt(ProgressKeys::indexed(ProgressKeys::NormalCar, 5), 0);
        }
        home().CheckForButtonState();
        EXPECT_EQ(home().IndicatorPanel->activeSelf(), c.shown) << c.cash << c.allUnlocked;
        menus().CheckForButtonState();
        EXPECT_EQ(menus().IndicatorPanel->activeSelf(), c.shown) << c.cash << c.allUnlocked;
    }
}

TEST_F(MyGameManagerTest, SharingSendsTheGamesPageAndRatingOpensIt) {
    startGame();
    menus().ShareTextInAnroid();
    ASSERT_EQ(app.shared.size(), 1u);
    const std::string page = std::string(MyGameManager::kStorePagePrefix) + app.id;
    EXPECT_EQ(app.shared[0].first, "Hi! Play Curbside Game....");
    EXPECT_EQ(app.shared[0].second, "Hi! Play Curbside.... /n " + page);
    menus().RateUsBtnClick();
    menus().RateNowButtonCLick();
    EXPECT_EQ(store.getInt(ProgressKeys::ReviewGiven), 1);
    // Comparing the whole list also proves that sharing opened nothing and that rating opened the
    // page once.
    EXPECT_EQ(app.opened, std::vector<std::string>{page});
    EXPECT_EQ(menus().Currentscreen, "RateUsPanelClose");
}

} // namespace
} // namespace cs::test
