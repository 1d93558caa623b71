#include "TrafficFixture.h"

#include "driving/EnemyCarControl.h"
#include "driving/EnemyCarFollowScript.h"
#include "road/FollowPath.h"
#include "road/NodePath.h"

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

} // namespace
} // namespace cs::test
