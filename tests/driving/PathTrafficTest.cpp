#include "TrafficFixture.h"

#include "driving/EnemyCarControl.h"
#include "driving/EnemyCarFollowScript.h"
#include "platform/math/Angles.h"
#include "road/FollowPath.h"
#include "road/NodePath.h"
#include "road/RoadPainter.h"
#include "road/RoadSurface.h"

#include <cmath>
#include <string>
#include <vector>

namespace cs::test {

namespace {

// A spawner on a curve: every release is a new car (never one from the pool) that follows
// the curve's points to its end, and the template cycle starts again at its second entry
// after the first pass.
TEST_F(TrafficTest, APathSpawnerSendsNewCarsAlongItsCurve) {
    build();
    car->Stop();
    car->transform().setPosition({0.0f, -40.0f, 0.0f});
    store.setInt(ProgressKeys::CurrentLevel, 1);
    GameObject* pathObject = world().createObject("Curve");
    auto* path = pathObject->addComponent<FollowPath>();
    path->setLoop(false);
    path->segmentsForCurve = 6;
    const std::vector<Vec3> nodes = {{10.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}};
    for (const Vec3& at : nodes) {
        GameObject* node = world().createObject("Node", pathObject);
        node->transform().setPosition(at);
        auto* handles = node->addComponent<NodePath>();
        handles->handler1 = at + Vec3{1.0f, 0.0f, 0.0f};
        handles->handler2 = at - Vec3{1.0f, 0.0f, 0.0f};
        path->points.emplace_back(node);
    }
    // Configured before it wakes, as a template is.
    const std::vector<TemplateId> kinds = traffic.cars;
    const TemplateId spawnerTemplate =
        engine.templates().add("Path Spawner", [kinds, path](World& w) {
            GameObject* o = w.createObject("Path Spawner");
            o->transform().setPosition({12.0f, 0.0f, 0.0f});
            o->transform().setRotation(90.0f);
            auto* spawner = o->addComponent<CarSpawner>();
            spawner->EnemmyCars = kinds;
            spawner->followPath = true;
            spawner->m_pathController = path;
            return o;
        });
    auto* s = engine.templates().spawn(spawnerTemplate)->getComponent<CarSpawner>();
    s->EnemyCarsContainer = world().createObject("Enemy Cars");
    frames(1);
    const int range = s->spawnRange;
    ASSERT_EQ(range, 9);
    std::vector<std::string> looks;
    for (int i = 0; i < range * 2; ++i) {
        s->SpawnCar();
        s->stopSpawnCar();
        looks.push_back(s->EnemyCar->name());
    }
    EXPECT_EQ(static_cast<int>(s->CarsSpawned.size()), range * 2) << "never pooled";
    // Kinds 1 to 8 again, from the tenth release on.
    for (int i = 1; i < range; ++i) {
        EXPECT_EQ(looks[static_cast<size_t>(range + i - 1)], looks[static_cast<size_t>(i)]) << i;
    }
    GameObject* first = s->CarsSpawned.front().get();
    auto* follow = first->getComponent<EnemyCarFollowScript>();
    ASSERT_TRUE(follow->isActiveAndEnabled());
    EXPECT_TRUE(first->getComponent<EnemyCarControl>()->followPath);
    ASSERT_TRUE(stepUntil([&] { return !follow->running; }, 2000));
    const Vec3 end = first->transform().position();
    EXPECT_NEAR(end.x, 0.0f, 0.3f);
    EXPECT_NEAR(end.y, 4.0f, 0.3f);
}

// Crossing 33's cars bend away beyond the road they cross.
constexpr int kBendingAway = 33;

// Its cars come in from the left straight along the crossing's x axis, over the road and
// on until their tails are off its far kerb, then turn smoothly down the painted side road
// and are destroyed on the way out (never pooled), each with its "destroyed" event.
TEST_F(TrafficTest, ABendingAwayCarCrossesStraightThenFollowsThePaintedBendOut) {
    build();
    car->Stop();
    car->transform().setPosition({0.0f, -40.0f, 0.0f});
    CrossingControl* control = crossing(kBendingAway);
    const std::vector<CarSpawner*> s = spawners(*control);
    ASSERT_EQ(s.size(), 1u);
    ASSERT_TRUE(s[0]->followPath && s[0]->m_pathController);
    const Transform& frame = control->transform();
    // The path starts at the spawner and keeps to the lane until past the far kerb.
    FollowPath* path = s[0]->m_pathController.get();
    const std::vector<Vec3> points = path->GetBerzierPoints(path->segmentsForCurve);
    ASSERT_GE(points.size(), 4u);
    EXPECT_LT(Vec3::distance(points.front(), s[0]->transform().position()), 1e-3f);
    constexpr float kAcross = 2.7f; // the turn starts once the longest car's tail is off the kerb
    constexpr float kViewSide = 4.5f;
    for (const Vec3& p : points) {
        const Vec3 local = frame.inverseTransformPoint(p);
        if (local.x <= kAcross) {
            EXPECT_NEAR(local.y, 0.0f, 1e-3f) << local.x;
        }
    }
    const GameObject* bend = control->gameObject().findChild("Side Road Bend");
    ASSERT_NE(bend, nullptr);
    std::vector<Vec3> painted;
    for (const Vec2& p : bend->getComponent<RoadPainter>()->ownLine) {
        painted.push_back(bend->transform().transformPoint({p.x, p.y, 0.0f}));
    }

    control->StartSpawningCar();
    const ObjectRef first = s[0]->EnemyCar;
    ASSERT_TRUE(first);
    Vec3 last{};
    float heading = first->transform().rotation();
    float sharpest = 0.0f;
    float offRoad = 0.0f;
    float offLane = 0.0f;
    for (int step = 0; step < 1200 && first; ++step) {
        const Vec3 local = frame.inverseTransformPoint(first->transform().position());
        // Its body takes up the spawner's turn over the first steps, far out of view.
        const bool inView = local.x > -kViewSide;
        if (local.x <= kAcross - 0.3f) {
            offLane = std::max(offLane, std::fabs(local.y));
            if (inView) {
                // Nose along the lane, to +x.
                EXPECT_NEAR(foldDegrees(first->transform().rotation()), -90.0f, 0.5f) << local.x;
            }
        } else {
            const Vec2 at = first->transform().position().xy();
            offRoad = std::max(offRoad, RoadSurface::nearestOn(painted, at).distance);
        }
        const float now = first->transform().rotation();
        if (inView) {
            sharpest = std::max(sharpest, std::fabs(turnDegrees(heading, now)));
        }
        heading = now;
        last = local;
        steps(1);
    }
    ASSERT_FALSE(first) << "the car is taken off the road";
    EXPECT_LT(offLane, 1e-3f);
    EXPECT_LT(offRoad, 0.15f) << "the car keeps to the painted bend";
    EXPECT_LT(sharpest, 8.0f) << "degrees of turn in one step";
    EXPECT_NEAR(std::fabs(foldDegrees(heading)), 180.0f, 5.0f) << "it leaves heading down";
    EXPECT_LT(last.y, -3.6f) << "destroyed on the way out, below the turn";
    EXPECT_GE(traced("\"what\":\"destroyed\",\"crossing\":33,\"spawner\":0"), 1);
    EXPECT_EQ(traced("\"what\":\"pooled\""), 0);
    EXPECT_EQ(traced("\"what\":\"spawn\",\"crossing\":33,\"spawner\":0,\"reused\":false"),
              traced("\"what\":\"spawn\""));
}

// A bending-away car that meets the player's car on the crossing stops there and reports
// the crash for its crossing, once.
TEST_F(TrafficTest, ABendingAwayCarHittingThePlayerStopsAndIsReported) {
    GameManager* manager = coordinator();
    build();
    car->Stop();
    CrossingControl* control = crossing(kBendingAway);
    control->StartSpawningCar();
    const ObjectRef first = spawners(*control).front()->EnemyCar;
    ASSERT_TRUE(stepUntil([&] { return !manager->HitByCarEnemy.empty(); }, 900));
    control->StopSpawningCar();
    EXPECT_EQ(manager->HitByCarEnemy.front().get(), first.get());
    EXPECT_EQ(manager->DeadCrossing.get(), control);
    EXPECT_FALSE(first->getComponent<EnemyCarFollowScript>()->running);
    const Vec3 at = first->transform().position();
    steps(60);
    EXPECT_LT(Vec3::distance(first->transform().position(), at), 0.05f) << "it stays put";
    EXPECT_EQ(traced("\"what\":\"hit\",\"crossing\":33,\"spawner\":0"), 1);
}

} // namespace
} // namespace cs::test
