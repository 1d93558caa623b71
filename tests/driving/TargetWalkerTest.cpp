/*
 * Checks how the car gains and loses speed, follows its road, reacts to the lines painted across
 * it, and ends its run at a finish or in traffic. The tests set fields on the live car, advance
 * the world, and then read back the car, camera, stored progress, sounds, haptics and trace. Fixed
 * steps of 0.02 s drive motion and contacts, while rendered frames drive things such as the
 * camera, so some checks need both. Speed tests build no road, and road tests lay their lines
 * before the car is built. Where one test runs several cases in a row, state carried over from the
 * previous case is either cleared or deliberately part of the check.
 */
#include "CarFixture.h"

#include "game/ProgressKeys.h"
#include "hud/GameCanvasControl.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "road/LastDestinationControl.h"

#include <cmath>

namespace cs::test {
namespace {

// The car standing on no road: only the driving rule changes its speed.
class CarSpeed : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        // Zero road pieces, so no path or line can touch the speed while a test watches it.
        build(0);
    }
    /// Steps until the speed reaches `speed` (within rounding), in seconds of fixed steps.
    double secondsUntil(float speed) {
        int n = 0;
        // The tolerance absorbs rounding from many small additions, which need not land exactly on
        // the target. The cap of 1000 steps makes an unreachable speed come back as 20 s, so the
        // caller's time check fails instead of the loop hanging.
        while (std::fabs(car->m_speed - speed) > 1e-4f && n < 1000) {
            steps(1);
            ++n;
        }
        return n * 0.02;
    }
};

// The climb of 18 units in 1.8 s takes 90 steps, which is 0.2 a step. The allowance of 0.021 s is
// just over one step, so finishing one step early or late still passes.
TEST_F(CarSpeed, HoldingSpeedsUpFromTheFloorToTheTopInOnePointEightSeconds) {
    car->m_speed = 2.0f;
    car->TouchDetected = true;
    EXPECT_NEAR(secondsUntil(20.0f), 1.8, 0.021);
    // One more second with the finger down would push the speed past 20 if the limit were not
    // applied on each step.
    steps(50);
    EXPECT_FLOAT_EQ(car->m_speed, 20.0f) << "never past the top";
}

// Braking is four times as strong as accelerating: at 0.8 a step, the 18 units from 20 to 2 need
// 22.5 steps, so the floor is reached on step 23, or 0.46 s.
TEST_F(CarSpeed, ReleasedAtTheTopItBrakesToTheFloorInAboutHalfASecondAndCreepsOn) {
    car->m_speed = 20.0f;
    car->TouchDetected = false;
    EXPECT_NEAR(secondsUntil(2.0f), 0.46, 0.021);
    // Checked after each step, not just at the end, so a single dip below the floor or a bounce
    // above it is caught. The assertion leaves the test at the first bad step.
    for (int i = 0; i < 100; ++i) {
        steps(1);
        ASSERT_FLOAT_EQ(car->m_speed, 2.0f);
    }
}

TEST_F(CarSpeed, StandingStillTheFingerChangesNothingUntilThePassengerReleasesTheCar) {
    // Speed zero alone is not the whole held state: the two action flags are set with it, as they
    // are when the car halts at a stop after a pick-up line. All three have to change together on
    // release.
    car->m_speed = 0.0f;
    car->stopAction = true;
    car->pickUpAction = true;
    for (bool finger : {true, false, true}) {
        car->TouchDetected = finger;
        steps(25);
        EXPECT_EQ(car->m_speed, 0.0f) << "finger " << finger;
    }
    // The passenger's release: speed 1, lines served.
    car->stopAction = false;
    car->pickUpAction = false;
    car->m_speed = 1.0f;
    car->TouchDetected = true;
    steps(1);
    // One step adds the usual 0.2 to the release speed of 1. A car below the floor of 2 therefore
    // climbs to it gradually and does not jump there.
    EXPECT_FLOAT_EQ(car->m_speed, 1.2f);
}

TEST_F(CarSpeed, TheFinishedCarRollsOnAtThreeAtMost) {
    struct Case {
        float before, after;
        bool finger;
    };
    // Three is a ceiling, not a target: 2.5 and 0 stay as they are even with the finger down, so a
    // finished car gets no acceleration.
    for (const Case c : {Case{20.0f, 3.0f, true}, Case{3.0f, 3.0f, false}, Case{2.5f, 2.5f, true},
                         Case{0.0f, 0.0f, true}}) {
        car->LevelComplete = true;
        car->m_speed = c.before;
        car->TouchDetected = c.finger;
        // Ordinary braking would take 20 only to 17.6 in three steps, so reaching 3 here shows the
        // separate limit for a finished car.
        steps(3);
        EXPECT_FLOAT_EQ(car->m_speed, c.after) << c.before;
    }
}

TEST_F(CarSpeed, BrakingLaysOneSkidMarkPerPhaseOnlyFromFiveUp) {
    struct Phase {
        float speed;     // at the release
        // 40 steps are enough to bring 20 down to the floor, which takes 23. Five steps leave it
        // at 16, still braking and still holding its mark.
        int brakeSteps;  // steps with the finger up
        int marksBefore; // marks laid in earlier phases
        int marksAfter;
    };
    // Phases run one after another, with the finger down between them.
    for (const Phase p : {Phase{20.0f, 40, 0, 1}, Phase{20.0f, 5, 1, 2}, Phase{5.2f, 10, 2, 2},
                          Phase{4.9f, 10, 2, 2}, Phase{8.0f, 60, 2, 3}}) {
        // The step with the finger down ends the previous braking, which lets the next phase lay a
        // mark of its own. The count right after it shows that accelerating adds none.
        car->TouchDetected = true;
        steps(1);
        EXPECT_EQ(skidMarks(), p.marksBefore);
        car->m_speed = p.speed;
        car->TouchDetected = false;
        steps(p.brakeSteps);
        EXPECT_EQ(skidMarks(), p.marksAfter) << "released at " << p.speed;
        // A mark laid while braking is let go at the floor or at the next acceleration.
        if (p.brakeSteps >= 40) {
            EXPECT_FALSE(car->skidSpwned);
        }
    }
}

TEST_F(CarSpeed, BrakeLightsShowWhileBrakingAndStopAtTheFinish) {
    SpriteRenderer* body = car->SR.get();
    GameObject* glow = car->CarLightShadow.get();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(body->sprite.name(), car->LightOffSprite.name());
    EXPECT_FALSE(glow->activeSelf());
    // The finger is up by default, so a speed above the floor is all it takes to make the next
    // step a braking one.
    car->m_speed = 10.0f;
    steps(1);
    EXPECT_EQ(body->sprite.name(), car->LightOnSprite.name());
    EXPECT_TRUE(glow->activeSelf());
    car->TouchDetected = true;
    steps(1);
    EXPECT_EQ(body->sprite.name(), car->LightOffSprite.name());
    EXPECT_FALSE(glow->activeSelf());
    // Once finished the lights stay as they are.
    car->LevelComplete = true;
    // Called directly because no braking step is needed to show it: after the finish, the request
    // to light up is ignored.
    car->turnONlight();
    EXPECT_EQ(body->sprite.name(), car->LightOffSprite.name());
    EXPECT_FALSE(glow->activeSelf());
}

TEST_F(CarTest, TheDriverSitsWhereTheStoredCarHasItsSeat) {
    struct Case {
        int carId;
        Vec3 position;
        float scale;
    };
    const Vec3 untouched{0.0f, 0.065f, 0.0f}; // the template's place
    // Ids 9 and -1 lie outside the stored cars' range and must leave the driver at the template's
    // place and scale, not fail.
    for (const Case c : {Case{0, {0.0f, 0.065f, 0.0f}, 1.0f}, Case{1, {0.0f, 0.065f, 0.0f}, 1.0f},
                         Case{2, {0.0f, -0.193f, 0.0f}, 1.0f}, Case{3, {0.0f, -0.159f, 0.0f}, 1.0f},
                         Case{4, {0.0f, 0.065f, 0.0f}, 1.1f}, Case{5, {0.0f, -0.065f, 0.0f}, 1.1f},
                         Case{6, {0.0f, 0.065f, 0.0f}, 1.0f}, Case{7, {0.0f, 0.015f, 0.0f}, 1.0f},
                         Case{8, {0.042f, -0.284f, 0.0f}, 1.4f}, Case{9, untouched, 1.0f},
                         Case{-1, untouched, 1.0f}}) {
        // The id has to be stored before the spawn, since the new car takes its seat from it. The
        // frame that follows gives the car time to apply it.
        store.setInt(ProgressKeys::CarId, c.carId);
        GameObject* o = engine.templates().spawn(cars.car);
        frames(1);
        const GameObject* driver = o->getComponent<TargetWalker>()->PlayerSprite.get();
        ASSERT_NE(driver, nullptr);
        const Vec3 p = driver->transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, c.position.x) << c.carId;
        EXPECT_FLOAT_EQ(p.y, c.position.y) << c.carId;
        EXPECT_FLOAT_EQ(driver->transform().localScale().x, c.scale) << c.carId;
        world().destroy(o);
        frames(1);
    }
}

// The car on its road, with lines across it.
class CarOnRoad : public CarTest {
protected:
    /// Lines first, then the car, so the car's first step already meets them.
    void drive(const std::vector<std::pair<const char*, float>>& lines, bool finger) {
        for (const auto& [tag, y] : lines) {
            line(tag, y);
        }
        build();
        // Set off earlier by the player's first touch, whatever the finger does now.
        car->m_running = true;
        car->TouchDetected = finger;
    }
};

TEST_F(CarOnRoad, TheCarStandsWhereTheLevelStartsUntilTheFirstTouchSetsItOff) {
    // Two pieces of 20 units each, so the road ends at 40.
    build(2, 20.0f);
    const Vec3 start = car->transform().position();
    steps(300);
    EXPECT_FALSE(car->m_running);
    EXPECT_EQ(car->transform().position().x, start.x);
    EXPECT_EQ(car->transform().position().y, start.y) << "no creep before the first touch";
    car->TouchDetected = true;
    steps(5);
    EXPECT_TRUE(car->m_running);
    EXPECT_GT(carY(), start.y);
    // Lifting the finger brakes to a creep; the car does not stand again.
    car->TouchDetected = false;
    // Two seconds is far more than braking to the floor needs, so the speed read next is the
    // settled creep.
    steps(100);
    EXPECT_TRUE(car->m_running);
    EXPECT_FLOAT_EQ(car->m_speed, car->m_MinSpeed);
    const float y = carY();
    steps(10);
    EXPECT_GT(carY(), y);
}

TEST_F(CarOnRoad, DrivesUpTheRoadAtItsSpeedAndLeavesThePieceItFinished) {
    build(2, 20.0f);
    car->TouchDetected = true;
    steps(100);
    EXPECT_FLOAT_EQ(car->transform().position().x, 0.0f);
    EXPECT_GT(carY(), 20.0f);
    EXPECT_EQ(car->piece(), 1);
    // The piece the car left has given up its path.
    frames(1);
    EXPECT_FALSE(roads->child(0)->getComponent<PathPoints>()->m_pathController);
    ASSERT_TRUE(stepUntil([&] { return !car->m_running; }));
    EXPECT_NEAR(carY(), 40.0f, 0.5f) << "stops where the road ends";
}

TEST_F(CarOnRoad, ACarStandingOnThePointItHeadsForStaysPutUntilItHasSpeed) {
    build(); // the car stands on the road's first point
    car->m_speed = 0.0f;
    // The stop flag keeps the speed at zero while the car is exactly on its target point. The
    // distance to that point is then zero, and a direction divided by it would turn the position
    // into NaN, which fails the equality checks below.
    car->stopAction = true;
    steps(5);
    EXPECT_EQ(car->transform().position().x, 0.0f);
    EXPECT_EQ(carY(), 0.0f);
    car->stopAction = false;
    car->m_speed = 1.0f;
    car->TouchDetected = true;
    steps(30);
    EXPECT_FLOAT_EQ(car->transform().position().x, 0.0f);
    EXPECT_GT(carY(), 0.5f);
}

TEST_F(CarOnRoad, AStopLineHoldsTheCarAtExactlyZero) {
    drive({{"PickUp", 6.0f}, {"Stop", 9.0f}}, true);
    ASSERT_TRUE(stepUntil([&] { return car->stopAction; }));
    EXPECT_TRUE(car->pickUpAction);
    EXPECT_EQ(car->m_speed, 0.0f);
    const float heldAt = carY();
    // The finger stays down for these two seconds, so they also show that touch cannot move a held
    // car. The counts below show that standing at the line does not fire it again.
    steps(100);
    EXPECT_EQ(car->m_speed, 0.0f);
    EXPECT_FLOAT_EQ(carY(), heldAt);
    EXPECT_EQ(played("PickUp"), 1);
    EXPECT_EQ(traced("\"ev\":\"line\",\"tag\":\"PickUp\""), 1);
    EXPECT_EQ(traced("\"ev\":\"line\",\"tag\":\"Stop\""), 1);
}

TEST_F(CarOnRoad, ADropLineSoundsTheDropOffAtItsStop) {
    drive({{"Drop", 6.0f}, {"Stop", 9.0f}}, true);
    ASSERT_TRUE(stepUntil([&] { return car->stopAction; }));
    EXPECT_TRUE(car->dropAction) << "no passenger on board: the drop waits";
    EXPECT_EQ(played("DropOff"), 1);
    EXPECT_EQ(played("PickUp"), 0);
}

TEST_F(CarOnRoad, APickUpOrDropLineLaysOneSkidMarkUnlessBrakingLaidOne) {
    struct Case {
        const char* tag;
        bool finger;
        float speed; // when the car meets the line
        int marks;
    };
    // In the last case the car is already braking from 20 when it reaches the line, so its one
    // mark comes from the braking and the line adds none. At 2 there is nothing to brake, so the
    // line has to lay the mark itself.
    for (const Case c : {Case{"PickUp", true, 20.0f, 1}, Case{"Drop", true, 20.0f, 1},
                         Case{"PickUp", false, 2.0f, 1}, Case{"PickUp", false, 20.0f, 1}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.finger ? " holding" : " braking"));
        clearWorld();
        trace.clear();
        drive({{c.tag, 4.0f}, {"Stop", 30.0f}}, c.finger);
        car->m_speed = c.speed;
        // The wait is on the pick-up flag for both tags, because a drop line sets it too.
        ASSERT_TRUE(stepUntil([&] { return car->pickUpAction; }));
        steps(5);
        EXPECT_EQ(skidMarks(), c.marks);
        EXPECT_TRUE(car->skidForPickUp || car->skidSpwned);
        ASSERT_TRUE(stepUntil([&] { return car->stopAction; }));
        EXPECT_EQ(skidMarks(), c.marks) << "the stop lays none";
    }
}

TEST_F(CarOnRoad, TheStartLineStartsTheCameraOnceAndTheCameraKeepsTheCarWhereItWas) {
    drive({{"Start", 3.0f}}, true);
    const Vec3 camera0 = cam->transform().position();
    // The wait ends on the very step that switches following on, before the camera has moved. The
    // offset measured next must therefore match the camera's original place relative to the car.
    ASSERT_TRUE(stepUntil([&] { return cam->followCamera; }));
    const Vec3 car0 = car->transform().position();
    const Vec3 offset = cam->transform().position() - car0;
    EXPECT_FLOAT_EQ(offset.x, camera0.x - car0.x);
    EXPECT_FLOAT_EQ(offset.y, camera0.y - car0.y);
    EXPECT_EQ(pulses(HapticKind::Light), 1);
    for (int i = 0; i < 5; ++i) {
        steps(20);
        frames(1); // the camera moves after the frame's updates
        const Vec3 now = cam->transform().position() - car->transform().position();
        EXPECT_NEAR(now.x, offset.x, 1e-4f);
        EXPECT_NEAR(now.y, offset.y, 1e-4f);
        EXPECT_FLOAT_EQ(cam->transform().position().z, -10.0f);
    }
    EXPECT_GT(carY(), car0.y + 5.0f);
    EXPECT_EQ(traced("\"tag\":\"Start\""), 1);
    EXPECT_EQ(pulses(HapticKind::Light), 1) << "the line fires once";
}

TEST_F(CarOnRoad, TheFinishCompletesTheLevelOnceHoweverOftenItIsCrossed) {
    store.setInt(ProgressKeys::CurrentLevel, 7);
    // An ordinary destination with two names to cycle through.
    GameObject* destination = world().createObject("Last Destination");
    destination->setTag("LastDestination");
    auto* ldc = destination->addComponent<LastDestinationControl>();
    ldc->FinalorNormal = 0;
    ldc->NormalMonumentName = {"Office", "School"};
    std::vector<std::string> log;
    engine.log().addSink([&log](std::string_view l) { log.emplace_back(l); });
    drive({{"Start", 3.0f}, {"Finish", 10.0f}, {"Finish", 14.0f}, {"Finish", 18.0f}}, true);
    hud->cityInfoIndex = 0;

    struct Crossing {
        float beyond;
        int normalLocation, newYorkShown;
    };
    // Each point is half a unit past a line. With two names, the destination index goes 1, 0, 1
    // over the three crossings, while the level stays at 8 after the first.
    for (const Crossing c : {Crossing{10.5f, 1, 1}, Crossing{14.5f, 0, 0}, Crossing{18.5f, 1, 1}}) {
        ASSERT_TRUE(stepUntil([&] { return carY() > c.beyond; }));
        steps(1);
        EXPECT_TRUE(car->LevelComplete);
        EXPECT_EQ(store.getInt(ProgressKeys::CurrentLevel), 8) << "at " << c.beyond;
        EXPECT_EQ(store.getInt(ProgressKeys::NormalLocationCount), c.normalLocation);
        EXPECT_EQ(store.getInt(ProgressKeys::NewYorkShown), c.newYorkShown);
        EXPECT_FALSE(cam->followCamera);
    }
    // The sound and the panel message repeat at each crossing, while the level advance and the
    // haptic pulse happen just at the first.
    EXPECT_EQ(played("Finish"), 3);
    EXPECT_LE(car->m_speed, 3.0f);
    EXPECT_EQ(pulses(HapticKind::Light), 2) << "the start and the first finish";
    int panelLines = 0;
    for (const std::string& l : log) {
        panelLines += l == "===>>> Game Over panel show ===>>> Finish Line  ===>>>  True" ? 1 : 0;
    }
    EXPECT_EQ(panelLines, 3);
}

TEST_F(CarOnRoad, KeysAtTheTopOfTheirRangeStayInItAtTheFinish) {
    struct Case {
        const char* key;
        int32_t after;
    };
    // The level stops at the top; the destination index wraps to the first.
    const Case cases[] = {{ProgressKeys::CurrentLevel, INT32_MAX},
                          {ProgressKeys::NormalLocationCount, 0}};
    store.setInt(ProgressKeys::CurrentLevel, INT32_MAX);
    // INT32_MAX is odd, so with two names it stands for index 1 and the next one is 0. Adding one
    // to either key without care would overflow.
    store.setInt(ProgressKeys::NormalLocationCount, INT32_MAX);
    GameObject* destination = world().createObject("Last Destination");
    destination->setTag("LastDestination");
    auto* ldc = destination->addComponent<LastDestinationControl>();
    ldc->FinalorNormal = 0;
    ldc->NormalMonumentName = {"Office", "School"};
    drive({{"Finish", 5.0f}}, true);
    hud->cityInfoIndex = 4;
    ASSERT_TRUE(stepUntil([&] { return car->LevelComplete; }));
    for (const Case& c : cases) {
        EXPECT_EQ(store.getInt(c.key), c.after) << c.key;
    }
}

TEST_F(CarOnRoad, FinishesOutsideTheFirstCityOrAtALandmarkLeaveTheirKeysAlone) {
    GameObject* destination = world().createObject("Last Destination");
    destination->setTag("LastDestination");
    auto* ldc = destination->addComponent<LastDestinationControl>();
    // This value marks a landmark, so the destination index is not written, and the city index of
    // 4 keeps the New York key unwritten too. The level still advances, from an absent key to 1.
    ldc->FinalorNormal = 1;
    ldc->NormalMonumentName = {"Office", "School"};
    drive({{"Finish", 5.0f}}, true);
    hud->cityInfoIndex = 4;
    ASSERT_TRUE(stepUntil([&] { return car->LevelComplete; }));
    EXPECT_FALSE(store.hasKey(ProgressKeys::NormalLocationCount));
    EXPECT_FALSE(store.hasKey(ProgressKeys::NewYorkShown));
    EXPECT_EQ(store.getInt(ProgressKeys::CurrentLevel), 1);
}

// Traffic: a solid box tagged "EnemyCar" that the car drives into.
class CarCrash : public CarOnRoad {
protected:
    GameObject* traffic(float y) {
        GameObject* o = world().createObject("Traffic Car");
        o->setTag("EnemyCar");
        o->transform().setPosition({0.0f, y, 0.0f});
        // A kinematic body moves only when told to, so a collision cannot push the traffic away
        // and change the case.
        o->addComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
        o->addComponent<BoxCollider2D>()->setSize({1.0f, 2.0f});
        return o;
    }
    GameObject* ring() { return world().find("CollisionCircle"); }
};

TEST_F(CarCrash, TrafficEndsTheRunWithRingAndSoundOnlyWhileRunning) {
    struct Case {
        const char* what;
        bool running, continueState, gameOver;
        bool ends, ring;
    };
    // A car that is not running still ends its run when hit, but without ring, sound or pulse.
    // During a second chance the contact changes nothing, and a run already over is not reported
    // as a crash again.
    for (const Case c : {Case{"running", true, false, false, true, true},
                         Case{"not running", false, false, false, true, false},
                         Case{"second chance", true, true, false, false, false},
                         Case{"already over", true, false, true, true, false}}) {
        SCOPED_TRACE(c.what);
        clearWorld();
        trace.clear();
        audio.played.clear();
        haptics.pulses.clear();
        build();
        // Parked traffic just ahead; a car that is not running is pushed into by it.
        GameObject* other = traffic(c.running ? 4.0f : 2.5f);
        car->m_running = c.running;
        car->ContinueState = c.continueState;
        car->GameOver = c.gameOver;
        // The drive has begun: the touch does not set a held car off again.
        car->cityPanelShown = true;
        car->TouchDetected = true;
        if (!c.running) {
            // The box is two units tall, so centred at 1.5 it reaches down to 0.5 and overlaps the
            // front of the car waiting at 0.
            other->getComponent<Rigidbody2D>()->MovePosition({0.0f, 1.5f});
        }
        steps(40);
        // The ring animates for 0.75 s, and 50 frames at 60 a second last about 0.83 s, so it is
        // fully grown and faded when read.
        frames(50);
        EXPECT_EQ(car->GameOver, c.ends);
        EXPECT_EQ(ring() != nullptr, c.ring);
        EXPECT_EQ(played("CarCrash"), c.ring ? 1 : 0);
        EXPECT_EQ(pulses(HapticKind::Medium), c.ring ? 1 : 0);
        const bool crashed = c.ends && !c.gameOver;
        EXPECT_EQ(traced("\"ev\":\"crash\""), crashed ? 1 : 0);
        if (crashed) {
            EXPECT_FALSE(car->m_running);
            EXPECT_FALSE(cam->followCamera);
        }
        if (GameObject* r = ring()) {
            EXPECT_NEAR(r->transform().localScale().x, 1.0f, 1e-4f) << "grown in 0.75 s";
            EXPECT_NEAR(r->getComponent<SpriteRenderer>()->alpha(), 0.0f, 1e-4f);
            EXPECT_EQ(r->getComponent<SpriteRenderer>()->sortingOrder, 7);
        }
    }
}

TEST_F(CarOnRoad, AFarePaysIntoTheDisplayAndFloatsUpAsText) {
    build();
    // This local canvas hides the fixture's member of the same name, so the run's cash is read
    // from the one created here.
    auto* hud = world().createObject("Game Canvas")->addComponent<GameCanvasControl>();
    store.setInt(ProgressKeys::Cash, 100);
    car->GiveMoney({1.0f, 2.0f, 0.0f}, 35);
    EXPECT_EQ(store.getInt(ProgressKeys::Cash), 135);
    EXPECT_EQ(hud->CashCollectedInThisRun, 35);
    EXPECT_EQ(played("Money"), 1);
    EXPECT_EQ(pulses(HapticKind::Light), 1);
    GameObject* label = world().find("Cash Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<TextMesh>()->text, "+35");
    // By now the text has risen one unit, from the payment's height of 2 to 3, and reached full
    // scale. The later wait covers its fade and removal.
    runUntil(engine.time().time() + 0.55);
    EXPECT_NEAR(label->transform().position().y, 3.0f, 1e-3f);
    EXPECT_NEAR(label->transform().localScale().x, 1.0f, 1e-3f);
    runUntil(engine.time().time() + 1.5);
    EXPECT_EQ(world().find("Cash Text"), nullptr) << "faded and gone";
}

TEST_F(CarOnRoad, APlainFollowerDrivesItsPresetPathAtItsOwnSpeedAndStopsAtTheEnd) {
    build(1, 10.0f);
    GameObject* pathObject = roads->child(0)->findChild("Path");
    // As a template would make it: configured before it wakes.
    world().beginBuild();
    GameObject* o = world().createObject("Follower");
    auto* follower = o->addComponent<TargetWalker>();
    follower->Character = false;
    follower->EnemyCarSpeed = 4.0f;
    follower->m_pathController = pathObject->getComponent<FollowPath>();
    std::vector<int> nodes;
    follower->OnChangeNode = [&nodes](int node, GameObject*) { nodes.push_back(node); };
    world().endBuild();
    frames(1);
    EXPECT_EQ(TargetWalker::Inst, car) << "the player's car stays the car";
    // One second at speed 4 puts the follower at height 4, with none of the acceleration the
    // player's car has.
    steps(50);
    EXPECT_NEAR(o->transform().position().y, 4.0f, 0.1f);
    ASSERT_TRUE(stepUntil([&] { return !follower->m_running; }));
    EXPECT_NEAR(o->transform().position().y, 10.0f, 1e-3f);
    // The path's single change of node is reported once, and reaching the end completes no level,
    // since this follower is not the player's car.
    EXPECT_EQ(nodes, std::vector<int>{1});
    EXPECT_FALSE(follower->LevelComplete);

    // Told to head for a point its path does not have, it stops where it is.
    follower->m_running = true;
    follower->m_currentNode = 7;
    steps(2);
    EXPECT_FALSE(follower->m_running);
    EXPECT_NEAR(o->transform().position().y, 10.0f, 1e-3f);
}

} // namespace
} // namespace cs::test
