#include "../driving/TrafficFixture.h"

#include "driving/EnemyCarControl.h"
#include "driving/EnemyCarFollowScript.h"
#include "road/TrainSpwaner.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace cs::test {

namespace {

using CrossingTraffic = TrafficTest;

// Crossing 37 is a railway crossing; 33's cars bend away beyond the road.
constexpr int kRailway = 37;
constexpr int kBendingAway = 33;

TEST_F(CrossingTraffic, TheThirdAndFourthTrainsReuseTheFirstAndSecond) {
    build();
    TrainSpwaner* trains = crossing(kRailway)->TS.get();
    ASSERT_NE(trains, nullptr);
    std::vector<GameObject*> sent;
    for (int i = 0; i < 4; ++i) {
        trains->SpawnTrain();
        trains->StopSpawnTrain();
        sent.push_back(trains->newtrain.get());
        steps(5);
    }
    ASSERT_EQ(trains->Trains.size(), 2u);
    EXPECT_NE(sent[0], sent[1]);
    EXPECT_EQ(sent[2], sent[0]);
    EXPECT_EQ(sent[3], sent[1]);
    EXPECT_EQ(traced("\"train\":\"launched\""), 2);
    EXPECT_EQ(traced("\"train\":\"reused\""), 2);
}

TEST_F(CrossingTraffic, ATrainSetsOffSixUnitsFromItsSpawnerByRotation) {
    struct Case {
        int rotation;
        Vec3 offset;
    };
    const std::vector<Case> cases = {
        {0, {0.0f, -6.0f, 0.0f}},   {90, {6.0f, 0.0f, 0.0f}}, {180, {0.0f, 6.0f, 0.0f}},
        {-90, {-6.0f, 0.0f, 0.0f}}, {45, {6.0f, 0.0f, 0.0f}}, {270, {6.0f, 0.0f, 0.0f}},
    };
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation));
        GameObject* o = world().createObject("Train Spawner");
        o->transform().setPosition({1.0f, 2.0f, 0.0f});
        o->transform().setRotation(30.0f);
        auto* trains = o->addComponent<TrainSpwaner>();
        trains->train = traffic.train;
        trains->rotation = c.rotation;
        trains->SpawnTrain();
        trains->StopSpawnTrain();
        const GameObject* train = trains->newtrain.get();
        ASSERT_NE(train, nullptr);
        const Vec3 at = train->transform().position();
        EXPECT_NEAR(at.x, 1.0f + c.offset.x, 1e-4f);
        EXPECT_NEAR(at.y, 2.0f + c.offset.y, 1e-4f);
        EXPECT_FLOAT_EQ(train->transform().rotation(), 30.0f);
        world().destroy(o);
        world().destroy(trains->newtrain.get());
        frames(1);
    }
}

TEST_F(CrossingTraffic, ARailwayCrossingNeverStartsItsCarSpawners) {
    build();
    CrossingControl* rail = crossing(kRailway);
    // A car spawner handed to a railway crossing all the same.
    GameObject* extra = world().createObject("Car Spawner");
    auto* spawner = extra->addComponent<CarSpawner>();
    spawner->EnemmyCars = traffic.cars;
    rail->CarSpawners.emplace_back(spawner);
    rail->setCrossingParameters(container, car);
    rail->StartSpawningCar();
    steps(500);
    rail->StopSpawningCar();
    EXPECT_TRUE(spawner->CarsSpawned.empty());
    EXPECT_FALSE(spawner->isInvoking());
    EXPECT_EQ(traced("\"what\":\"spawn\""), 0);
    EXPECT_GE(traced("\"train\":\"launched\""), 1);
}

// Every template sends traffic that appears beyond the edge of the view and leaves
// beyond the other: the view reaches about 14 units from the car along the road and 4.5
// to the side, so a car or train is at least that far from the crossing's middle, all of
// its length, when it appears and when it is put back in the pool. A car that bends away
// beyond the road (a path spawner's) is gone once all of it is beside the view of the road
// it crossed; it is destroyed there, before its path ends.
TEST_F(CrossingTraffic, EveryCrossingSendsTrafficFromOutOfViewToOutOfView) {
    constexpr float kViewReach = 14.0f;
    constexpr float kViewSide = 4.5f;
    for (int index = 0; index < 43; ++index) {
        SCOPED_TRACE("crossing " + std::to_string(index));
        build();
        car->Stop();
        car->transform().setPosition({0.0f, -40.0f, 0.0f});
        CrossingControl* control = crossing(index);
        bool bends = false;
        for (const CarSpawner* s : spawners(*control)) {
            bends = bends || s->followPath;
        }
        control->StartSpawningCar();
        GameObject* box = container.get();
        // Each car in sight of the test, with where it was at the last step.
        struct Seen {
            ObjectRef car;
            float reach;  // its nearest end from the middle, along the crossing's x axis
            float beside; // how far all of it is to one side of the crossed road
        };
        std::vector<Seen> active;
        int appeared = 0;
        int left = 0;
        // Travel is along the crossing's x axis, the body's length along its own up.
        const auto measure = [&](const GameObject* c) {
            const auto* collider = c->getComponent<BoxCollider2D>();
            const Vec2 half = collider->size() * 0.5f;
            float nearest = 1e9f;
            float lo = 1e9f;
            float hi = -1e9f;
            for (const Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y},
                                      Vec2{-half.x, half.y}, Vec2{half.x, half.y}}) {
                const Vec3 at = c->transform().transformPoint(
                    {corner.x + collider->offset().x, corner.y + collider->offset().y, 0.0f});
                const float x = control->transform().inverseTransformPoint(at).x;
                nearest = std::min(nearest, std::fabs(x));
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            const float beside = lo > 0.0f ? lo : (hi < 0.0f ? -hi : 0.0f);
            return Seen{ObjectRef(const_cast<GameObject*>(c)), nearest, beside};
        };
        const auto outOfView = [&](const Seen& s) {
            return s.reach >= kViewReach || (bends && s.beside >= kViewSide);
        };
        for (int step = 0; step < 1500; ++step) {
            steps(1);
            for (auto it = active.begin(); it != active.end();) {
                const GameObject* c = it->car.get();
                if (c == nullptr || !c->activeSelf()) {
                    ++left;
                    EXPECT_TRUE(outOfView(*it)) << "traffic vanishes in view, " << it->reach
                                                << " along and " << it->beside << " beside";
                    it = active.erase(it);
                } else {
                    *it = measure(c);
                    ++it;
                }
            }
            for (GameObject* c : box->children()) {
                const bool was = std::find_if(active.begin(), active.end(), [c](const Seen& s) {
                                     return s.car == ObjectRef(c);
                                 }) != active.end();
                if (c->activeSelf() && !was && !c->destroyed()) {
                    ++appeared;
                    const Seen s = measure(c);
                    EXPECT_GE(s.reach, kViewReach) << c->name() << " appears in view";
                    active.push_back(s);
                }
            }
        }
        EXPECT_GE(appeared, 2);
        EXPECT_GE(left, 1) << "traffic leaves the road";
        for (const Seen& s : active) {
            const auto* follow = s.car->getComponent<EnemyCarFollowScript>();
            EXPECT_FALSE(s.car->getComponent<EnemyCarControl>()->followPath && !follow->running)
                << "a car stands at the end of its path";
        }
        if (control->TS) {
            EXPECT_EQ(traced("\"what\":\"spawn\""), 0);
        }
        control->StopSpawningCar();
        trace.clear();
        clearWorld();
    }
}

TEST_F(CrossingTraffic, ClearingACrossingRemovesItsCarsAndStopsIt) {
    for (const int index : {4, kRailway, kBendingAway}) {
        SCOPED_TRACE("crossing " + std::to_string(index));
        build();
        car->Stop();
        car->transform().setPosition({0.0f, -30.0f, 0.0f});
        CrossingControl* control = crossing(index);
        control->StartSpawningCar();
        steps(400);
        control->destoryTheCrossingCar();
        control->destoryTheCrossingCar(); // what is gone already is skipped
        frames(1);
        EXPECT_TRUE(container->children().empty());
        const size_t lines = trace.size();
        steps(600);
        for (size_t i = lines; i < trace.size(); ++i) {
            EXPECT_EQ(trace[i].find("\"ev\":\"traffic\""), std::string::npos) << trace[i];
        }
        trace.clear();
        clearWorld();
    }
}

} // namespace
} // namespace cs::test
