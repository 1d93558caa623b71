/*
 * Runs the home screen in a live engine and checks the timing of its side buttons, the cars that
 * drive past, and the singleton base that components can build on. The fixture tests start the
 * game, advance the engine clock and then read positions, rotations or object state. The last test
 * instead builds its own small engine with two bare roads, so that it can gather many pauses from
 * a fixed seed without loading the game.
 */
#include "MenusFixture.h"

#include <cmath>
#include <map>
#include <set>

#include "menus/GarageControl.h"
#include "menus/HomeCarDestroyer.h"
#include "menus/HomeCarMoveManager.h"
#include "menus/RotateAndMoveCar.h"
#include "menus/Singleton.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cs::test {
namespace {

class HomePanelTest : public MenusTest {
protected:
    // Looks the manager up through the current home panel on each call, so it can be used only
    // after startGame() has put that panel in place.
    HomeCarMoveManager& cars() { return *home().HomeCars->getComponent<HomeCarMoveManager>(); }
};

TEST_F(HomePanelTest, SideButtonsSlideInOneAfterAnother) {
    startGame();
    // Two per side: left 0, right 0.05, left 0.1, right 0.15, each 0.25 long.
    runUntil(engine.time().time() + 0.26);
    RectTransform* lastRight =
        home().RightSideButtons.back()->gameObject().getComponent<RectTransform>();
    RectTransform* firstLeft =
        home().LeftSideButtons.front()->gameObject().getComponent<RectTransform>();
    // At 0.26 s the first left button has finished its 0.25 s slide, while the last right one,
    // started at 0.15 s, needs until 0.40 s.
    EXPECT_FLOAT_EQ(firstLeft->anchoredPosition.x, HomePanelControl::kInX);
    // The right side rests at the mirrored -kInX, so adding kInX gives the distance still to go.
    EXPECT_GT(std::abs(lastRight->anchoredPosition.x + HomePanelControl::kInX), 1.0f)
        << "still on its way (a back-out ease overshoots)";
    runUntil(engine.time().time() + 0.2);
    EXPECT_FLOAT_EQ(lastRight->anchoredPosition.x, -HomePanelControl::kInX);
    // The first touch of the drive slides them back out.
    hud().HideCityPanel();
    runUntil(engine.time().time() + 0.45);
    EXPECT_FLOAT_EQ(firstLeft->anchoredPosition.x, -HomePanelControl::kInX);
    EXPECT_FLOAT_EQ(lastRight->anchoredPosition.x, HomePanelControl::kInX);
}

TEST_F(HomePanelTest, OnlyTheNewestCarDrivesAndTurnsAndEndsOnlyForHomeCars) {
    startGame();
    GameObject* first = cars().RunCar.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "HomeCar");
    // This is an absolute engine time, just past the longest pause of 14 s.
    runUntil(14.5); // the next one has come
    GameObject* second = cars().RunCar.get();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    if (first != nullptr && !first->destroyed()) {
        const Vec3 still = first->transform().position();
        frames(10);
        EXPECT_EQ(first->transform().position().x, still.x);
        EXPECT_EQ(first->transform().position().y, still.y);
    }
    // A turn point and the road's end act on home cars only.
    GameObject* other = world().createObject("Car");
    other->transform().setRotation(10.0f);
    auto* box = other->addComponent<BoxCollider2D>();
    GameObject* turn = world().find("Home Car Turn");
    GameObject* end = world().find("Home Car End");
    // The triggers are called by hand, so no physics contact is needed and only the object's name
    // differs between the two rounds.
    turn->getComponent<RotateAndMoveCar>()->onTriggerEnter(*box);
    end->getComponent<HomeCarDestroyer>()->onTriggerEnter(*box);
    frames(1);
    EXPECT_FALSE(other->destroyed());
    EXPECT_FLOAT_EQ(other->transform().rotation(), 10.0f);
    other->setName("HomeCar");
    turn->getComponent<RotateAndMoveCar>()->onTriggerEnter(*box);
    EXPECT_FLOAT_EQ(other->transform().rotation(), 90.0f);
    end->getComponent<HomeCarDestroyer>()->onTriggerEnter(*box);
    EXPECT_TRUE(other->destroyed());
}

// The garage takes the home screen's place: the home cars go and stand with the home
// picture, and come again, driving, when the garage's back button brings it back.
TEST_F(HomePanelTest, TheHomeCarsGoWithTheHomePictureWhileTheGarageIsOpen) {
    startGame();
    GameObject& road = *home().HomeCars.get();
    ASSERT_NE(cars().RunCar.get(), nullptr);
    hud().OnGarageButtonpressed();
    frames(2);
    EXPECT_FALSE(road.activeInHierarchy()) << "nothing of them over the garage";
    GameObject* car = cars().RunCar.get();
    const Vec3 still = car != nullptr ? car->transform().position() : Vec3{};
    // Thirty seconds is more than two of the longest pauses, so a road that kept running would
    // have moved its car by now.
    runUntil(engine.time().time() + 30.0);
    if (car != nullptr) {
        EXPECT_EQ(car->transform().position().x, still.x);
        EXPECT_EQ(car->transform().position().y, still.y);
    }
    hud().Garage->getComponent<GarageControl>()->OnBackButtonPressed();
    frames(2);
    ASSERT_TRUE(road.activeInHierarchy());
    // Fifteen seconds outlasts the longest pause of 14 s, so a new car is due whichever road is in
    // use.
    runUntil(engine.time().time() + 15.0);
    GameObject* next = cars().RunCar.get();
    ASSERT_NE(next, nullptr) << "a new car has come";
    EXPECT_NE(next, car);
    const Vec3 at = next->transform().position();
    frames(10);
    EXPECT_GT(Vec3::distance(next->transform().position(), at), 0.5f) << "and drives";
}

// An empty type of its own gives the template a separate instance, so the test does not meet a
// singleton the game already uses.
class Counter : public Singleton<Counter> {};

TEST_F(MenusTest, ASingletonIsFoundOrMadeAsController) {
    startGame();
    Counter* made = Counter::Instance(world());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Controller");
    EXPECT_EQ(Counter::Instance(world()), made);
    reloadGame();
    EXPECT_EQ(Counter::Instance(world()), made) << "kept across loads";
    GameObject* copy = world().createObject("Copy");
    copy->addComponent<Counter>();
    frames(1);
    EXPECT_EQ(world().find("Copy"), nullptr) << "a later copy removes itself";
    EXPECT_EQ(Counter::Instance(world()), made);
}

// The pause between two home cars is a whole number of seconds, 10 to 13 on the long road and
// 10 to 14 on the short one, both ends included.
TEST(HomeCarWaits, WholeSecondsWithBothEndsIncluded) {
    EngineConfig config;
    // A fixed step and seed make every run draw the same pauses, so the sets below do not pass or
    // fail by chance.
    config.deterministic = true;
    config.frameStep = 1.0 / 60.0;
    config.seed = 3;
    Engine engine(config);
    World& w = engine.world();
    const TemplateId car =
        engine.templates().add("Home Car", [](World& in) { return in.createObject("Car"); });
    struct Road {
        bool longRoad;
        std::set<int> waits;
        HomeCarMoveManager* cars = nullptr;
        GameObject* last = nullptr;
        double lastAt = 0.0;
    };
    Road roads[] = {{true, {10, 11, 12, 13}}, {false, {10, 11, 12, 13, 14}}};
    for (Road& r : roads) {
        GameObject* o = w.createObject("Home Cars");
        r.cars = o->addComponent<HomeCarMoveManager>();
        r.cars->isLongRoad = r.longRoad;
        r.cars->CarList = {car};
        r.cars->CarDestroyer = {w.createObject("Spawn 1", o), w.createObject("Spawn 2", o)};
    }
    std::map<bool, std::set<int>> seen;
    // 72,000 frames of 1/60 s make 20 minutes, or roughly 100 pauses a road, enough for each
    // allowed length to turn up.
    for (int frame = 0; frame < 60 * 60 * 20; ++frame) {
        engine.tick();
        for (Road& r : roads) {
            GameObject* now = r.cars->RunCar.get();
            if (now != nullptr && now != r.last) {
                if (r.last != nullptr) {
                    // Arrivals are seen on whole frames, so a 10 s pause may measure 10.017 s;
                    // rounding brings it back to 10.
                    seen[r.longRoad].insert(
                        static_cast<int>(std::lround(engine.time().time() - r.lastAt)));
                }
                r.last = now;
                r.lastAt = engine.time().time();
            }
        }
    }
    for (const Road& r : roads) {
        // Comparing whole sets fails on a missing length as well as on one outside the range.
        EXPECT_EQ(seen[r.longRoad], r.waits) << (r.longRoad ? "long road" : "short road");
    }
    engine.shutdown();
}

} // namespace
} // namespace cs::test
