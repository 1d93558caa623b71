#include "road/TrainSpwaner.h"

#include "driving/EnemyCarControl.h"
#include "driving/TrafficTrace.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "road/CrossingControl.h"

namespace cs {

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
    ++spawnCounter;
    SpawnRate = rnd.range(spawnRateMin, SpawnRateMax);
    invoke("SpawnTrain", SpawnRate, [this] { SpawnTrain(); });
}

void TrainSpwaner::StopSpawnTrain() {
    cancelInvoke("SpawnTrain");
}

} // namespace cs
