#include "TrafficFixture.h"

#include "content/GameLayers.h"
#include "content/RoadsideTemplates.h"
#include "content/TrafficTemplates.h"
#include "driving/CarSpawner.h"
#include "driving/EnemyCarControl.h"
#include "driving/EnemyCarDetector.h"
#include "driving/PoliceCarLightControl.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "platform/audio/AudioSource.h"
#include "road/CrossingControl.h"
#include "road/TrainSpwaner.h"

#include <cmath>
#include <string>
#include <vector>

namespace cs::test {

namespace {

// Crossing 42 has two consecutive spawners, crossing 4 two plain ones, crossing 0 one.
TEST_F(TrafficTest, CarKindsAndPausesFollowTheLevel) {
    struct Case {
        int level;
        int crossing;
        int kinds;
        float min, max;
    };
    // After level 10 the pause shrinks by 0.01 a level down to the values of level 60: level 35
    // gives 1.6 - 25 * 0.01 = 1.35, and level 90 still gives 1.1. At levels 11 and 60 the
    // consecutive spawners of crossing 42 stretch the minimum by 1.2 and the maximum by 1.1, while
    // at level 1 they keep the plain pause.
    const std::vector<Case> cases = {
        {1, 0, 9, 1.6f, 2.6f},
        {1, 42, 9, 1.6f, 2.6f},
        {10, 4, 11, 1.6f, 2.6f},
        {11, 4, 11, 1.59f, 2.59f},
        {11, 42, 11, 1.59f * 1.2f, 2.59f * 1.1f},
        {35, 0, 11, 1.35f, 2.35f},
        {60, 4, 11, 1.1f, 2.1f},
        {60, 42, 11, 1.1f * 1.2f, 2.1f * 1.1f},
        {90, 0, 11, 1.1f, 2.1f},
    };
    // The truck has to stay last, because the tests find it with cars.back(). The largest plain
    // mix of 11 is then the whole list without it.
    ASSERT_EQ(traffic.cars.size(), 12u); // eleven cars and the truck
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " crossing " +
                     std::to_string(c.crossing));
        build();
        CrossingControl* control = crossing(c.crossing, c.level);
        for (CarSpawner* s : spawners(*control)) {
            EXPECT_EQ(s->consecutiveSpawner, c.crossing == 42);
            EXPECT_EQ(s->spawnRange, c.kinds);
            EXPECT_EQ(static_cast<int>(s->CarsToSpawn.size()), c.kinds);
            EXPECT_NEAR(s->spawnRateMin, c.min, 1e-4f);
            EXPECT_NEAR(s->SpawnRateMax, c.max, 1e-4f);
            // The truck is not among the plain kinds.
            for (const TemplateId t : s->CarsToSpawn) {
                EXPECT_NE(t, traffic.cars.back());
            }
        }
        // The next case calls build() again, so the world of this one has to go first.
        clearWorld();
    }
}

// The police car carries its light bar; the beams sweep round at 10 degrees a second.
TEST_F(TrafficTest, PoliceBeamsTurnTenDegreesASecond) {
    GameObject* police = engine.templates().spawn(traffic.cars[TrafficTemplates::kCarKinds - 1]);
    ASSERT_NE(police, nullptr);
    police->getComponent<EnemyCarControl>()->hitByCar = true; // stands still
    GameObject* bar = police->findChild("Lights");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getComponent<PoliceCarLightControl>(), nullptr);
    ASSERT_EQ(bar->childCount(), 2u);
    const float before[2] = {bar->child(0)->transform().localRotation(),
                             bar->child(1)->transform().localRotation()};
    frames(60);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(bar->child(i)->transform().localRotation() - before[i], 10.0f, 0.01f) << i;
    }
}

// A train blows its horn 0.75 s after it sets off, on its own sound source: the sound
// player's effects do not include the horn. The source is at 0.75 while the train is within
// 13 units of the player's car and falls by 0.5 a second beyond, also while the horn sounds;
// with sound off it is silent and the horn is not blown.
TEST_F(TrafficTest, TheTrainsHornSoundsOnItsOwnSourceAtTheTrainsVolume) {
    struct Case {
        const char* what;
        bool soundOn;
        float away;         // from the player's car when it sets off
        const char* traced; // the horn's trace line, or none
    };
    const Case cases[] = {
        {"near", true, 10.0f, R"("name":"TrainHorn","volume":0.75,"source":"ASTrain")"},
        {"far", true, 30.0f, R"("name":"TrainHorn","volume":0,"source":"ASTrain")"},
        {"sound off", false, 10.0f, nullptr},
    };
    build();
    steps(1);
    coordinator()->Car = car;
    audio.setTrace(&engine.trace());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.setInt(ProgressKeys::Audio, c.soundOn ? 0 : 1);
        trace.clear();
        audio.played.clear();
        GameObject* train = engine.templates().spawn(
            traffic.train, car->transform().position() + Vec3{c.away, 0.0f, 0.0f}, 0.0f);
        ASSERT_NE(train, nullptr);
        auto* control = train->getComponent<EnemyCarControl>();
        control->hitByCar = true; // it stands where it is put
        AudioSource* source = control->ASTrain.get();
        ASSERT_NE(source, nullptr);
        runUntil(engine.time().time() + 0.7);
        EXPECT_EQ(traced("TrainHorn"), 0) << "not before 0.75 s";
        runUntil(engine.time().time() + 0.1);
        EXPECT_EQ(traced("TrainHorn"), c.traced != nullptr ? 1 : 0);
        if (c.traced != nullptr) {
            EXPECT_EQ(traced(c.traced), 1);
        }
        EXPECT_EQ(played("TrainHorn"), c.traced != nullptr ? 1 : 0);
        // Comes near, then goes off: loud at once, then fading 0.5 a second.
        train->transform().setPosition(car->transform().position() + Vec3{5.0f, 0.0f, 0.0f});
        steps(2);
        EXPECT_FLOAT_EQ(source->volume(), c.soundOn ? 0.75f : 0.0f);
        train->transform().setPosition(car->transform().position() + Vec3{40.0f, 0.0f, 0.0f});
        steps(50); // one second of fixed steps
        EXPECT_NEAR(source->volume(), c.soundOn ? 0.25f : 0.0f, 0.011f);
        world().destroy(train);
        steps(1);
    }
    store.setInt(ProgressKeys::Audio, 0);
}

TEST_F(TrafficTest, ATruckSpawnerAddsTheTruckToTheMix) {
    build();
    // Crossing 10 is a truck crossing (its spawner is made with the truck on).
    CrossingControl* control = crossing(10, 1);
    std::vector<CarSpawner*> s = spawners(*control);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(s[0]->spawnTruck);
    // Nine plain kinds at level 1 plus the truck make ten.
    EXPECT_EQ(s[0]->spawnRange, 10);
    EXPECT_NE(std::find(s[0]->CarsToSpawn.begin(), s[0]->CarsToSpawn.end(), traffic.cars.back()),
              s[0]->CarsToSpawn.end());
}

// A random speed is drawn at each release, so the test releases 60 cars and checks the pause
// against the speed that came out.
TEST_F(TrafficTest, ASlowCarIsFollowedByALongerPause) {
    build();
    CarSpawner* s = spawners(*crossing(0, 1)).front();
    int slow = 0;
    int fast = 0;
    for (int i = 0; i < 60; ++i) {
        s->SpawnCar();
        const float speed = s->EnemyCar->getComponent<EnemyCarControl>()->speed;
        // Slow means below the middle of the spawner's own speed range.
        const bool isSlow = speed < (s->MinCarSpeed + s->MaxCarSpeed) * 0.5f;
        (isSlow ? slow : fast) += 1;
        EXPECT_LE(s->SpawnRate, s->SpawnRateMax);
        // A slow car doubles the lower bound, capped at the maximum. With the level 1 pause of 1.6
        // to 2.6 that is min(3.2, 2.6) = 2.6, so together with the check above the pause after a
        // slow car must be exactly 2.6.
        EXPECT_GE(s->SpawnRate,
                  isSlow ? std::min(s->spawnRateMin * 2.0f, s->SpawnRateMax) : s->spawnRateMin)
            << "release " << i << " speed " << speed;
    }
    // Both kinds must have turned up, or one branch of the bound above was not tested.
    EXPECT_GT(slow, 0);
    EXPECT_GT(fast, 0);
}

TEST_F(TrafficTest, CarsReleasedFasterThanTheyLeaveAreTakenBackInTurn) {
    build();
    CarSpawner* s = spawners(*crossing(0, 1)).front();
    const Vec3 spawnAt = s->transform().position();
    const int range = s->spawnRange;
    // Released by hand, the schedule cancelled each time.
    for (int i = 0; i < range; ++i) {
        s->SpawnCar();
        s->stopSpawnCar();
        steps(10); // each car drives on a little before the next comes
    }
    // Fatal on purpose: the loop below indexes CarsSpawned up to range - 1.
    ASSERT_EQ(static_cast<int>(s->CarsSpawned.size()), range);
    // With a range of 9 this covers releases 9 to 20: one full round of reuse and the first three
    // cars of the next, which shows that the turn wraps around more than once.
    for (int i = range; i < range * 2 + 3; ++i) {
        s->SpawnCar();
        s->stopSpawnCar();
        EXPECT_EQ(static_cast<int>(s->CarsSpawned.size()), range) << "no new car once all are out";
        // Cars come back in the order they were first made: with a range of 9, releases 9 and 18
        // both take car 0, and release 20 takes car 2.
        GameObject* expected = s->CarsSpawned[static_cast<size_t>(i % range)].get();
        EXPECT_EQ(s->EnemyCar.get(), expected) << "release " << i;
        EXPECT_EQ(expected->transform().position(), spawnAt) << "back at the spawn point";
        steps(10);
    }
}

TEST_F(TrafficTest, ACarBehindKeepsTheSpeedOfTheCarAheadWhenItClosesUp) {
    build();
    CarSpawner* s = spawners(*crossing(0, 1)).front();
    s->SpawnCar();
    EnemyCarControl* ahead = s->EnemyCar->getComponent<EnemyCarControl>();
    steps(40);
    s->SpawnCar();
    EnemyCarControl* behind = s->EnemyCar->getComponent<EnemyCarControl>();
    steps(1);
    // FixedSpeed is set by hand on both cars so that the one behind surely catches up, whatever
    // speeds they were released with.
    ahead->FixedSpeed = 2.0f;
    behind->FixedSpeed = 6.0f;
    // The exact comparison holds only if the follower takes over the value of the car ahead; a
    // speed that merely drew near 2.0 would run into the limit of 600 steps.
    ASSERT_TRUE(stepUntil([&] { return behind->speed == 2.0f; }, 600));
    const float gap = (ahead->transform().position() - behind->transform().position()).length();
    EXPECT_LT(gap, EnemyCarControl::kFollowDistance);
    // Time enough to show that the gap settles near the follow distance instead of closing further
    // or opening up again.
    steps(200);
    const float later = (ahead->transform().position() - behind->transform().position()).length();
    EXPECT_NEAR(later, EnemyCarControl::kFollowDistance, 0.2f) << "it hovers behind";
}

TEST_F(TrafficTest, ACarTouchingThePlayerTwiceIsRecordedOnce) {
    // The coordinator is made before the world is built, and its HitByCarEnemy list and
    // DeadCrossing are where the crash is recorded.
    GameManager* manager = coordinator();
    build();
    car->Stop();
    CrossingControl* control = crossing(0, 1);
    CarSpawner* s = spawners(*control).front();
    // The spawner is moved close to the stopped player, so the released car runs into it within
    // the 200 steps allowed.
    s->transform().setPosition({3.0f, 0.0f, 0.0f});
    s->SpawnCar();
    // This local hides the traffic that the other tests read their car templates from.
    GameObject* traffic = s->EnemyCar.get();
    ASSERT_TRUE(stepUntil([&] { return !manager->HitByCarEnemy.empty(); }, 200));
    EXPECT_TRUE(car->DeadCrossingSet);
    EXPECT_EQ(manager->DeadCrossing.get(), control);
    EXPECT_TRUE(traffic->getComponent<EnemyCarControl>()->hitByCar);
    // Apart, and into the car again.
    traffic->transform().setPosition({3.0f, 0.0f, 0.0f});
    steps(2);
    traffic->transform().setPosition({0.0f, 0.0f, 0.0f});
    steps(2);
    EXPECT_EQ(manager->HitByCarEnemy.size(), 1u);
    // The two counts belong together: one hit in the whole trace, and that one names crossing 0
    // and spawner 0.
    EXPECT_EQ(traced("\"what\":\"hit\""), 1);
    EXPECT_EQ(traced("\"what\":\"hit\",\"crossing\":0,\"spawner\":0"), 1);
}

TEST_F(TrafficTest, TheBeepSoundsOncePerCarAndNeverAfterTheFinishOrACrash) {
    struct Case {
        const char* name;
        bool finished;
        bool crashed;
        int beeps;
    };
    const std::vector<Case> cases = {
        {"playing", false, false, 1},
        {"finished", true, false, 0},
        {"crashed", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        // The player stands still, so the distance to the other car changes only where the test
        // moves it.
        car->Stop();
        car->LevelComplete = c.finished;
        car->GameOver = c.crashed;
        // A car on a fly-over is on another layer and never beeps; this one is in front.
        GameObject* other = engine.templates().spawn(traffic.cars.front());
        other->transform().setPosition({0.0f, 2.5f, 0.0f});
        other->transform().setRotation(90.0f);
        // With no speed of its own the car stays 2.5 ahead until the test moves it.
        other->getComponent<EnemyCarControl>()->speed = 0.0f;
        steps(5);
        EXPECT_EQ(played("Beep"), c.beeps);
        // Out of reach and back: the same car beeps no more.
        other->transform().setPosition({0.0f, 10.0f, 0.0f});
        steps(5);
        other->transform().setPosition({0.0f, 2.5f, 0.0f});
        steps(5);
        EXPECT_EQ(played("Beep"), c.beeps);
        EXPECT_EQ(traced("\"what\":\"beep\""), c.beeps);
        // Sounds and trace outlast clearWorld(), so they are emptied here to let the next case
        // count from zero.
        audio.played.clear();
        trace.clear();
        clearWorld();
    }
}

} // namespace
} // namespace cs::test
