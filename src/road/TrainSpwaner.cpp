/*
 * Launches trains on a self-renewing timer and lowers the crossing's barriers while one is close.
 * SpawnTrain() makes or reuses a train, places and activates it, then schedules its own next call;
 * the first call has to come from outside, and StopSpawnTrain() ends the chain by cancelling the
 * pending one. Launches fill Trains, and update() scans it to measure distances.
 */
#include "road/TrainSpwaner.h"

#include "driving/EnemyCarControl.h"
#include "driving/TrafficTrace.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "road/CrossingBarrier.h"
#include "road/CrossingControl.h"

#include <algorithm>

namespace cs {

// Overwrites a spawnRange set before awake().
void TrainSpwaner::awake() {
    spawnRange = 2;
}

void TrainSpwaner::SpawnTrain() {
    bool reused = false;
    if (spawnCounter < spawnRange) {
        newtrain = engine().templates().spawn(train, EnemyCarsContainer.get());
        if (GameObject* t = newtrain.get()) {
            Trains.emplace_back(t);
        }
    } else if (!Trains.empty()) {
        // Counter 2 picks Trains[0], 3 picks Trains[1], 4 picks Trains[0] again. The second modulo
        // keeps the index in range when a failed spawn left the list short.
        newtrain = Trains[static_cast<size_t>(spawnCounter % spawnRange) % Trains.size()];
        reused = true;
    }
    Random& rnd = engine().random();
    const float s = rnd.range(MinCarSpeed, MaxCarSpeed);
    if (GameObject* t = newtrain.get()) {
        if (auto* control = t->getComponent<EnemyCarControl>()) {
            control->speed = s;
        }
        const Vec3 here = transform().position();
        Vec3 at = here + Vec3{kLead, 0.0f, 0.0f};
        // The starting side comes from rotation but the heading from the spawner's transform, so
        // the two must agree. Unlisted angles start on the right, as 90 does.
        switch (rotation) {
        case 0:
            at = here - Vec3{0.0f, kLead, 0.0f};
            break;
        case 90:
            at = here + Vec3{kLead, 0.0f, 0.0f};
            break;
        case 180:
            at = here + Vec3{0.0f, kLead, 0.0f};
            break;
        case -90:
            at = here - Vec3{kLead, 0.0f, 0.0f};
            break;
        default:
            break;
        }
        t->transform().setPosition(at);
        t->transform().setRotation(transform().rotation());
        if (auto* control = t->getComponent<EnemyCarControl>()) {
            control->TS = this;
        }
        t->setActive(true);
        const CrossingControl* crossing = CC.get();
        TrafficTrace::train(engine(), reused, crossing != nullptr ? crossing->number : -1);
    }
    // Reached even when no train was obtained, so a failed spawn does not end the chain.
    ++spawnCounter;
    SpawnRate = rnd.range(spawnRateMin, SpawnRateMax);
    invoke("SpawnTrain", SpawnRate, [this] { SpawnTrain(); });
}

void TrainSpwaner::update() {
    const CrossingControl* crossing = CC.get();
    if (Barriers.empty() || crossing == nullptr) {
        return;
    }
    const Vec3 c = crossing->transform().position();
    bool near = false;
    for (const ObjectRef& t : Trains) {
        const GameObject* train = t.get();
        if (train == nullptr || !train->activeInHierarchy()) {
            continue;
        }
        // The train runs along its nose; the box gives where its ends are.
        const auto* box = train->getComponent<BoxCollider2D>();
        const Vec2 nose = train->transform().up();
        const Vec3 p = train->transform().position();
        const Vec2 rel{c.x - p.x, c.y - p.y};
        const float along = rel.x * nose.x + rel.y * nose.y;
        const float half = box != nullptr ? box->size().y * 0.5f : 0.0f;
        const float middle = box != nullptr ? box->offset().y : 0.0f;
        // Clamping picks the point along the train nearest the crossing. With a 12-unit box
        // centred on the train and the crossing 20 units ahead, 20 clamps to 6, leaving 14: inside
        // the default reach of 17, although the train's middle is not.
        const float clamped = std::clamp(along, middle - half, middle + half);
        const Vec2 nearest{p.x + nose.x * clamped, p.y + nose.y * clamped};
        near = near || Vec2::distance(nearest, {c.x, c.y}) < barrierReach;
    }
    for (const Ref<CrossingBarrier>& b : Barriers) {
        if (CrossingBarrier* arm = b.get()) {
            arm->lowered = near;
        }
    }
}

void TrainSpwaner::StopSpawnTrain() {
    cancelInvoke("SpawnTrain");
}

} // namespace cs
