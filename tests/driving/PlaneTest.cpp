#include "../game/GameSceneFixture.h"

#include "content/PlaneTemplates.h"
#include "driving/PlaneController.h"
#include "driving/Plane_Movement.h"
#include "platform/core/Ref.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace cs::test {
namespace {

class PlaneTest : public EngineTest {
protected:
    void SetUp() override {
        car = world().createObject("Car");
        car->setTag("Car");
        car->transform().setPosition(kCarAt);
        controllerObject = PlaneTemplates::buildController(world(), plane());
    }
    TemplateId plane() { return PlaneTemplates::registerPlane(engine.templates()); }
    PlaneController& controller() { return *controllerObject->getComponent<PlaneController>(); }
    std::vector<GameObject*> planes() const {
        std::vector<GameObject*> out;
        for (GameObject* c : controllerObject->children()) {
            if (c->getComponent<Plane_Movement>() != nullptr) {
                out.push_back(c);
            }
        }
        return out;
    }

    static constexpr Vec3 kCarAt{10.0f, 20.0f, 0.0f};
    GameObject* car = nullptr;
    GameObject* controllerObject = nullptr;
};

TEST_F(PlaneTest, NoPlaneUntilTheStartLineSwitchesTheSpawnerOn) {
    frames(600);
    EXPECT_TRUE(planes().empty());
    EXPECT_EQ(PlaneController::Inst, nullptr);
}

// Each attempt: a side at random, the spawner just off that side of the screen at the car's
// height give or take a whole unit or two, and a plane one time in three. Each plane flies
// 3, 4 or 5 units a second, heading right within 45 degrees from the left, left from the
// right.
TEST_F(PlaneTest, AttemptsPickASideBesideTheCarAndAPlaneOneTimeInThree) {
    controller().initTime = 0.5f;
    controllerObject->setActive(true);
    frames(1);
    EXPECT_EQ(&controller(), PlaneController::Inst);
    EXPECT_EQ(controller().CarRef.get(), car);

    const int attempts = 300;
    std::map<int, std::set<float>> heightsBySide; // side -> spawner y minus car y
    std::set<std::pair<uint32_t, uint32_t>> seen; // object handles
    std::vector<std::pair<ObjectRef, int>> fresh; // planes made last frame, with their side
    std::set<int> speeds;
    int made = 0;
    for (int f = 0; f < attempts * 30; ++f) {
        const Vec3 at = controllerObject->transform().position();
        const int side = controller().Side;
        ASSERT_TRUE(side == 1 || side == 2);
        EXPECT_EQ(at.x - kCarAt.x, side == 1 ? -6.0f : 6.0f);
        heightsBySide[side].insert(at.y - kCarAt.y);
        for (auto& [ref, planeSide] : fresh) {
            GameObject* p = ref.get();
            ASSERT_NE(p, nullptr);
            speeds.insert(p->getComponent<Plane_Movement>()->speed);
            const float heading = p->transform().rotation();
            EXPECT_EQ(heading, std::round(heading));
            if (planeSide == 1) {
                EXPECT_GE(heading, -134.0f);
                EXPECT_LE(heading, -45.0f);
            } else {
                EXPECT_GE(heading, 45.0f);
                EXPECT_LE(heading, 134.0f);
            }
        }
        fresh.clear();
        for (GameObject* p : planes()) {
            if (seen.insert({p->handle().index, p->handle().generation}).second) {
                ++made;
                EXPECT_EQ(p->transform().position(), at) << "made where the spawner is";
                fresh.emplace_back(p, side);
            }
        }
        frames(1);
    }
    EXPECT_EQ(heightsBySide[1], (std::set<float>{0.0f, 1.0f}));
    EXPECT_EQ(heightsBySide[2], (std::set<float>{-1.0f, 0.0f, 1.0f, 2.0f}));
    EXPECT_GT(made, attempts / 3 - 30);
    EXPECT_LT(made, attempts / 3 + 30);
    EXPECT_EQ(speeds, (std::set<int>{3, 4, 5}));
}

TEST_F(PlaneTest, APlaneFliesStraightAlongItsNoseAndIsGoneAfterFiveSeconds) {
    controllerObject->setActive(true);
    GameObject* p = engine.templates().spawn(plane(), {2.0f, 3.0f, 0.0f}, 0.0f, controllerObject);
    const ObjectRef ref(p);
    frames(1);
    const auto* flight = p->getComponent<Plane_Movement>();
    const Vec3 from = p->transform().position();
    const Vec2 nose = p->transform().up();
    frames(120);
    const Vec3 to = p->transform().position();
    EXPECT_NEAR(to.x - from.x, nose.x * 2.0f * flight->speed, 1e-3f);
    EXPECT_NEAR(to.y - from.y, nose.y * 2.0f * flight->speed, 1e-3f);
    runUntil(4.95);
    EXPECT_TRUE(ref);
    runUntil(5.05);
    EXPECT_FALSE(ref);
}

// At the finish the spawner is switched off: the planes in the air vanish with it and no new
// one comes, however long the level-end panel stays.
TEST_F(PlaneTest, TheFinishEndsThePlanes) {
    controller().initTime = 0.25f;
    controllerObject->setActive(true);
    while (planes().empty()) {
        frames(1);
    }
    const ObjectRef inFlight(planes().front());
    controllerObject->setActive(false);
    EXPECT_FALSE(inFlight->activeInHierarchy());
    frames(60 * 20);
    EXPECT_FALSE(inFlight) << "gone on its own clock";
    EXPECT_TRUE(planes().empty());
}

using PlaneInGameScene = GameSceneTest;

// The game scene carries the spawner switched off: the home screen and the wait before the
// start line see no plane.
TEST_F(PlaneInGameScene, TheSpawnerWaitsSwitchedOffUntilTheStartLine) {
    startGame();
    GameObject* spawner = nullptr;
    for (GameObject* root : world().roots()) {
        if (root->name() == "Plane Controller") {
            spawner = root;
        }
    }
    ASSERT_NE(spawner, nullptr);
    EXPECT_FALSE(spawner->activeSelf());
    frames(600);
    EXPECT_EQ(spawner->childCount(), 0);
    spawner->setActive(true);
    spawner->getComponent<PlaneController>()->initTime = 1.0f;
    const double on = engine.time().time();
    while (spawner->childCount() == 0 && engine.time().time() < on + 60.0) {
        frames(1);
    }
    EXPECT_GT(spawner->childCount(), 0) << "planes come once it is on";
}

} // namespace
} // namespace cs::test
