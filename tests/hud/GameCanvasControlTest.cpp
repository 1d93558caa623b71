/*
 * Tests the play screen's interface in a full game scene: its texts, order panel, progress bar,
 * cash and touch gate, and how it shares the screen with menus and ads. Most tests write the store
 * first, start the scene so that it picks those values up, then call the canvas or send input and
 * run frames until the animations have passed. Tests that loop over overlays or screen heights
 * shut the engine down after each row, so every row gets a new scene. State that outlives a scene,
 * such as the canvas height, is put back by hand.
 */
#include "PlayScreenFixture.h"

#include "driving/ManController.h"
#include "game/ProgressKeys.h"
#include "hud/ProgresBarControl.h"
#include "menus/HomePanelControl.h"
#include "platform/geometry/UiRect.h"
#include "platform/render/Drawable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLocator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "rewards/GDPRConsentManager.h"
#include "road/StartLineControl.h"

#include <functional>

#include <algorithm>
#include <cmath>

namespace cs::test {
namespace {

TEST(CompletionText, NamesTheLevelWhereTheNextCityBegins) {
    struct Case {
        int level;
        int next;
    };
    // The rows take the first and last level of each stretch. A level that opens a city already
    // points to the one after it: 5 gives 6, but 6 gives 13. From 21 on the stretches shown are
    // ten levels long.
    for (const Case c : {Case{1, 6}, Case{5, 6}, Case{6, 13}, Case{12, 13}, Case{13, 21},
                         Case{20, 21}, Case{21, 31}, Case{30, 31}, Case{31, 41}, Case{60, 61}}) {
        EXPECT_EQ(GameCanvasControl::completionText(c.level),
                  "NEXT LOCATION ON LEVEL " + std::to_string(c.next))
            << c.level;
    }
}

class GameCanvasTest : public PlayScreenTest {};

TEST_F(GameCanvasTest, CityPanelIntroducesTheLevel) {
    // Stored before the scene starts, because the panel's texts are filled in during the start.
    // Level 12 is the last of its city, so the next level and the next city are both 13.
    store.setInt(ProgressKeys::CurrentLevel, 12);
    startGame();
    GameCanvasControl& h = hud();
    EXPECT_EQ(h.CompletionText->text, "NEXT LOCATION ON LEVEL 13");
    EXPECT_EQ(h.CurrentLevelText->text, "LEVEL 12");
    EXPECT_EQ(h.currentLevelText->text, "12");
    EXPECT_EQ(h.nexLevelText->text, "13");
    // The city is read back from the canvas, not assumed, and the checks are that the name and
    // City agree with the chosen index.
    const std::string& name = h.cityName[static_cast<size_t>(h.cityInfoIndex)];
    EXPECT_EQ(h.CityNameTextUI->text, name);
    EXPECT_EQ(h.City, h.cityInfoIndex);
    EXPECT_TRUE(h.permitTouching);
    // The overlay fades away, then goes.
    EXPECT_TRUE(h.OverlayImage->gameObject().activeSelf());
    frames(20);
    EXPECT_FALSE(h.OverlayImage->gameObject().activeSelf());
}

TEST_F(GameCanvasTest, LongCityNamesAndRequestsGetSmallerType) {
    startGame();
    GameCanvasControl& h = hud();
    // Taken from the scene as built, so the short name's row can expect exactly these sizes back.
    const float uiSize = h.CityNameTextUI->fontSize;
    const float panelSize = h.CityNameText->fontSize;
    struct Case {
        const char* name;
        float ui, panel;
    };
    // The limit lies between 8 and 9 characters: "Abcdefgh" keeps both sizes, while one more
    // letter brings them to 50 and 75.
    for (const Case c : {Case{"Abcdefgh", uiSize, panelSize}, Case{"Abcdefghi", 50, 75}}) {
        // The smaller size is written into the text itself, so both sizes are restored before each
        // row.
        h.CityNameTextUI->fontSize = uiSize;
        h.CityNameText->fontSize = panelSize;
        h.cityInfoIndex = 0;
        h.cityName[0] = c.name;
        h.ActivateGameCanvas();
        EXPECT_FLOAT_EQ(h.CityNameTextUI->fontSize, c.ui) << c.name;
        EXPECT_FLOAT_EQ(h.CityNameText->fontSize, c.panel) << c.name;
    }

    // One of three pick-ups made is a state in which the order panel does open. Empty references
    // will do, since the length of the list is what matters here.
    car().MenToPickUpList.assign(3, ObjectRef());
    car().menPicked = 1;
    struct Request {
        size_t length;
        float size;
    };
    for (const Request r : {Request{18, 70}, Request{19, 60}}) {
        // With a single request in the list, the length of the text shown is known: 18 characters
        // keep size 70 and 19 drop to 60.
        h.pickUpStrings.assign(1, std::string(r.length, 'a'));
        h.showPickUpPanel(0.0f);
        EXPECT_FLOAT_EQ(h.PickUpText->fontSize, r.size) << r.length;
    }
}

TEST_F(GameCanvasTest, OrderPanelCallsOnlyBetweenTheFirstAndTheLastPickUp) {
    startGame();
    GameCanvasControl& h = hud();
    GameObject& panel = *h.PickUpPanel.get();
    car().MenToPickUpList.assign(3, ObjectRef());
    h.PickUpManSprite = {"figures/avatar-00", "figures/avatar-01", "figures/avatar-02", "", ""};
    // With three pick-ups, 0 is before the first and 3 is after the last. The marker text shows
    // that the panel was not even filled in, and 40 frames outlast its growing time, so a late
    // opening would show as well.
    for (int picked : {0, 3}) {
        car().menPicked = picked;
        h.PickUpText->text = "before";
        h.showPickUpPanel(0.0f);
        frames(40);
        EXPECT_EQ(h.PickUpText->text, "before") << picked;
        EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0.0f) << picked;
        EXPECT_EQ(played("PickUpPanel"), 0) << picked;
    }

    car().menPicked = 1;
    h.showPickUpPanel(0.0f);
    // The picture follows the number already picked up: 1 selects the entry at index 1.
    EXPECT_EQ(h.PikUpManImage->sprite.name(), "figures/avatar-01");
    EXPECT_EQ(h.TitleListText->text, "Pick My Order");
    // One index picks both the request and the user's name, so the two always belong together. It
    // is kept here to check later that the feedback is about the same order.
    const int order = h.orderIndex();
    EXPECT_EQ(h.PickUpText->text, h.pickUpStrings[static_cast<size_t>(order)]);
    EXPECT_EQ(h.UserName->text, h.Username[static_cast<size_t>(order)]);
    frames(31); // grown in over 0.5 s
    EXPECT_NEAR(panel.transform().localScale().x, 0.9f, 1e-3f);
    EXPECT_EQ(played("PickUpPanel"), 1);
    // One second at full size, half a second to shrink and a small margin.
    runUntil(engine.time().time() + 1.0 + 0.5 + 0.05); // a second up, then shrunk away
    EXPECT_NEAR(panel.transform().localScale().x, 0.0f, 1e-3f);
    // The panel is hidden by its scale of 0 and stays active, so activeSelf() does not tell
    // whether it can be seen.
    EXPECT_TRUE(panel.activeSelf());

    // Feedback: the same order, titled for the rating, first star lit.
    h.UserOrderDetail(2);
    EXPECT_EQ(h.TitleListText->text, "FeedBack");
    EXPECT_EQ(h.UserName->text, h.Username[static_cast<size_t>(order)]);
    EXPECT_TRUE(h.fiveStar[0]->activeSelf());
    EXPECT_FALSE(h.fiveStar[1]->activeSelf());
}

// The start line and the figures of a laid level call into this scene's order panel and
// progress bar.
TEST_F(GameCanvasTest, StartLineAndFiguresReachTheOrderPanelAndTheBar) {
    startGame();
    GameCanvasControl& h = hud();
    GameObject* start = world().findWithTag("Start");
    ASSERT_NE(start, nullptr);
    auto* line = start->getComponent<StartLineControl>();
    // The link is a callable that may be empty, so it is tested before it is called.
    ASSERT_TRUE(line != nullptr && line->UserOrderDetail);
    // The argument selects the title: 1 shows the order to pick up and 2 asks for feedback.
    line->UserOrderDetail(1);
    const auto order = static_cast<size_t>(h.orderIndex());
    EXPECT_EQ(h.TitleListText->text, "Pick My Order");
    ASSERT_LT(order, h.pickUpStrings.size());
    EXPECT_EQ(h.PickUpText->text, h.pickUpStrings[order]);
    EXPECT_EQ(h.UserName->text, h.Username[order]);

    ASSERT_FALSE(car().MenToPickUpList.empty());
    auto* man = car().MenToPickUpList[0]->getComponent<ManController>();
    ASSERT_NE(man, nullptr);
    const ManController::Links& links = man->links;
    ASSERT_TRUE(links.UserOrderDetail && links.OrderspriteAndOrderstring &&
                links.ProgressBarActivity);
    links.UserOrderDetail(2);
    EXPECT_EQ(h.TitleListText->text, "FeedBack");
    EXPECT_EQ(links.OrderspriteAndOrderstring(), h.orderIndex());
    ProgresBarControl& bar = *h.PBC.get();
    // The bar is started before anything is painted on it. With one man dropped, the piece to be
    // painted is the first child, index 0.
    bar.StartProgressBarActivity();
    car().MenDropped = 1;
    links.ProgressBarActivity(true);
    const Color painted = bar.gameObject().child(0)->getComponent<Image>()->color;
    EXPECT_FLOAT_EQ(painted.g, bar.DropColor.g);
    EXPECT_FLOAT_EQ(painted.r, bar.DropColor.r);
}

// Maps two opposite corners into canvas units. Taking the smaller coordinate and the absolute size
// keeps the result valid when a negative scale swaps the corners. Two corners do not bound a
// rectangle turned at an angle, so use this for upright ones.
UiRect onCanvas(const GameObject& o) {
    const auto* rt = o.getComponent<RectTransform>();
    const Vec2 a = rt->canvasMatrix().apply(rt->rect().min());
    const Vec2 b = rt->canvasMatrix().apply(rt->rect().max());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Both sides of the intersection must be positive, so rectangles that only share an edge do not
// overlap.
bool overlap(const UiRect& p, const UiRect& q) {
    const UiRect i = UiRect::intersect(p, q);
    return i.w > 0.0f && i.h > 0.0f;
}

// The start line pops the order panel up at full size while the city panel still introduces
// the level: neither covers the other, and the feedback text keeps clear of the stars.
TEST_F(GameCanvasTest, OrderPanelLeavesTheCityPanelAndTheStarsClear) {
    for (const int height : {1920, 2340}) {
        SCOPED_TRACE(height);
        screen.resize(1080, height);
        Canvas::setHeight(static_cast<float>(height)); // as a long window lays it out
        startGame();
        GameCanvasControl& h = hud();
        GameObject& panel = *h.PickUpPanel.get();
        // The panel rests at scale 0, where it would overlap nothing. It is set to full size and
        // laid out again before it is measured.
        panel.transform().setLocalScale({1, 1, 1});
        panel.getComponent<RectTransform>()->refreshLayout();
        const UiRect order = onCanvas(panel);
        GameObject& banner = h.CityNameImage->gameObject();
        const GameObject* card = nullptr;
        for (GameObject* c : banner.children()) {
            card = c->name() == "Card" ? c : card;
        }
        ASSERT_NE(card, nullptr);
        EXPECT_FALSE(overlap(order, onCanvas(banner)));
        EXPECT_FALSE(overlap(order, onCanvas(*card)));
        EXPECT_FALSE(
            overlap(onCanvas(h.PickUpText->gameObject()), onCanvas(*h.fiveStar[0]->parent())));
        engine.shutdown();
    }
    // The height is set on the Canvas class and not on one scene, so it would carry over into
    // later tests.
    Canvas::setHeight(Canvas::kHeight);
}

TEST_F(GameCanvasTest, EarnedCashGoesToTheStoreAndTheRun) {
    store.setInt(ProgressKeys::Cash, 40);
    startGame();
    GameCanvasControl& h = hud();
    // The store goes from 40 to 75, while the run's own total counts just the 35 earned here. A
    // fare of 0 changes neither.
    for (int fare : {25, 0, 10}) {
        h.updateCashAmount(fare);
    }
    EXPECT_EQ(h.CashCollectedInThisRun, 35);
    EXPECT_EQ(store.getInt(ProgressKeys::Cash), 75);
    EXPECT_EQ(h.CashAmountText->text, "75");
}

TEST_F(GameCanvasTest, CashAndTheLevelAtTheTopOfTheirRangeStayThere) {
    // Only 47 short of the largest int, so a fare of 100 would overflow; the sum stops at the
    // maximum instead.
    store.setInt(ProgressKeys::Cash, INT32_MAX - 47);
    store.setInt(ProgressKeys::CurrentLevel, INT32_MAX);
    startGame();
    GameCanvasControl& h = hud();
    h.updateCashAmount(100);
    EXPECT_EQ(store.getInt(ProgressKeys::Cash), INT32_MAX);
    EXPECT_EQ(h.CashAmountText->text, "2147483647");
    // One more than the largest int: the next level is worked out in a wider type, so it does not
    // wrap to a negative number. The city text below likewise goes on to 2147483651, the next
    // level ending in 1.
    EXPECT_EQ(h.nexLevelText->text, "2147483648");
    EXPECT_EQ(GameCanvasControl::completionText(INT32_MAX), "NEXT LOCATION ON LEVEL 2147483651");
}

TEST_F(GameCanvasTest, TouchesReachTheCarOnlyThroughAnOpenGate) {
    startGame();
    GameCanvasControl& h = hud();
    // Sets the finger, runs one frame so that the canvas can pass the touch on, then returns what
    // the car saw.
    auto press = [&](bool down) {
        input.setDown(down);
        frames(1);
        input.nextFrame();
        return car().TouchDetected;
    };
    EXPECT_TRUE(press(true));
    EXPECT_FALSE(press(false));

    h.onApplicationPause(true);
    EXPECT_FALSE(press(true)) << "paused by the system";
    // Lifts the finger between checks, so the next press is a new one and not the old one still
    // held.
    press(false);
    h.onApplicationPause(false);
    EXPECT_TRUE(press(true));
    press(false);

    h.permitTouching = false;
    EXPECT_FALSE(press(true));
}

// What comes up over the play screen takes the finger: a press on it, button or not, never
// reaches the car, and a press beside the open panel's buttons leaves the panel as it is.
TEST_F(GameCanvasTest, OverlaysKeepPressesFromThePlayScreen) {
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"exit confirmation", [] { MyGameManager::Inst->OnBackKey(); }},
        {"rate panel", [] { MyGameManager::Inst->RateUsBtnClick(); }},
        {"pause panel", [] { MyGameManager::Inst->PlayScreenPauseButtonClick(); }},
        {"consent window", [] { GDPRConsentManager::instance->OpenConsentWindow(); }},
        {"garage", [this] { hud().OnGarageButtonpressed(); }},
        {"gift", [] { GameManager::Instance->ActivateVIPGiftPanel(); }},
        {"full-screen ad",
         [this] {
             runReal(0.6); // loaded
             ads->showRewardedVideo();
             ASSERT_TRUE(ads->overlay().fullScreen);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the ad system of the row before off the engine while the pointer to it is still
        // held. The first row has none.
        if (ads) {
            engine.removeSystem(ads.get());
        }
        startWithAds(AdMode::Always);
        c.open();
        frames(40);
        // Read after the overlay has opened, so the later comparison shows whether the press
        // closed it or opened something else.
        const std::string screen = MyGameManager::Inst->Currentscreen;
        // A press on the backdrop, below the panel and its buttons.
        EventSystem events(world());
        // The press goes in both ways, as the raw finger state the play screen reads and as a
        // pointer event on the canvas. The car must react to neither.
        input.setDown(true);
        events.pointerDownCanvas({540, 150});
        frames(30);
        EXPECT_FALSE(car().TouchDetected);
        EXPECT_FALSE(car().cityPanelShown) << "the drive has not begun";
        input.setDown(false);
        events.pointerUpCanvas({540, 150});
        frames(2);
        EXPECT_EQ(MyGameManager::Inst->Currentscreen, screen) << "the panel stays";
        if (ads->overlay().fullScreen) {
            ads->closePressed();
            frames(2);
        }
        // Time may be standing still after a panel that pauses the game, so the normal rate is
        // restored before the next row.
        engine.time().setTimeScale(1.0);
        engine.shutdown();
    }
}

// The back key under a full-screen ad belongs to the ad: the garage behind it stays open and
// no exit panel opens there; once the ad is gone the key works again.
TEST_F(GameCanvasTest, TheBackKeyUnderAFullScreenAdLeavesTheMenusAlone) {
    // One frame with the key down and one with it up make each call a separate press.
    const auto pressBack = [this] {
        input.back = true;
        frames(1);
        input.back = false;
        frames(1);
    };
    startWithAds(AdMode::Always);
    runReal(0.6); // loaded
    hud().OnGarageButtonpressed();
    frames(2);
    ASSERT_EQ(MyGameManager::Inst->Currentscreen, "CarPurchasePanelOpen");
    ads->showRewardedVideo();
    ASSERT_TRUE(ads->overlay().fullScreen);
    // Pressed twice, so that a second press acting on something the first had changed would show
    // too.
    for (int i = 0; i < 2; ++i) {
        pressBack();
        EXPECT_EQ(MyGameManager::Inst->Currentscreen, "CarPurchasePanelOpen");
    }
    // The same key is tried again after the ad has gone, which proves that the ad was what held it
    // back and not the garage.
    ads->closePressed();
    frames(2);
    ASSERT_FALSE(ads->overlay().fullScreen);
    pressBack();
    EXPECT_EQ(MyGameManager::Inst->Currentscreen, "CarPurchasePanelClose");
}

// While the exit confirmation, the rate panel or a consent window is up over a level being
// driven, the level stands as the pause panel holds it; it goes on when the panel closes.
TEST_F(GameCanvasTest, AnOverlayOverALevelInPlayHoldsItUntilItCloses) {
    struct Case {
        const char* what;
        std::function<void()> open, close;
    };
    const Case cases[] = {
        {"exit confirmation", [] { MyGameManager::Inst->OnBackKey(); },
         [] { MyGameManager::Inst->ExitNoButtonClick(); }},
        {"rate panel", [] { MyGameManager::Inst->RateUsBtnClick(); },
         [] { MyGameManager::Inst->RateletterBtnClick(); }},
        {"consent window", [] { GDPRConsentManager::instance->OpenConsentWindow(); },
         [] { GDPRConsentManager::instance->OnGiveConsentButtonPressed(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startGame();
        // Holding the finger for 20 frames starts the drive. The overlay must open over a moving
        // level, or the standing car below would prove nothing.
        input.setDown(true);
        frames(20);
        input.setDown(false);
        frames(2);
        ASSERT_TRUE(car().cityPanelShown) << "driving";
        c.open();
        frames(10);
        // Time still runs 10 frames after opening and has stopped by frame 50, so the panel has
        // time to appear before the level is held.
        EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1.0) << "the panel opens first";
        frames(40);
        EXPECT_DOUBLE_EQ(engine.time().timeScale(), 0.0);
        const Vec3 at = car().transform().position();
        // These frames pass with a time scale of 0, so the position must be exactly equal, not
        // just close.
        frames(120);
        EXPECT_EQ(car().transform().position().y, at.y) << "the car stands";
        c.close();
        frames(1);
        EXPECT_DOUBLE_EQ(engine.time().timeScale(), 1.0);
        engine.time().setTimeScale(1.0);
        engine.shutdown();
    }
}

// The pause button lies under the dimmer of an open overlay: a press there is the
// dimmer's.
TEST_F(GameCanvasTest, ThePauseButtonIsUnderTheDimmerOfAnOpenOverlay) {
    startGame();
    // The home panel has to go first, so that the pause button is what a press at that point
    // reaches.
    HomePanelControl::Instance->DiableHomePanel();
    frames(40);
    Vec2 centre;
    // The point is found once, before the overlay opens, and tried again afterwards, so only what
    // lies on top has changed.
    ASSERT_TRUE(ButtonLocator::centre(world(), "PauseButton", centre));
    EventSystem events(world());
    // A raycast may hit a label or picture inside a button, so this climbs the parents to the
    // nearest Button and gives its name. The result is empty when nothing is hit or when no parent
    // is a button, as with the dimmer.
    auto pressedAt = [&]() -> std::string {
        Graphic* hit = events.raycast(centre);
        for (GameObject* o = hit != nullptr ? &hit->gameObject() : nullptr; o != nullptr;
             o = o->parent()) {
            if (o->getComponent<Button>() != nullptr) {
                return o->name();
            }
        }
        return "";
    };
    EXPECT_EQ(pressedAt(), "PauseButton");
    MyGameManager::Inst->OnBackKey();
    frames(40);
    EXPECT_EQ(pressedAt(), "");
}

// The interface is always above the world: every picture, trail, burst and label of the
// road, its traffic and its effects draws under the lowest interface canvas drawn with the
// world (the play screen). The interface's own effects (the level-end and garage bursts
// and amounts) and the home picture's cars belong to their screens.
TEST_F(GameCanvasTest, NothingOfTheRoadTrafficOrEffectsDrawsOverTheInterface) {
    store.setInt(ProgressKeys::CurrentLevel, 5); // a city's landmark: fireworks
    startGame();
    // Starts far above the sorting orders in use, so if no canvas is drawn with the world the
    // assertion below fails and the test does not pass by default.
    int lowest = 1 << 30;
    world().forEachActiveComponent([&](Component& c) {
        if (auto* canvas = dynamic_cast<Canvas*>(&c);
            canvas != nullptr && canvas->renderMode == Canvas::RenderMode::WithWorld) {
            lowest = std::min(lowest, canvas->sortingOrder);
        }
    });
    ASSERT_EQ(lowest, hud().gameObject().getComponent<Canvas>()->sortingOrder);
    auto interfaceOwn = [](const std::string& name) {
        // The rfind call is a prefix test: it matches at position 0 only, so each name beginning
        // with "Home Car" is left out.
        return name == "Money Burst" || name == "Money Text" || name.rfind("Home Car", 0) == 0;
    };
    auto check = [&](GameObject& root, const std::string& what) {
        // Walks the tree with its own stack and looks at every component without asking whether
        // its object is active, so hidden pictures that may be switched on later are held to the
        // limit too.
        std::vector<GameObject*> open{&root};
        while (!open.empty()) {
            GameObject* o = open.back();
            open.pop_back();
            for (const auto& c : o->components()) {
                if (auto* d = dynamic_cast<const Drawable*>(c.get())) {
                    EXPECT_LT(d->sortingOrder, lowest) << what << ": " << o->name();
                }
            }
            for (GameObject* child : o->children()) {
                // Skips the whole branch, as its children are never put on the stack.
                if (child->name() != "Home Cars") {
                    open.push_back(child);
                }
            }
        }
    };
    // What the level laid, and a copy of every template.
    for (GameObject* o : world().roots()) {
        check(*o, "scene");
    }
    TemplateRegistry& templates = engine.templates();
    // Template ids start at 1, so the loop includes size() itself.
    for (uint32_t id = 1; id <= templates.size(); ++id) {
        const std::string& name = templates.name(TemplateId{id});
        if (interfaceOwn(name)) {
            continue;
        }
        GameObject* copy = templates.spawn(TemplateId{id});
        // A template that gives no object is passed over.
        if (copy != nullptr) {
            check(*copy, name);
            world().destroy(copy);
        }
        frames(1);
    }
}

TEST_F(GameCanvasTest, CityPanelGoesAndTheBarStartsOnTheFirstDrive) {
    startGame();
    GameCanvasControl& h = hud();
    // Two pick-ups give the bar two pieces, children 0 and 1. That is why child 1 is expected to
    // be active below and child 2 is not.
    car().MenToPickUpList.assign(2, ObjectRef());
    h.HideCityPanel();
    runUntil(engine.time().time() + 0.55);
    EXPECT_FALSE(h.CityNameImage->gameObject().activeSelf());
    // Only the completion text fades with the city panel; the start text keeps its full alpha.
    EXPECT_FLOAT_EQ(h.CompletionText->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(h.StartText->alpha(), 1.0f);
    ProgresBarControl& bar = *h.PBC.get();
    EXPECT_TRUE(bar.gameObject().child(1)->activeSelf());
    EXPECT_FALSE(bar.gameObject().child(2)->activeSelf());
    EXPECT_NEAR(bar.ProgressPanel->anchoredPosition.y, ProgresBarControl::kShownY, 1e-3f);
}

} // namespace
} // namespace cs::test
