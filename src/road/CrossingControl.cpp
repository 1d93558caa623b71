/*
 * Passes start, stop and clear orders to whatever makes a crossing's traffic. A train spawner,
 * when present, takes these orders alone and the car spawners are left out; otherwise every car
 * spawner gets them. The container and the player car should be handed over before spawning
 * starts, since the spawners receive them only through setCrossingParameters. Clearing is final:
 * nothing here resets cleared_, and later starts are refused.
 */
#include "road/CrossingControl.h"

#include "driving/CarSpawner.h"
#include "driving/TrafficTrace.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "road/TrainSpwaner.h"

namespace cs {

void CrossingControl::awake() {
    // Both flags are needed; with just one set, the spawners keep their own consecutiveSpawner
    // value.
    if (consecutiveSpawner && multiSpawner) {
        for (const Ref<CarSpawner>& s : CarSpawners) {
            if (CarSpawner* spawner = s.get()) {
                spawner->consecutiveSpawner = true;
            }
        }
    }
}

void CrossingControl::setCrossingParameters(ObjectRef EnemyCarsContainer,
                                            const Ref<TargetWalker>& Car) {
    // Kept here as well as handed on, so the accessors can return them later.
    enemyCarsContainer_ = EnemyCarsContainer;
    car_ = Car;
    for (const Ref<CarSpawner>& s : CarSpawners) {
        if (CarSpawner* spawner = s.get()) {
            spawner->CC = this;
            spawner->EnemyCarsContainer = EnemyCarsContainer;
            spawner->Car = Car;
        }
    }
    if (TrainSpwaner* trains = TS.get()) {
        trains->CC = this;
        trains->EnemyCarsContainer = EnemyCarsContainer;
        trains->Car = Car;
    }
}

void CrossingControl::setRotationAndPosition(float rotation) {
    if (GameObject* sign = Sign.get()) {
        sign->transform().setLocalRotation(rotation);
    }
}

void CrossingControl::StartSpawningCar() {
    // Without this check, a start order arriving after a second chance would fill the crossing
    // again.
    if (cleared_) {
        return;
    }
    spawning_ = true;
    if (TrainSpwaner* trains = TS.get()) {
        trains->SpawnTrain();
        return;
    }
    for (const Ref<CarSpawner>& s : CarSpawners) {
        if (CarSpawner* spawner = s.get()) {
            spawner->SpawnCar();
        }
    }
}

void CrossingControl::StopSpawningCar() {
    spawning_ = false;
    if (TrainSpwaner* trains = TS.get()) {
        trains->StopSpawnTrain();
        return;
    }
    for (const Ref<CarSpawner>& s : CarSpawners) {
        if (CarSpawner* spawner = s.get()) {
            // Cancels the spawner's pending calls; cars already on the road are left alone.
            spawner->cancelInvoke();
        }
    }
}

void CrossingControl::destoryTheCrossingCar() {
    // Set first, so a start order from here on is turned away while the traffic is being removed.
    cleared_ = true;
    spawning_ = false;
    World& w = world();
    if (TrainSpwaner* trains = TS.get()) {
        trains->StopSpawnTrain();
        // Trains already gone or going are skipped; the list keeps its entries.
        for (const ObjectRef& t : trains->Trains) {
            if (GameObject* train = t.get(); train != nullptr && !train->destroyed()) {
                TrafficTrace::emit(engine(), "destroyed", number, 0);
                w.destroy(train);
            }
        }
        return;
    }
    for (size_t i = 0; i < CarSpawners.size(); ++i) {
        CarSpawner* spawner = CarSpawners[i].get();
        if (spawner == nullptr) {
            continue;
        }
        // Pending spawns are cancelled before the cars are removed, or a new one could appear
        // after the sweep.
        spawner->cancelInvoke();
        for (const ObjectRef& c : spawner->CarsSpawned) {
            if (GameObject* car = c.get(); car != nullptr && !car->destroyed()) {
                // The last argument is the spawner's place in the list, so cars from the second
                // spawner are traced with 1; trains use 0.
                TrafficTrace::emit(engine(), "destroyed", number, static_cast<int>(i));
                w.destroy(car);
            }
        }
    }
}

} // namespace cs
