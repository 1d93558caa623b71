/*
 * Plays runs to a crash or a finish on the play-screen fixture and checks how the level-end panel
 * moves from its wait to the second-chance offer or straight to the closing button. Most tests
 * start the scene with videos available or not, end the run through endRun, step game or real
 * time, and then read panel state, stored progress, ad overlay, sounds or trace lines. Store
 * values that the scene reads at its start are written before startWithAds. Tests that loop over
 * cases shut the engine down after each pass and take the old ads system out before starting
 * again.
 */
#include "PlayScreenFixture.h"

#include "driving/CarSpawner.h"
#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "hud/CashAnimation.h"
#include "menus/DeviceSupport.h"
#include "menus/HomePanelControl.h"
#include "menus/MyGameManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLocator.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "rewards/GDPRConsentManager.h"
#include "road/CrossingControl.h"

#include <functional>
#include <utility>

namespace cs::test {
namespace {

class GameOverPanelTest : public PlayScreenTest {
protected:
    // Judged by scale, not by the active flag: the offer pops between scale 0 and 1, so anything
    // past half size counts as open. Tests therefore run some frames before asking.
    bool offerOpen() { return offer().transform().localScale().x > 0.5f; }
    // Unlike the offer, the closing button is judged by its active flag, so it counts as up from
    // the frame it is switched on.
    bool closingUp() { return closing().activeSelf(); }
    // Dereferences the component without a check, so the panel must exist and its doubling button
    // must carry a Button.
    Button& doubler() { return *panel().DoubleEarningButton->gameObject().getComponent<Button>(); }
    /// Lets the offer's ring run out, then the closing button come up.
    void waitOutTheOffer() { runUntil(engine.time().time() + 5.0 + 0.6); }
};

// Ends the run from inside a frame, as the car's crash and finish do.
class RunEnder : public Component {
public:
    // Work to do in the next fixed step. It is emptied as it is used, so setting it once gives one
    // call; an empty function means nothing to do.
    std::function<void()> end;

protected:
    // Runs the callback inside the engine's own step, so the panel's wait starts in the middle of
    // a frame rather than between two ticks of the test.
    void fixedUpdate() override {
        if (end) {
            // The exchange empties the member before the call is made. Several fixed steps in one
            // frame thus still end the run once, and a callback that set a new one would not have
            // it wiped afterwards.
            std::exchange(end, nullptr)();
        }
    }
};

// The panel's wait is 1.25 s after a crash and 1.6 s after the finish, to the frame.
TEST_F(GameOverPanelTest, ClosingButtonComesExactlyAfterTheWait) {
    struct Case {
        bool finished;
        double wait;
    };
    // No video is available in either pass, so the panel goes straight from its wait to the
    // closing button and the measured gap is the wait alone.
    for (const Case c : {Case{false, 1.25}, Case{true, 1.6}}) {
        SCOPED_TRACE(c.finished ? "finish" : "crash");
        // The engine outlives each pass and may still hold the ads system of the one before. It is
        // unregistered before startWithAds runs again; an empty pointer means there is nothing to
        // take out.
        if (ads) {
            engine.removeSystem(ads.get());
        }
        startWithAds(AdMode::Never);
        // Negative marks "not happened yet", for this time and for shownAt below. If the callback
        // never runs, the assertion after the three frames stops the test.
        double endedAt = -1.0;
        auto* ender = world().createObject("Ender")->addComponent<RunEnder>();
        // Sets the flags and calls the HUD by hand instead of using endRun, so that the moment the
        // run ended is noted in the very step that ended it.
        ender->end = [&] {
            car().GameOver = !c.finished;
            car().LevelComplete = c.finished;
            endedAt = engine.time().time();
            hud().CarDieOrFinishActivity();
        };
        frames(3);
        ASSERT_GE(endedAt, 0.0);
        double shownAt = -1.0;
        // Ticks one frame at a time to catch the first frame with the button up. The limit of 3 s
        // lies beyond both waits; if it is reached, shownAt stays at -1 and the comparison below
        // fails instead of the loop hanging.
        while (shownAt < 0.0 && engine.time().time() < endedAt + 3.0) {
            engine.tick();
            if (closingUp()) {
                shownAt = engine.time().time();
            }
        }
        EXPECT_NEAR(shownAt - endedAt, c.wait, 1e-6);
        engine.shutdown();
    }
}

// The table covers the drop and the video: one drop with a video gives the offer, while two drops
// without a video go to the closing button. The earlier second chance is covered at the end of
// SecondChanceClearsTheCrossingAndFadesBackIn.
TEST_F(GameOverPanelTest, OfferNeedsADropAVideoAndNoEarlierSecondChance) {
    struct Case {
        const char* what;
        AdMode ads;
        int dropped;
        bool offered;
    };
    for (const Case c : {Case{"no drop yet", AdMode::Always, 0, false},
                         Case{"a drop and a video", AdMode::Always, 1, true},
                         Case{"no video loaded", AdMode::Never, 2, false}}) {
        SCOPED_TRACE(c.what);
        if (ads) {
            engine.removeSystem(ads.get());
        }
        startWithAds(c.ads);
        endRun(false, c.dropped);
        frames(20);
        EXPECT_EQ(offerOpen(), c.offered);
        // Offer and closing button exclude each other: exactly one of them is up once the panel
        // has settled.
        EXPECT_EQ(closingUp(), !c.offered);
        if (!c.offered) {
            EXPECT_EQ(closingLabel(), "TAP TO RESTART");
            EXPECT_TRUE(panel().Dpanel->activeSelf());
            // No cash was collected in this run, so the text is a zero after its leading space;
            // the next test gets " 30" from 30 collected.
            EXPECT_EQ(panel().RestartCollectedText->text, " 0");
        }
        engine.shutdown();
    }
}

TEST_F(GameOverPanelTest, RingRunsFiveSecondsThenTheClosingButtonComes) {
    startWithAds(AdMode::Always);
    hud().updateCashAmount(30);
    endRun(false, 1);
    EXPECT_FLOAT_EQ(panel().FillCircle->fillAmount, 1.0f) << "full as the offer opens";
    EXPECT_EQ(panel().RestartCollectedText->text, " 30");
    // Half the ring is left after 2.5 of its 5 s, and the 0.3 s on top covers the offer's opening
    // before the countdown. The tolerance of 0.02 equals 0.1 s of ring time, so leaving out the
    // 0.3 s would already miss it.
    runUntil(engine.time().time() + 0.3 + 2.5);
    EXPECT_NEAR(panel().FillCircle->fillAmount, 0.5f, 0.02f);
    waitOutTheOffer();
    EXPECT_NEAR(panel().FillCircle->fillAmount, 0.0f, 1e-6f);
    EXPECT_TRUE(closingUp());
    EXPECT_EQ(closingLabel(), "TAP TO RESTART");
    EXPECT_TRUE(panel().Dpanel->activeSelf());
}

TEST_F(GameOverPanelTest, NoThanksClosesTheOfferAtOnce) {
    startWithAds(AdMode::Always);
    endRun(false, 1);
    // Sixty frames bring the offer up and leave the ring well short of its end, so what closes the
    // offer below is the press.
    frames(60);
    panel().OnNoThanksButtonPressed();
    frames(20);
    EXPECT_FALSE(panel().activateTimer);
    EXPECT_TRUE(closingUp());
    EXPECT_FALSE(offerOpen());
}

// "No thanks" fades for 0.25 s and can be pressed again meanwhile, and the ring may run out
// just after it: the offer closes, and the closing button comes, once.
TEST_F(GameOverPanelTest, TheOfferClosesAndTheClosingButtonComesOnceHoweverOftenPressed) {
    struct Case {
        const char* what;
        int presses;
        int framesApart;
    };
    // With 0 frames apart, both presses land before the engine ticks again. With 6 or 4 frames
    // apart, the later ones fall into the fade that the first press started.
    for (const Case c : {Case{"once", 1, 0}, Case{"twice in one frame", 2, 0},
                         Case{"twice during the fade", 2, 6}, Case{"three times", 3, 4}}) {
        SCOPED_TRACE(c.what);
        if (ads) {
            engine.removeSystem(ads.get());
        }
        int closings = 0;
        // Counts how often the panel reports the closing state. Looking at the button alone could
        // not tell one showing from two.
        engine.trace().capture([&](const std::string& l) {
            closings += l.find("\"state\":\"closing\"") != std::string::npos ? 1 : 0;
        });
        startWithAds(AdMode::Always);
        // The count of games is kept twice, in the store and in DeviceSupport. Both are noted
        // before the run ends, so that a run counted twice shows up in either.
        const int stored = store.getInt(ProgressKeys::GamesPlayed);
        const int counted = DeviceSupport::Instance->GamesPlayed;
        endRun(false, 1);
        runUntil(engine.time().time() + 4.5); // the ring nearly out
        for (int i = 0; i < c.presses; ++i) {
            panel().OnNoThanksButtonPressed();
            frames(c.framesApart);
        }
        // Two seconds outlast both the fade and what was left of the ring, so a second closing set
        // off by the ring's end would have been counted by now.
        runUntil(engine.time().time() + 2.0);
        EXPECT_TRUE(closingUp());
        EXPECT_EQ(closings, 1);
        EXPECT_EQ(store.getInt(ProgressKeys::GamesPlayed), stored + 1);
        EXPECT_EQ(DeviceSupport::Instance->GamesPlayed, counted + 1);
        // The capture refers to the local counter, so it is taken off before that counter goes out
        // of scope and before the engine shuts down.
        engine.trace().capture(nullptr);
        engine.shutdown();
    }
}

// With the ads switch off the standing consent alert comes back with the closing button,
// not before; with both switches on it never shows.
TEST_F(GameOverPanelTest, TheLevelEndBringsBackTheConsentAlertAfterItsWait) {
    for (const int adsOff : {0, 1}) {
        SCOPED_TRACE(adsOff);
        if (ads) {
            engine.removeSystem(ads.get());
        }
        // Written before the scene starts, so that the start already sees the switch. 1 means ads
        // are off, the case in which the alert returns.
        store.setInt("toggleads", adsOff);
        startWithAds(AdMode::Never);
        GDPRConsentManager& consent = *GDPRConsentManager::instance;
        consent.DisablefixConsentAlertWindow(); // gone with the first touch of the drive
        GameObject& alert = *consent.fixConsentAlertWindow.get();
        // The run is ended by hand because the test has to look during the wait, and endRun comes
        // back with the panel already past it.
        car().MenDropped = 1;
        car().GameOver = true;
        hud().CarDieOrFinishActivity();
        // The wait after a crash is 1.25 s: at 1.0 s nothing may show yet, and the further 0.3 s
        // brings the time to 1.3 s, just past it.
        runUntil(engine.time().time() + 1.0);
        EXPECT_FALSE(alert.activeSelf()) << "still waiting";
        EXPECT_FALSE(closingUp());
        runUntil(engine.time().time() + 0.3);
        EXPECT_TRUE(closingUp());
        EXPECT_EQ(alert.activeSelf(), adsOff == 1);
        engine.shutdown();
    }
}

// The play screen's pause button goes when the run ends, either way, and comes back with
// the second chance.
TEST_F(GameOverPanelTest, ThePauseButtonGoesAtTheEndOfARunAndComesBackWithTheSecondChance) {
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finish" : "crash");
        if (ads) {
            engine.removeSystem(ads.get());
        }
        startWithAds(AdMode::Always);
        HomePanelControl::Instance->DiableHomePanel(); // the drive has begun
        GameObject& pause = *HomePanelControl::Instance->PauseButton.get();
        EXPECT_EQ(MyGameManager::Inst->pController.get(), &pause) << "the play-screen control";
        ASSERT_TRUE(pause.activeSelf());
        endRun(finished, 1);
        frames(20);
        EXPECT_FALSE(pause.activeSelf());
        if (!finished) {
            // A second chance needs the crossing where the car died; without one GiveSecondChance
            // changes nothing, as SecondChanceWithoutACrossingChangesNothing shows.
            auto* crossing = world().createObject("Crossing")->addComponent<CrossingControl>();
            GameManager::Instance->DeadCrossing = crossing;
            panel().OnSecondChanceButtonPressed();
            // Measured in unscaled time because the video holds game time. A limit in game time
            // might never be reached if the reward failed to come.
            const double giveUp = engine.time().unscaledTime() + 10.0;
            while (car().GameOver && engine.time().unscaledTime() < giveUp) {
                frames(1);
            }
            ASSERT_FALSE(car().GameOver);
            EXPECT_TRUE(pause.activeSelf());
            ads->closePressed(); // the video gives game time back
            frames(2);
        }
        engine.shutdown();
    }
}

// Each button of the rating prompt and the closing button under it takes a press at its
// own centre.
TEST_F(GameOverPanelTest, TheRatingPromptsButtonsAndTheClosingButtonEachTakeAPressAtTheirCentre) {
    // The stored level is the one after the level just finished, so 11 means level 10 was
    // completed, a multiple of five that brings up the rating prompt.
    store.setInt(ProgressKeys::CurrentLevel, 11);
    startWithAds(AdMode::Always);
    HomePanelControl::Instance->DisableHomeScreen();
    endRun(true, 1);
    runUntil(engine.time().time() + 1.0 + 0.5 + 0.2); // the prompt has popped in
    ASSERT_TRUE(panel().RateUSPanel->activeSelf());
    // Used here for its raycast alone; no input is connected to it, so nothing is actually
    // pressed.
    EventSystem events(world());
    for (const char* name : {"Later", "Rate", "LevelCompleteButton", "DoubleEarningButton"}) {
        SCOPED_TRACE(name);
        Vec2 centre;
        ASSERT_TRUE(ButtonLocator::centre(world(), name, centre));
        Graphic* hit = events.raycast(centre);
        ASSERT_NE(hit, nullptr);
        GameObject* pressed = &hit->gameObject();
        // The ray may hit a label or icon drawn on top of the button, so the search climbs to the
        // nearest ancestor with a Button. Something else covering the centre would end at another
        // name or at null.
        while (pressed != nullptr && pressed->getComponent<Button>() == nullptr) {
            pressed = pressed->parent();
        }
        ASSERT_NE(pressed, nullptr);
        EXPECT_EQ(pressed->name(), name);
    }
}

TEST_F(GameOverPanelTest, ClosedContinueVideoGrantsNothingAndStopsTheRing) {
    startWithAds(AdMode::Always);
    endRun(false, 1);
    frames(30);
    panel().OnSecondChanceButtonPressed();
    // The kind of reward is set at the press, before the video has played, so it says nothing yet
    // about whether the reward is given.
    EXPECT_EQ(AdsController::instance->rewardtype, RewardType::SecondChance);
    frames(2);
    ASSERT_TRUE(ads->overlay().fullScreen);
    const float ring = panel().FillCircle->fillAmount;
    ads->closePressed();
    // Six seconds are longer than the whole ring, so a countdown still running would have emptied
    // it and closed the offer.
    runUntil(engine.time().time() + 6.0);
    EXPECT_TRUE(car().GameOver) << "no reward";
    EXPECT_TRUE(offerOpen()) << "the offer stays";
    EXPECT_FLOAT_EQ(panel().FillCircle->fillAmount, ring) << "its countdown stopped";
    // With the countdown stopped, the offer no longer closes by itself; this press is what leads
    // on to the closing button.
    panel().OnNoThanksButtonPressed();
    frames(20);
    EXPECT_TRUE(closingUp());
}

TEST_F(GameOverPanelTest, SecondChanceClearsTheCrossingAndFadesBackIn) {
    startWithAds(AdMode::Always);
    GameManager& manager = *GameManager::Instance;
    auto* crossing = world().createObject("Crossing")->addComponent<CrossingControl>();
    auto* spawner = world().createObject("Spawner")->addComponent<CarSpawner>();
    crossing->CarSpawners = {spawner};
    // Spawning is switched on first, so that the later check that it is off shows a change and not
    // merely the starting state.
    crossing->StartSpawningCar();
    // The car that hit is one of the crossing's own, and another one still drives.
    const ObjectRef hitter(world().createObject("Traffic Car"));
    const ObjectRef other(world().createObject("Traffic Car"));
    // The hitter stands both in the spawner's list and in the manager's list of cars that hit,
    // while the other car is in the spawner's alone. Clearing the crossing must remove both
    // objects.
    spawner->CarsSpawned = {hitter, other};
    manager.DeadCrossing = crossing;
    manager.HitByCarEnemy.push_back(hitter);
    endRun(false, 1);
    frames(30);
    panel().OnSecondChanceButtonPressed();
    // The video plays to its end; the reward comes on the frame it finishes.
    const double giveUp = engine.time().unscaledTime() + 10.0;
    // Steps frame by frame and stops on the frame in which the reward arrives, because the checks
    // below, such as the fully opaque overlay, hold at the start of the fade and not later.
    while (car().GameOver && engine.time().unscaledTime() < giveUp) {
        frames(1);
    }
    ASSERT_FALSE(car().GameOver);
    GameCanvasControl& h = hud();
    EXPECT_FLOAT_EQ(h.OverlayImage->alpha(), 1.0f) << "opaque in the first frame";
    EXPECT_FALSE(h.permitTouching);
    EXPECT_TRUE(car().ContinueState);
    EXPECT_FALSE(crossing->isSpawning());
    crossing->StartSpawningCar();
    EXPECT_FALSE(crossing->isSpawning()) << "not started again this run";
    EXPECT_TRUE(manager.HitByCarEnemy.empty());
    // The references read null once their objects are destroyed, so the cars are really gone and
    // not just dropped from the lists.
    EXPECT_EQ(hitter.get(), nullptr);
    EXPECT_EQ(other.get(), nullptr);
    EXPECT_FALSE(panel().gameObject().activeSelf());
    EXPECT_FLOAT_EQ(audio.musicVolume(), AudioManager::kMusicVolume);

    // Any touch during the fade is ignored.
    ads->closePressed();
    input.setDown(true);
    frames(1);
    EXPECT_FALSE(car().TouchDetected);
    input.nextFrame();
    runUntil(engine.time().time() + 0.25);
    EXPECT_FALSE(h.OverlayImage->gameObject().activeSelf());
    EXPECT_TRUE(h.permitTouching);
    EXPECT_FALSE(car().ContinueState);
    // The finger lifts for a frame and comes down again, so the touch that counts is a new one
    // made after the fade.
    input.setDown(false);
    frames(1);
    input.setDown(true);
    frames(1);
    EXPECT_TRUE(car().TouchDetected);

    // A second crash in the same scene gets no offer.
    endRun(false, 2);
    frames(20);
    // Two drops and available videos would otherwise bring the offer, so it is the second chance
    // already used that holds it back.
    EXPECT_FALSE(offerOpen());
    EXPECT_TRUE(closingUp());
}

TEST_F(GameOverPanelTest, SecondChanceWithoutACrossingChangesNothing) {
    startWithAds(AdMode::Always);
    endRun(false, 1);
    // Called directly, with no DeadCrossing set. The run stays over, the panel stays up and
    // touches stay permitted, so no part of the revival has begun.
    GameManager::Instance->GiveSecondChance();
    EXPECT_TRUE(car().GameOver);
    EXPECT_TRUE(panel().gameObject().activeSelf());
    EXPECT_TRUE(hud().permitTouching);
}

TEST_F(GameOverPanelTest, FinishShowsTheCashEarnedAndDoublesItOnce) {
    store.setInt(ProgressKeys::Cash, 100);
    startWithAds(AdMode::Always);
    hud().updateCashAmount(40);
    store.setInt(ProgressKeys::CurrentLevel, 8); // the car has moved it on at the finish
    endRun(true, 3);
    frames(20);
    EXPECT_EQ(closingLabel(), "TAP TO CONTINUE");
    // The label names the level just finished, one below the stored one: 8 in the store gives
    // LEVEL 7.
    EXPECT_EQ(panel().CompleteLevelText->text, "LEVEL 7 COMPLETE");
    EXPECT_FALSE(panel().Dpanel->activeSelf());
    auto* count = panel().CashEarnedText->gameObject().getComponent<CashAnimation>();
    // Checks the value the count-up is heading for, since the text on screen may still be on its
    // way there.
    EXPECT_EQ(count->endValue, 40);
    EXPECT_TRUE(doubler().interactable);

    panel().OnCollect2XbuttonPressed();
    EXPECT_EQ(AdsController::instance->rewardtype, RewardType::DoubleScore);
    // Real seconds, as game time is held during the video. The close comes after the video has
    // played through; closing early would grant nothing.
    runReal(5.5);
    ads->closePressed();
    EXPECT_TRUE(panel().Money2XCollected);
    EXPECT_EQ(hud().CashCollectedInThisRun, 80);
    // 100 from before, 40 earned in the run and 40 added by the doubling make 180, while the run's
    // own total goes from 40 to 80.
    EXPECT_EQ(store.getInt(ProgressKeys::Cash), 180);
    EXPECT_EQ(count->endValue, 80);
    EXPECT_EQ(played("RewardedButton"), 1);

    // Another video loads, but the button stays off.
    runReal(2.0);
    // Makes sure a video is ready again. Otherwise the button could be off merely for want of one,
    // and the check below would prove nothing about doubling once.
    ASSERT_TRUE(AdsController::instance->IsRewardAwailable());
    EXPECT_FALSE(doubler().interactable);
    EXPECT_EQ(store.getInt(ProgressKeys::Cash), 180);
}

TEST_F(GameOverPanelTest, DoubleMoneyWaitsForAVideo) {
    startWithAds(AdMode::Never);
    endRun(true, 1);
    frames(20);
    EXPECT_FALSE(doubler().interactable);
    // The button's second child is its icon, found by position, so changing the order of the
    // children breaks this lookup. Half opacity marks the button as not ready.
    Image& icon = *panel().DoubleEarningButton->gameObject().child(1)->getComponent<Image>();
    EXPECT_FLOAT_EQ(icon.alpha(), 0.5f);
}

TEST_F(GameOverPanelTest, RatingPromptEveryFifthLevelUpTo495) {
    struct Case {
        int completed;
        bool prompt;
    };
    for (const Case c :
         {Case{4, false}, Case{5, true}, Case{10, true}, Case{495, true}, Case{500, false}}) {
        // The rule can be asked without a scene. Multiples of five qualify up to and including
        // 495, so 500 is refused although it divides evenly.
        EXPECT_EQ(GameOverPanelControl::ratingLevel(c.completed), c.prompt) << c.completed;
    }
    // Both passes finish level 10, which qualifies for the prompt, so the stored review flag alone
    // decides whether it appears.
    for (int given : {0, 1}) {
        SCOPED_TRACE(given);
        store.setInt(ProgressKeys::ReviewGiven, given);
        store.setInt(ProgressKeys::CurrentLevel, 11);
        startWithAds(AdMode::Always);
        endRun(true, 1);
        runUntil(engine.time().time() + 1.6);
        EXPECT_EQ(panel().RateUSPanel->activeSelf(), given == 0);
        EXPECT_NEAR(panel().RateUSPanel->transform().localScale().x, given == 0 ? 1.0f : 0.0f,
                    1e-3f);
        engine.shutdown();
        // This loop tidies up at the end of a pass instead of at the start of the next: the system
        // leaves the engine first, and then the object is destroyed.
        engine.removeSystem(ads.get());
        ads.reset();
    }
}

TEST_F(GameOverPanelTest, ReviewCountStopsAtThree) {
    startWithAds(AdMode::Always);
    endRun(true, 1);
    for (int press = 1; press <= 5; ++press) {
        // The count of games goes 10, 20, 30, 40, 50 while the expected appearances go 1, 2, 3, 3,
        // 3.
        store.setInt(ProgressKeys::GamesPlayed, 10 * press);
        panel().OnLevelCOmpleteButtonPressed();
        EXPECT_EQ(store.getInt(ProgressKeys::ReviewAppearNum), std::min(press, 3)) << press;
    }
    network.state = Reachability::NotReachable;
    // Put back to 0 so that the cap of three cannot be what stops the count; being offline has to
    // be the reason.
    store.setInt(ProgressKeys::ReviewAppearNum, 0);
    panel().OnLevelCOmpleteButtonPressed();
    EXPECT_EQ(store.getInt(ProgressKeys::ReviewAppearNum), 0) << "offline";
}

TEST_F(GameOverPanelTest, NoInterstitialAtTheFirstLevelEndOfALaunch) {
    startWithAds(AdMode::Always);
    for (int levelEnd = 1; levelEnd <= 2; ++levelEnd) {
        SCOPED_TRACE(levelEnd);
        endRun(true, 1);
        frames(5);
        // DeviceSupport's count goes on across the scene reload, and that is how the second level
        // end can be told from the first.
        EXPECT_EQ(DeviceSupport::Instance->GamesPlayed, levelEnd);
        panel().OnLevelCOmpleteButtonPressed();
        frames(3); // the scene reloads
        const bool interstitial =
            ads->overlay().fullScreen && ads->overlay().showing == AdKind::Interstitial;
        EXPECT_EQ(interstitial, levelEnd == 2);
        runReal(1.5); // a new scene; the ad may be closed
        // Called on both passes, although on the first no interstitial is up.
        ads->closePressed();
        frames(2);
    }
}

// The closing button and the ad card's close both click like every other button; the
// ad's close is pressed on the interstitial of the second level end.
TEST_F(GameOverPanelTest, ClosingButtonAndTheAdsCloseClick) {
    startWithAds(AdMode::Always);
    for (int levelEnd = 1; levelEnd <= 2; ++levelEnd) {
        SCOPED_TRACE(levelEnd);
        endRun(true, 1);
        frames(5);
        // Emptied right before the press, so that sounds from the start or the run's end do not
        // count towards the single click expected.
        audio.played.clear();
        panel().OnLevelCOmpleteButtonPressed();
        EXPECT_EQ(played("Button"), 1) << "closing button";
        frames(3);
        runReal(1.5);
        if (levelEnd == 2) {
            ASSERT_TRUE(ads->overlay().fullScreen);
            GameObject* close = world().find("AdCloseButton");
            ASSERT_NE(close, nullptr);
            audio.played.clear();
            // Clicks the Button itself rather than calling closePressed, because the sound belongs
            // to the button's click.
            close->getComponent<Button>()->click();
            EXPECT_EQ(played("Button"), 1) << "the ad's close";
        }
        ads->closePressed();
        frames(2);
    }
}

TEST_F(GameOverPanelTest, TraceFollowsTheOfferToTheClosingButton) {
    std::vector<std::string> lines;
    engine.trace().capture([&](const std::string& l) {
        if (l.find("\"ev\":\"panel\"") != std::string::npos ||
            l.find("\"ev\":\"ui\"") != std::string::npos) {
            // Keeps the line from its event name on and drops whatever comes before it, so the
            // comparison does not depend on those leading fields.
            lines.push_back(l.substr(l.find("\"ev\"")));
        }
    });
    startWithAds(AdMode::Always);
    // Discards the events of the scene's start; the expected list begins with the wait at the end
    // of the run.
    lines.clear();
    endRun(false, 1);
    waitOutTheOffer();
    // Order matters as well as content: at each step the panel reports its new state before the
    // controls it shows or hides.
    const std::vector<std::string> expected = {
        R"("ev":"panel","state":"waiting"})",
        R"("ev":"panel","state":"offer","fill":1})",
        R"("ev":"ui","name":"SecondChancePanel","state":"shown"})",
        R"("ev":"ui","name":"NoThanksButton","state":"shown"})",
        R"("ev":"panel","state":"offer-closed"})",
        R"("ev":"ui","name":"SecondChancePanel","state":"hidden"})",
        R"("ev":"ui","name":"NoThanksButton","state":"hidden"})",
        R"("ev":"panel","state":"closing","label":"TAP TO RESTART"})",
        R"("ev":"ui","name":"LevelCompleteButton","state":"shown"})",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(GameOverPanelTest, ScriptedPressOnTheClosingButtonGoesOnToTheNextLevel) {
    InputSystem finger(engine);
    // Scripts name buttons, not positions. The finder looks up the centre at the time of the
    // press, so it is the button's current place that is touched.
    finger.setButtonFinder([&](std::string_view name, Vec2& centre) {
        return ButtonLocator::centre(world(), name, centre);
    });
    engine.addSystem(&finger);
    // The engine's input service is pointed at the scripted finger before the scene starts, and
    // the event system listens to the same one, so both see the same press.
    engine.services().input = &finger;
    EventSystem events(world());
    events.listenTo(finger);
    store.setInt(ProgressKeys::CurrentLevel, 4);
    startWithAds(AdMode::Always);
    store.setInt(ProgressKeys::CurrentLevel, 5);     // the finish moved it on
    HomePanelControl::Instance->DisableHomeScreen(); // gone with the first touch of the drive
    endRun(true, 2);
    frames(20);
    const int loads = engine.scenes().loadCount();
    ScriptedInput script;
    std::string error;
    // A script line is a time followed by an action. The press is set 0.1 s ahead, so it is still
    // to come when the script is installed.
    const std::string at = std::to_string(engine.time().time() + 0.1);
    ASSERT_TRUE(script.parse(at + " press LevelCompleteButton\n", "s", error)) << error;
    finger.setScript(&script);
    frames(15);
    // Exactly one more load: the press must reach the button and must not set off a second reload.
    EXPECT_EQ(engine.scenes().loadCount(), loads + 1);
    EXPECT_EQ(hud().CurrentLevelText->text, "LEVEL 5");
    EXPECT_FALSE(panel().gameObject().activeSelf());
    engine.shutdown();
    // The finger is a local object, so the engine has to let go of it before the test returns.
    engine.removeSystem(&finger);
}

// Whatever the player opens over the level-end panel and leaves again (the garage, the exit
// confirmation, the pause panel), its closing button still takes the next press where it is
// drawn. The detours go through the handlers their buttons and keys call.
TEST_F(GameOverPanelTest, ClosingButtonWorksAfterEveryDetour) {
    // One way to leave the panel and come back: there opens the other screen, back leaves it, and
    // screenThere is the name the manager must report in between.
    struct Case {
        const char* detour;
        std::function<void(MyGameManager&)> there, back;
        const char* screenThere;
    };
    const Case detours[] = {
        {"none", [](MyGameManager&) {}, [](MyGameManager&) {}, ""},
        {"garage and back", [this](MyGameManager&) { hud().OnGarageButtonpressed(); },
         [](MyGameManager& m) { m.OnBackKey(); }, "CarPurchasePanelOpen"},
        {"exit confirmation and stay", [](MyGameManager& m) { m.OnBackKey(); },
         [](MyGameManager& m) { m.ExitNoButtonClick(); }, "ExitPanelOpen"},
        {"pause and resume", [](MyGameManager& m) { m.PlayScreenPauseButtonClick(); },
         [](MyGameManager& m) { m.PlayScreenResumeButtonClick(); }, "pausePanelOpen"}};
    for (const bool finished : {true, false}) {
        for (const Case& c : detours) {
            SCOPED_TRACE(testing::Message() << (finished ? "finish, " : "crash, ") << c.detour);
            InputSystem finger(engine);
            finger.setButtonFinder([&](std::string_view name, Vec2& centre) {
                return ButtonLocator::centre(world(), name, centre);
            });
            engine.addSystem(&finger);
            engine.services().input = &finger;
            EventSystem events(world());
            events.listenTo(finger);
            if (ads) {
                engine.removeSystem(ads.get());
            }
            startWithAds(AdMode::Never);
            HomePanelControl::Instance->DisableHomeScreen(); // gone with the first touch
            // No drops and no videos mean no offer after a crash either, so both endings lead to
            // the closing button that the press is aimed at.
            endRun(finished, 0);
            frames(20);
            const int loads = engine.scenes().loadCount();
            c.there(*MyGameManager::Inst);
            runReal(1.0); // the pause has taken effect by now
            EXPECT_EQ(MyGameManager::Inst->Currentscreen, c.screenThere);
            c.back(*MyGameManager::Inst);
            runReal(1.0);
            ScriptedInput script;
            std::string error;
            // Timed in unscaled time, which runs on through a pause while game time falls behind.
            // The 0.1 s lead lies well within the 0.5 s run below.
            const std::string at = std::to_string(engine.time().unscaledTime() + 0.1);
            ASSERT_TRUE(script.parse(at + " press LevelCompleteButton\n", "s", error)) << error;
            finger.setScript(&script);
            runReal(0.5);
            EXPECT_EQ(engine.scenes().loadCount(), loads + 1);
            engine.shutdown();
            engine.removeSystem(&finger);
            // Gives the engine the fixture's own input back before finger is destroyed at the end
            // of this pass; otherwise the service would point to a dead object.
            engine.services().input = &input;
        }
    }
}

} // namespace
} // namespace cs::test
