/*
 * Drives the car garage inside the running game scene: paging, the random unlock, cars earned by
 * videos, choosing a car, and opening and closing. Most tests write progress to the store, start
 * or reload the scene so that the garage is built from it, open the garage, press a control and
 * run time on. Results are then read from the store, from the widgets, from the sprite on the
 * player's car and from the garage's trace lines. Two tests also make the database refuse a chosen
 * commit, to show that a purchase and a last video are each saved as a whole. Writes meant to
 * shape the garage must come before the scene is loaded.
 */
#include "../hud/PlayScreenFixture.h"

#include "../support/FakeApplication.h"

#include "content/CarLooks.h"
#include "content/GarageContent.h"
#include "game/ProgressKeys.h"
#include "menus/ButtonControl.h"
#include "menus/DragControl.h"
#include "menus/GarageControl.h"
#include "menus/MyGameManager.h"
#include "menus/RandomUnlockButtonControl.h"
#include "menus/SelectedCarPanelControl.h"
#include "menus/SubGarageControl.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "rewards/RewardedVideoButtonControl.h"

#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

namespace cs::test {
namespace {

// Collects the garage's trace lines for the tests to read back. Tests that loop over cases clear
// the list at the end of each round, since a leftover winner would be counted again.
class GarageTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        engine.services().application = &app;
        engine.trace().capture([this](const std::string& line) {
            if (line.find("\"ev\":\"garage\"") != std::string::npos) {
                garageLines.push_back(line);
            }
        });
    }
    GarageControl& garage() { return *GarageControl::Instance; }
    // The same garage reached through the game manager, for use before it has been opened; the
    // tests turn to the garage's own instance only after that.
    GarageControl& hiddenGarage() { return *GameManager::Instance->GaC.get(); }
    void openGarage() {
        hiddenGarage().open();
        // Half a second of frames, enough for the opening change of scale to end.
        frames(30);
    }
    SubGarageControl& page(int i) { return *garage().page(i); }
    // The second number is the place on the page, not the car's id: place 1 on page 1 is normal
    // car 4.
    ButtonControl& button(int pageIndex, int j) {
        return *page(pageIndex).CarButtons[static_cast<size_t>(j)].get();
    }
    RandomUnlockButtonControl& randomUnlock() { return *garage().RandomUnLockButton.get(); }
    RewardedVideoButtonControl& videoForCash() { return *garage().CashRewardedButton.get(); }
    void goToPage(int p) {
        garage().GotoDirectCurrentSeletedPanel(p);
        frames(30);
    }
    void setCash(int cash) { store.setInt(ProgressKeys::Cash, cash); }
    int cash() { return store.getInt(ProgressKeys::Cash); }
    // Returns the ids in the order they were traced, so neighbours in the result are neighbours in
    // the draw.
    std::vector<int> tracedIds(const std::string& what) {
        std::vector<int> ids;
        const std::string tag = "\"what\":\"" + what + "\"";
        for (const std::string& line : garageLines) {
            if (line.find(tag) == std::string::npos) {
                continue;
            }
            const size_t at = line.find("\"id\":");
            // The tag is five characters long, so the number starts at + 5; stoi stops at the
            // first character that is not a digit.
            ids.push_back(std::stoi(line.substr(at + 5)));
        }
        return ids;
    }
    /// A locked video car's press, with a video to show or none; the count it leaves.
    int pressLockedVideoCar(AdMode mode) {
        startWithAds(mode);
        openGarage();
        goToPage(3);
        button(3, 0).OnButtonPressed();
        // Counted in real time, because a full-screen ad holds game time and a wait on the game
        // clock would not end.
        runReal(5.5);
        // With no video to show nothing covers the screen, and there is nothing to close.
        if (ads->overlay().fullScreen) {
            ads->closePressed();
        }
        frames(2);
        EXPECT_EQ(cash(), 0) << "a car's video pays no cash";
        return store.getInt(ProgressKeys::indexed(ProgressKeys::VideoRemained, 0));
    }
    std::vector<std::string> garageLines;
    FakeApplication app;
};

TEST_F(GarageTest, SlowDragSnapsToTheNearestOfFivePagesAndFlicksStopAtTheEnds) {
    startGame();
    openGarage();
    ASSERT_EQ(garage().pageCount(), 5);
    ScrollRect& strip = *garage().SR.get();
    struct Snap {
        float position;
        int page;
    };
    for (const Snap c :
         {Snap{0.0f, 0}, Snap{0.12f, 0}, Snap{0.13f, 1}, Snap{0.37f, 1}, Snap{0.38f, 2},
          Snap{0.62f, 2}, Snap{0.63f, 3}, Snap{0.87f, 3}, Snap{0.88f, 4}, Snap{1.0f, 4}}) {
        strip.setHorizontalNormalizedPosition(c.position);
        EXPECT_EQ(garage().GetCurrentSubPanelNumber(false, 0), c.page) << c.position;
    }
    struct Flick {
        int from, direction, page;
    };
    for (const Flick c : {Flick{4, 1, 4}, Flick{0, -1, 0}, Flick{2, 1, 3}, Flick{2, -1, 1}}) {
        garage().SelectedSubPanelNumber = c.from;
        EXPECT_EQ(garage().GetCurrentSubPanelNumber(true, c.direction), c.page)
            << c.from << " " << c.direction;
    }
}

TEST_F(GarageTest, ADragOfAtMostPointThreeSecondsIsAFlick) {
    startGame();
    openGarage();
    DragControl& drag = *garage().SR->gameObject().getComponent<DragControl>();
    // The strip rests on page 0; the finger moves to the left.
    PointerEvent end;
    // The finger travels 200 to the left, which as a flick asks for the next page, 1. A slower
    // drag goes by the strip's position, still at page 0.
    end.pressPosition = {800, 900};
    end.position = {600, 900};
    struct Case {
        float held;
        bool scrollingOff;
        int page;
    };
    for (const Case c : {Case{0.1f, false, 1}, Case{0.3f, false, 1}, Case{0.31f, false, 0},
                         Case{2.0f, false, 0}, Case{0.1f, true, 0}}) {
        // The flick before may have left the strip on page 1, so each case starts again from page
        // 0.
        garage().GotoDirectCurrentSeletedPanel(0);
        garage().disableScrolling = c.scrollingOff;
        garage().dragging = true;
        drag.dragTimer = c.held;
        drag.onEndDrag(end);
        EXPECT_EQ(garage().SelectedSubPanelNumber, c.page) << c.held << " " << c.scrollingOff;
        // The timer is cleared even when scrolling is off; otherwise the next drag would start
        // with the old time and could miss being a flick.
        EXPECT_EQ(drag.dragTimer, 0.0f);
        garage().disableScrolling = false;
        garage().dragging = false;
    }
}

// Each case has exactly one thing wrong: 999 is one short of the price, and the others have 5000
// in cash. A refusal must leave the cash, the cars and the trace untouched.
TEST_F(GarageTest, RandomUnlockIsRefusedWithoutCashWhilePressesAreStoppedAndOffNormalPages) {
    struct Case {
        const char* why;
        int cash;
        bool stopped;
        int page;
    };
    for (const Case c : {Case{"999 cash", 999, false, 0}, Case{"presses stopped", 5000, true, 0},
                         Case{"video page", 5000, false, 3}, Case{"elite page", 5000, false, 4}}) {
        setCash(c.cash);
        reloadGame();
        openGarage();
        goToPage(c.page);
        // The garage hides this button on the video page, so it is switched on by hand to make the
        // press reach its own checks.
        randomUnlock().gameObject().setActive(true);
        randomUnlock().stopClickActivity = c.stopped;
        frames(2);
        randomUnlock().OnButtonPressed();
        // Longer than the longest draw, 2.55 s, so a draw started by mistake would have finished
        // and shown a winner.
        runUntil(engine.time().time() + 4.0);
        EXPECT_EQ(cash(), c.cash) << c.why;
        // Starts at 1 because normal car 0 can be chosen without being unlocked first.
        for (int id = 1; id < 9; ++id) {
            EXPECT_EQ(store.getInt(ProgressKeys::indexed(ProgressKeys::NormalCar, id)), 0) << c.why;
        }
        EXPECT_TRUE(tracedIds("winner").empty()) << c.why;
        if (c.cash < 1000) {
            Image& overlay = *randomUnlock().OverlayImage.get();
            EXPECT_FLOAT_EQ(overlay.alpha(), 0.5f) << "dimmed";
            EXPECT_FALSE(randomUnlock().animationSet) << "no pulse";
        }
        garageLines.clear();
    }
}

// Page 1 has three locked cars and draws for 15 ticks, page 0 has two and draws for 10, and with
// cars 3 and 4 owned only car 5 is left, which is won with no ticks at all.
TEST_F(GarageTest, RouletteRunsItsTicksAndUnlocksAndChoosesALockedCarForExactly1000) {
    struct Case {
        int page;
        std::vector<int> owned; // normal cars unlocked beforehand
        int ticks;
        double draw; // seconds of waits before the winner
    };
    for (const Case& c : {Case{1, {}, 15, 2.55}, Case{0, {}, 10, 1.45}, Case{1, {3, 4}, 0, 0.0}}) {
        // The round before spent 1000 and unlocked a car, so cash and ownership are written afresh
        // before the scene reloads.
        setCash(1500);
        for (int id = 1; id < 9; ++id) {
            store.setInt(ProgressKeys::indexed(ProgressKeys::NormalCar, id), 0);
        }
        for (int id : c.owned) {
            store.setInt(ProgressKeys::indexed(ProgressKeys::NormalCar, id), 1);
        }
        reloadGame();
        openGarage();
        goToPage(c.page);
        // Taken before the press, since winning removes a car from the list. The list holds places
        // on the page; adding the page's first id turns place 2 on page 1 into car 5.
        std::set<int> locked;
        for (int j : page(c.page).LockedCar) {
            locked.insert(page(c.page).IndexMin + j);
        }
        const int ticksBefore = played("CarSelection");
        randomUnlock().OnButtonPressed();
        // While it draws, the strip and the back button wait (one car is won at once).
        EXPECT_EQ(garage().disableScrolling, c.ticks > 0);
        // The single-car case has already finished within the press, so its back button is usable
        // straight away.
        EXPECT_EQ(garage().BackButton->interactable, c.ticks == 0);
        ASSERT_NE(MyGameManager::Inst, nullptr);
        // The back key waits while the draw runs; the garage is open again after it.
        EXPECT_EQ(MyGameManager::Inst->Currentscreen,
                  c.ticks > 0 ? "CarPurchasePanelPending" : "CarPurchasePanelOpen");
        if (c.draw > 0.0) {
            // Stops 0.05 s before the winner is due; the half second that follows passes that
            // moment by 0.45 s. Together they pin the draw's length from both sides.
            runUntil(engine.time().time() + c.draw - 0.05);
            EXPECT_TRUE(tracedIds("winner").empty()) << "still drawing on page " << c.page;
        }
        runUntil(engine.time().time() + 0.5);
        const std::vector<int> passed = tracedIds("roulette");
        EXPECT_EQ(static_cast<int>(passed.size()), c.ticks);
        EXPECT_EQ(played("CarSelection") - ticksBefore, c.ticks);
        // Starts at the second tick, so an empty list, as in the single-car case, is simply
        // skipped.
        for (size_t i = 1; i < passed.size(); ++i) {
            EXPECT_NE(passed[i], passed[i - 1]) << "two ticks in a row on one car";
        }
        EXPECT_EQ(MyGameManager::Inst->Currentscreen, "CarPurchasePanelOpen");
        const std::vector<int> winner = tracedIds("winner");
        ASSERT_EQ(winner.size(), 1u);
        const int id = winner[0];
        EXPECT_TRUE(locked.count(id) == 1) << id << " was not locked";
        if (!passed.empty()) {
            // The last flashed car is left out of the final pick, so the winner is always a
            // visible change.
            EXPECT_NE(id, passed.back()) << "the winner is drawn after the last flash";
        }
        EXPECT_EQ(store.getInt(ProgressKeys::indexed(ProgressKeys::NormalCar, id)), 1);
        EXPECT_EQ(store.getString(ProgressKeys::CarType), "NormalCar");
        EXPECT_EQ(store.getInt(ProgressKeys::CarId), id);
        // 1500 less the price of 1000.
        EXPECT_EQ(cash(), 500);
        EXPECT_FALSE(garage().disableScrolling);
        EXPECT_TRUE(garage().BackButton->interactable);
        EXPECT_EQ(garage().SelectedSubPanelNumber, c.page);
        const CarLooks::Look& look = CarLooks::normalCars()[static_cast<size_t>(id)];
        EXPECT_EQ(car().LightOffSprite.name(), look.body);
        garageLines.clear();
    }
}

// The disk refuses the k-th save from the moment it is set on.
struct Veto {
    // Saves left until the refusal. With 2, the first commit brings it to 1 and passes, the second
    // brings it to 0 and is refused, and later ones go below zero and pass. A value still above
    // zero means the refusal was never reached.
    int left;
    // SQLite calls this before each commit, and a result other than zero turns the commit into a
    // rollback. It is static because the hook is a plain C function pointer, with the object
    // handed over as the argument.
    static int commit(void* self) { return --static_cast<Veto*>(self)->left == 0 ? 1 : 0; }
};

TEST_F(GarageTest, APurchaseIsOneSaveSoTheCarIsOwnedOnlyIfItWasPaidFor) {
    // The car may be lost, but never got for nothing, nor paid for and not owned.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("save " + std::to_string(k) + " refused");
        setCash(1500);
        for (int id = 1; id < 9; ++id) {
            store.setInt(ProgressKeys::indexed(ProgressKeys::NormalCar, id), 0);
        }
        // Car 0 stands for no purchase: the cars on page 1 have ids 3 to 5, so any other value
        // shows that a winner was chosen.
        store.setInt(ProgressKeys::CarId, 0);
        reloadGame();
        openGarage();
        goToPage(1);
        Veto veto{k};
        // Set after the set-up writes and the page change, so the countdown starts with the
        // purchase and not with those saves.
        sqlite3_commit_hook(store.connection(), &Veto::commit, &veto);
        randomUnlock().OnButtonPressed();
        runUntil(engine.time().time() + 3.5);
        // Taken off before the next round writes to the store, and before the counter it points to
        // goes out of scope.
        sqlite3_commit_hook(store.connection(), nullptr, nullptr);
        int owned = 0;
        for (int id = 1; id < 9; ++id) {
            owned += store.getInt(ProgressKeys::indexed(ProgressKeys::NormalCar, id));
        }
        EXPECT_EQ(owned, cash() == 500 ? 1 : 0) << "cash " << cash();
        EXPECT_EQ(cash() == 500, store.getInt(ProgressKeys::CarId) != 0);
        // If the purchase is one commit, only k = 1 refuses it and leaves 1500; for k = 2 to 4 the
        // counter stays above zero and 500 is left. A purchase split over two commits would use up
        // k = 2 as well and break the match.
        EXPECT_EQ(cash() == 1500, veto.left <= 0) << "refused or not, one save";
        garageLines.clear();
    }
}

// Normal car 0 needs no unlocking, so owning cars 1 and 2 empties page 0's list. The buttons come
// back on page 1, which shows that they follow the page and not the cash.
TEST_F(GarageTest, APageWithoutLockedCarsHidesBothPageButtons) {
    setCash(5000);
    store.setInt(ProgressKeys::indexed(ProgressKeys::NormalCar, 1), 1);
    store.setInt(ProgressKeys::indexed(ProgressKeys::NormalCar, 2), 1);
    startGame();
    openGarage();
    EXPECT_TRUE(page(0).LockedCar.empty());
    EXPECT_FALSE(randomUnlock().gameObject().activeSelf());
    EXPECT_FALSE(videoForCash().gameObject().activeSelf());
    goToPage(1);
    EXPECT_TRUE(randomUnlock().gameObject().activeSelf()) << "page 1 still has locked cars";
    EXPECT_TRUE(videoForCash().gameObject().activeSelf());
    goToPage(3);
    // Page 3 has locked cars too, but they are paid for with videos, so the random unlock has no
    // place there.
    EXPECT_FALSE(randomUnlock().gameObject().activeSelf()) << "hidden on the video page";
}

TEST_F(GarageTest, EachVideoCountsDownAndTheFourthUnlocksAndChoosesTheCar) {
    startGame();
    openGarage();
    ButtonControl& car2 = button(3, 2);
    EXPECT_EQ(store.getInt(ProgressKeys::indexed(ProgressKeys::VideoRemained, 2)), 4);
    EXPECT_EQ(car2.remainingVideoNumberText->text, "X4");
    for (int watched = 1; watched <= 3; ++watched) {
        // Grants the reward directly, without playing an ad, so only the counting and the unlock
        // are tested.
        garage().OnReceivedCarReward(2);
        EXPECT_EQ(store.getInt(ProgressKeys::indexed(ProgressKeys::VideoRemained, 2)), 4 - watched);
        EXPECT_EQ(car2.remainingVideoNumberText->text, "X" + std::to_string(4 - watched));
    }
    EXPECT_EQ(store.getInt(ProgressKeys::indexed(ProgressKeys::VideoCar, 2)), 0);
    // After three videos the car is neither owned nor chosen; both happen with the fourth.
    EXPECT_EQ(store.getString(ProgressKeys::CarType), "NormalCar");
    garage().OnReceivedCarReward(2);
    EXPECT_EQ(store.getInt(ProgressKeys::indexed(ProgressKeys::VideoCar, 2)), 1);
    EXPECT_EQ(store.getString(ProgressKeys::CarType), "VideoCar");
    EXPECT_EQ(store.getInt(ProgressKeys::CarId), 2);
    EXPECT_TRUE(car2.isUnlocked);
    EXPECT_TRUE(car2.isSelected);
    EXPECT_EQ(car().LightOffSprite.name(), CarLooks::videoCars()[2].body);
}

// One video is left, so a single reward lowers the count to 0, unlocks the car and chooses it.
// With k = 1 all of that is undone together; with k = 2 or 3 the counter stays above zero, because
// only one commit is made.
TEST_F(GarageTest, TheLastVideosCountAndTheCarItUnlocksAreOneSave) {
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("save " + std::to_string(k) + " refused");
        const std::string remained = ProgressKeys::indexed(ProgressKeys::VideoRemained, 2);
        const std::string unlocked = ProgressKeys::indexed(ProgressKeys::VideoCar, 2);
        // Writes the state just before the last video, undoing what an earlier round that
        // succeeded had stored.
        store.setInt(remained, 1);
        store.setInt(unlocked, 0);
        store.setString(ProgressKeys::CarType, "NormalCar");
        store.setInt(ProgressKeys::CarId, 0);
        reloadGame();
        openGarage();
        Veto veto{k};
        sqlite3_commit_hook(store.connection(), &Veto::commit, &veto);
        garage().OnReceivedCarReward(2);
        sqlite3_commit_hook(store.connection(), nullptr, nullptr);
        const bool isUnlocked = store.getInt(unlocked) == 1;
        EXPECT_EQ(isUnlocked, store.getInt(remained) == 0);
        EXPECT_EQ(isUnlocked, store.getString(ProgressKeys::CarType) == "VideoCar");
        EXPECT_EQ(isUnlocked, store.getInt(ProgressKeys::CarId) == 2);
        EXPECT_EQ(isUnlocked, veto.left > 0) << "refused or not, one save";
    }
}

TEST_F(GarageTest, ALockedVideoCarsPressWatchedToTheEndCountsOneVideo) {
    // One video off the starting four.
    EXPECT_EQ(pressLockedVideoCar(AdMode::Always), 3);
}

TEST_F(GarageTest, ALockedVideoCarsPressWithoutAVideoCountsNothing) {
    // Nothing was watched, so all four are still to go.
    EXPECT_EQ(pressLockedVideoCar(AdMode::Never), 4);
}

TEST_F(GarageTest, ChoosingAnUnlockedCarStoresItAndDressesThePlayersCar) {
    store.setInt(ProgressKeys::indexed(ProgressKeys::NormalCar, 4), 1);
    store.setInt(ProgressKeys::indexed(ProgressKeys::VideoCar, 5), 1);
    startGame();
    openGarage();
    struct Case {
        int page, button;
        const char* kind;
        int id;
        std::string body;
    };
    // The order matters: the last case goes back to normal car 0, which is the choice the locked
    // presses below must leave in place.
    const std::vector<Case> cases = {
        {1, 1, "NormalCar", 4, CarLooks::normalCars()[4].body},
        {3, 5, "VideoCar", 5, CarLooks::videoCars()[5].body},
        {4, 1, "VIPCar", 1, CarLooks::eliteCars()[1].look.body},
        {0, 0, "NormalCar", 0, CarLooks::normalCars()[0].body},
    };
    for (const Case& c : cases) {
        button(c.page, c.button).OnButtonPressed();
        EXPECT_EQ(store.getString(ProgressKeys::CarType), c.kind);
        EXPECT_EQ(store.getInt(ProgressKeys::CarId), c.id);
        EXPECT_EQ(car().LightOffSprite.name(), c.body);
        EXPECT_TRUE(button(c.page, c.button).isSelected);
    }
    // Locked cars change nothing: a normal car, elite car 3, the social-page car offline.
    network.state = Reachability::NotReachable;
    for (const Case& c :
         std::vector<Case>{{0, 1, "", 1, ""}, {4, 3, "", 3, ""}, {0, 2, "", 2, ""}}) {
        button(c.page, c.button).OnButtonPressed();
        EXPECT_EQ(store.getString(ProgressKeys::CarType), "NormalCar");
        EXPECT_EQ(store.getInt(ProgressKeys::CarId), 0);
    }
    // A locked elite car answers the press by showing its details instead of being chosen.
    EXPECT_TRUE(button(4, 3).WeekDetails->activeSelf());
}

TEST_F(GarageTest, TheSocialPageCarUnlocksWhenItsPageOpens) {
    startGame();
    openGarage();
    ButtonControl& social = button(0, 2);
    ASSERT_TRUE(social.isInstaButton);
    // Set after the page is built and before the press, which reads the address at that moment.
    page(0).socialPageAddress = "https://social.test/curbside";
    social.OnButtonPressed();
    EXPECT_EQ(store.getInt(ProgressKeys::indexed(ProgressKeys::NormalCar, 2)), 1);
    EXPECT_EQ(store.getInt(ProgressKeys::CarId), 2);
    ASSERT_EQ(app.opened, std::vector<std::string>{"https://social.test/curbside"});
    // Only place 1 is still locked: the social car has left the list, so the random draw can no
    // longer pick it.
    EXPECT_EQ(page(0).LockedCar, std::vector<int>{1});
    // The store changes within the press, but the button's own state is checked only after a short
    // wait.
    runUntil(engine.time().time() + 0.6);
    EXPECT_TRUE(social.isUnlocked);
    EXPECT_TRUE(social.isSelected);
}

// The build names no social page by default: the car unlocks and no made-up address opens.
TEST_F(GarageTest, WithoutASocialPageTheCarUnlocksOpeningNothing) {
    startGame();
    openGarage();
    EXPECT_EQ(page(0).socialPageAddress, GarageContent::socialPage());
    page(0).socialPageAddress.clear();
    button(0, 2).OnButtonPressed();
    EXPECT_EQ(store.getInt(ProgressKeys::indexed(ProgressKeys::NormalCar, 2)), 1);
    // Both lists are empty, so no address was even attempted: an empty one is held back before it
    // reaches the application.
    EXPECT_TRUE(app.opened.empty());
    EXPECT_TRUE(app.refused.empty());
}

TEST_F(GarageTest, TheVideoForCashButtonPays100PerVideo) {
    startWithAds(AdMode::Always);
    setCash(40);
    openGarage();
    for (int video = 1; video <= 2; ++video) {
        frames(2);
        videoForCash().OnButtonPressed();
        // The press marks what the coming video pays, which keeps this reward apart from a video
        // watched for a car.
        EXPECT_EQ(AdsController::instance->rewardtype, RewardType::GiveMoney100);
        runReal(5.5);
        ads->closePressed();
        // Gives the award time to arrive and the next ad its half second to load before the second
        // round presses again.
        runReal(1.0);
        // From 40 the cash goes to 140 and then 240.
        EXPECT_EQ(cash(), 40 + 100 * video);
    }
    // The award shows as a floating "+100" where the button is.
    int shown = 0;
    world().forEachActiveComponent([&shown](Component& c) {
        const auto* t = dynamic_cast<const TextMesh*>(&c);
        shown += t != nullptr && t->text == "+100";
    });
    EXPECT_GE(shown, 1);
    // No video loaded (the next has not answered yet... or never): presses do nothing.
    videoForCash().stopClickActivity = true;
    // The stop flag set above is what blocks this press; the frames let the button take it in. The
    // cash must still be 240 after a wait longer than a whole video.
    frames(2);
    videoForCash().OnButtonPressed();
    runReal(6.0);
    EXPECT_EQ(cash(), 240);
}

// Goes through nine normal cars, every video car and elite cars 0 to 2, each time storing the car
// as the chosen one and reloading, so the panel, the player's car and the opening page are all
// built from the store.
TEST_F(GarageTest, TheChosenCarPanelShowsEveryCar) {
    struct Car {
        const char* kind;
        int id;
    };
    std::vector<Car> cars;
    for (int i = 0; i < 9; ++i) {
        cars.push_back({"NormalCar", i});
    }
    for (int i = 0; i < static_cast<int>(CarLooks::videoCars().size()); ++i) {
        cars.push_back({"VideoCar", i});
    }
    for (int i = 0; i < 3; ++i) {
        cars.push_back({"VIPCar", i});
    }
    for (const Car& c : cars) {
        store.setInt(ProgressKeys::indexed(c.kind, c.id), 1);
        store.setString(ProgressKeys::CarType, c.kind);
        store.setInt(ProgressKeys::CarId, c.id);
        reloadGame();
        openGarage();
        SelectedCarPanelControl& panel = *garage().SCPC.get();
        const bool elite = std::string(c.kind) == "VIPCar";
        // Elite cars have a display of their own with one child per car, while the other kinds
        // share one display whose sprite is swapped; exactly one of the two displays is on.
        EXPECT_EQ(panel.VIPCarDisplay->activeSelf(), elite) << c.kind << c.id;
        EXPECT_EQ(panel.FirstCarDisplay->activeSelf(), !elite) << c.kind << c.id;
        std::string body;
        if (elite) {
            body = CarLooks::eliteCars()[static_cast<size_t>(c.id)].look.body;
            for (int i = 0; i < panel.VIPCarDisplay->childCount(); ++i) {
                EXPECT_EQ(panel.VIPCarDisplay->child(i)->activeSelf(), i == c.id) << c.id;
            }
        } else {
            body = std::string(c.kind) == "NormalCar"
                       ? CarLooks::normalCars()[static_cast<size_t>(c.id)].body
                       : CarLooks::videoCars()[static_cast<size_t>(c.id)].body;
            EXPECT_EQ(panel.FirstCar->sprite.name(), body);
            EXPECT_EQ(panel.FirstCarShadow->sprite.name(), body);
        }
        EXPECT_EQ(car().LightOffSprite.name(), body);
        // Normal cars sit three to a page, so car 7 opens page 7 / 3 = 2; video cars open page 3
        // and elite cars page 4.
        const int expectedPage = elite ? 4 : std::string(c.kind) == "VideoCar" ? 3 : c.id / 3;
        EXPECT_EQ(garage().SelectedSubPanelNumber, expectedPage) << c.kind << c.id;
    }
}

TEST_F(GarageTest, TheLabelNamesThePageKindOnlyWhenTheKindChanges) {
    startGame();
    openGarage();
    Text& label = *garage().UnlockTypeText.get();
    struct Case {
        int page;
        const char* text;
    };
    for (const Case c :
         {Case{1, "UNLOCK FOR CASH"}, Case{2, "UNLOCK FOR CASH"}, Case{3, "WATCH VIDEOS"},
          Case{4, "ELITE CARS"}, Case{0, "UNLOCK FOR CASH"}}) {
        // Sets the number without moving the strip, since the label goes by the number. The 40
        // frames let a change of text finish, so the label must be fully opaque again.
        garage().SelectedSubPanelNumber = c.page;
        frames(40);
        EXPECT_EQ(label.text, c.text) << c.page;
        EXPECT_FLOAT_EQ(label.alpha(), 1.0f);
    }
}

// The garage waits at a scale of 1.25 and settles at 1.1. Closing has to put 1.25 back, or the
// next opening would have nothing to shrink from.
TEST_F(GarageTest, OpensFromLargerToItsSizeAndTheBackButtonClosesIt) {
    startGame();
    EXPECT_FLOAT_EQ(hiddenGarage().transform().localScale().x, 1.25f);
    hiddenGarage().open();
    frames(1);
    // Checked after a single frame: touches are cut off as the garage opens, not once it has
    // settled. Closing must give them back, or the car could not be driven.
    EXPECT_FALSE(hud().permitTouching) << "the garage's presses are not gas";
    frames(30);
    EXPECT_NEAR(garage().transform().localScale().x, 1.1f, 1e-4f);
    garage().BackButton->click();
    EXPECT_FALSE(garage().gameObject().activeSelf());
    EXPECT_FLOAT_EQ(garage().transform().localScale().x, 1.25f);
    EXPECT_TRUE(hud().permitTouching);
    EXPECT_EQ(played("Button"), 1);
    int closed = 0;
    for (const std::string& line : garageLines) {
        closed += line.find("\"what\":\"closed\"") != std::string::npos;
    }
    // Exactly one line, so the one click does not close the garage twice.
    EXPECT_EQ(closed, 1);
}

TEST_F(GarageTest, TheVideoForCashButtonPulsesBelow1000WhileAVideoIsLoaded) {
    // Already at 1000 before the garage opens, so no pulse is running when the first step expects
    // none.
    setCash(1000);
    startWithAds(AdMode::Always);
    openGarage();
    RewardedVideoButtonControl& button = videoForCash();
    Image& overlay = *button.OverlayImage.get();
    struct Step {
        const char* what;
        int cash;
        bool stopped;
        bool pulse;
        float overlay;
    };
    // In this order: a running pulse keeps running once the cash reaches 1000.
    for (const Step c :
         {Step{"1000 cash", 1000, false, false, 0.0f}, Step{"999 cash", 999, false, true, 0.0f},
          Step{"back to 1000", 1000, false, true, 0.0f},
          Step{"a draw running", 999, true, true, 0.5f}}) {
        setCash(c.cash);
        button.stopClickActivity = c.stopped;
        frames(2);
        EXPECT_EQ(button.animationSet, c.pulse) << c.what;
        EXPECT_FLOAT_EQ(overlay.alpha(), c.overlay) << c.what;
    }
    button.OnButtonPressed();
    frames(2);
    // A video is loaded and the cash is below 1000, so only the stop flag keeps the ad from
    // opening.
    EXPECT_FALSE(ads->overlay().fullScreen) << "ignored while a draw runs";
}

TEST_F(GarageTest, WithoutAVideoTheCashButtonIsDimmedAndPressesDoNothing) {
    startWithAds(AdMode::Never);
    // 100 is low enough for the pulse, so its absence here comes from having no video.
    setCash(100);
    openGarage();
    RewardedVideoButtonControl& button = videoForCash();
    EXPECT_FALSE(button.animationSet);
    EXPECT_FLOAT_EQ(button.OverlayImage->alpha(), 0.5f);
    button.OnButtonPressed();
    // Longer than the 5.5 s the other tests allow for a video, so a reward paid by mistake would
    // show in the cash.
    runReal(6.0);
    EXPECT_EQ(cash(), 100);
}

} // namespace
} // namespace cs::test
