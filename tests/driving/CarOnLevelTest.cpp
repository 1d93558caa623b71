/*
 * Drives the car along whole levels and measures how far it strays from the centre of the road.
 * The road's curves are first flattened into one list of points; then, after each physics step,
 * the car's position is compared with the segments near its last known place. At the end the test
 * checks that the car covered the road, completed the level and moved the stored level on by one.
 */
#include "../game/GameSceneFixture.h"

#include "driving/TargetWalker.h"
#include "game/GameManager.h"
#include "game/ProgressKeys.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "road/CrossingControl.h"
#include "road/FollowPath.h"
#include "road/GenerateRoad.h"
#include "road/PathPoints.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cs::test {
namespace {

// Projects p onto the line and clamps to the segment's ends. With a = (0,0), b = (0,2) and p =
// (1,3), t is 6/4, clamped to 1, so the distance is measured to b and is about 1.41. Two equal
// points give t = 0, which avoids dividing by zero.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    const float t =
        len2 > 0.0f ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0f, 1.0f) : 0.0f;
    return Vec2::distance(p, a + d * t);
}

// The game scene with physics: the car drives a laid level with its lines taken away, so
// it runs the whole road under a held finger.
class CarOnLevel : public GameSceneTest {
protected:
    PhysicsWorld physics{engine};
};

TEST_F(CarOnLevel, HeldAllTheWayItKeepsToTheCentreLineAndFinishesOnce) {
    for (const int level : {1, 12, 33, 60}) {
        SCOPED_TRACE("level " + std::to_string(level));
        store.setInt(ProgressKeys::CurrentLevel, level);
        if (level == 1) {
            startGame();
        } else {
            reloadGame();
        }
        TargetWalker* car = GameManager::Instance->Car.get();
        ASSERT_NE(car, nullptr);
        // Starts with the car's own position, so the stretch before the first piece is covered
        // too. Pieces are added in child order, and the search below needs the points in driving
        // order.
        std::vector<Vec2> centre{car->transform().position().xy()};
        for (GameObject* piece : car->Roads->children()) {
            FollowPath* path = piece->getComponent<PathPoints>()->m_pathController.get();
            if (path != nullptr) {
                for (const Vec3& s : path->GetBerzierPoints(path->segmentsForCurve)) {
                    centre.push_back(s.xy());
                }
            }
        }
        for (const char* tag : {"PickUp", "Drop", "Stop"}) {
            for (GameObject* o : world().findAllWithTag(tag)) {
                o->getComponent<BoxCollider2D>()->setEnabled(false);
            }
        }
        // The road alone: no traffic to crash into.
        for (int segment = 0; segment < GenerateRoad::kSegmentCount; ++segment) {
            for (const Ref<CrossingControl>& c :
                 *GameManager::Instance->RG->segmentCrossings(segment)) {
                c->destoryTheCrossingCar();
            }
        }
        car->TouchDetected = true;
        // The first touch sets the standing car off.
        for (int i = 0; i < 10 && !car->m_running; ++i) {
            engine.tick();
        }
        ASSERT_TRUE(car->m_running);
        float worst = 0.0f;
        size_t near = 0; // the centre line is searched from where the car was
        int stepsTaken = 0;
        while (car->m_running && stepsTaken < 20000) {
            // A frame may run no physics step, so frames are ticked until the step count moves on.
            const uint64_t target = physics.stepCount() + 1;
            while (physics.stepCount() < target) {
                engine.tick();
            }
            ++stepsTaken;
            const Vec2 p = car->transform().position().xy();
            float best = 1e9f;
            size_t at = near;
            // Looks at up to 40 segments from the last match and never backwards, so a distant
            // part of the road that passes close by cannot be taken for the car's place.
            for (size_t i = near; i + 1 < centre.size() && i < near + 40; ++i) {
                const float d = distanceToSegment(p, centre[i], centre[i + 1]);
                if (d < best) {
                    best = d;
                    at = i;
                }
            }
            near = at;
            worst = std::max(worst, best);
        }
        EXPECT_FALSE(car->m_running) << "reached the end of the road";
        // The car must end on one of the last three segments: with 100 points these are 96, 97 and
        // 98.
        EXPECT_GE(near + 3, centre.size() - 1) << "drove every piece";
        EXPECT_LT(worst, 0.12f) << "cuts a corner by less than a step";
        EXPECT_TRUE(car->LevelComplete);
        EXPECT_EQ(store.getInt(ProgressKeys::CurrentLevel), level + 1);
        EXPECT_LE(car->m_speed, 3.0f);
    }
}

} // namespace
} // namespace cs::test
