/*
 * Casts three short rays from its own object each frame, one ahead and one to either side, against
 * the mask that start() looks up, and beeps for a tagged car it hits. The car beeped last is kept
 * in RayCastHitCar. update() compares each hit with it, so a single car staying in reach doesn't
 * beep again on every frame.
 */
#include "driving/EnemyCarDetector.h"

#include "driving/TargetWalker.h"
#include "driving/TrafficTrace.h"
#include "hud/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

#include <array>

namespace cs {

void EnemyCarDetector::start() {
    if (PhysicsWorld* physics = PhysicsWorld::of(engine())) {
        layer_mask = physics->layers().maskOf("EnemyCar");
    }
}

void EnemyCarDetector::update() {
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!activateRayCasting || physics == nullptr) {
        return;
    }
    const Transform& t = transform();
    const Vec3 p = t.position();
    const Vec2 origin{p.x, p.y};
    const Vec2 up = t.up();
    const Vec2 right = t.right();
    const std::array<std::pair<Vec2, float>, 3> rays = {
        {{up, kAhead}, {right * -1.0f, kBeside}, {right, kBeside}}};
    for (const auto& [direction, reach] : rays) {
        const std::optional<RaycastHit> hit =
            physics->raycast(origin, direction, reach, layer_mask);
        if (!hit || hit->gameObject == nullptr) {
            continue;
        }
        const TargetWalker* car = Car.get();
        // With no Car linked the game counts as being played; otherwise a completed or lost level
        // keeps it silent.
        const bool playing = car == nullptr || (!car->LevelComplete && !car->GameOver);
        if (playing && hit->gameObject->compareTag("EnemyCar") &&
            hit->gameObject != RayCastHitCar.get()) {
            if (AudioManager* sound = AudioManager::Instance) {
                sound->playSFX("Beep", 0.5f);
            }
            TrafficTrace::beep(engine());
            RayCastHitCar = hit->gameObject;
        }
    }
}

} // namespace cs
