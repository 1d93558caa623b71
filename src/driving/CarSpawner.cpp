/*
 * Releases traffic cars in a chain: SpawnCar puts one car on the road and then schedules itself,
 * until stopSpawnCar breaks the chain. awake prepares the shuffled mix and the range of pauses.
 * currentSpawnNumber picks both the template and the pool slot, so the first spawnRange releases
 * build cars and later ones reuse them in the same order. Path spawners build a new car every
 * time, because their cars are destroyed at the end of the road.
 */
#include "driving/CarSpawner.h"

#include "driving/EnemyCarControl.h"
#include "driving/EnemyCarFollowScript.h"
#include "driving/TrafficTrace.h"
#include "game/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "road/CrossingControl.h"
#include "road/FollowPath.h"

#include <algorithm>

namespace cs {

namespace {
constexpr const char* kSpawnCall = "SpawnCar";
// Drawing orders of a car crossing above the road on a fly-over, and of its shadow.
constexpr int kFlyOverOrder = 12;
constexpr int kFlyOverShadowOrder = 11;
} // namespace

void CarSpawner::awake() {
    // Unless the rates are fixed, these values replace whatever was set on the component.
    if (!fixedSpwanRate) {
        spawnRateMin = 1.6f;
        SpawnRateMax = 2.6f;
    }
    const KeyValueStore* store = engine().services().store;
    const int L = store != nullptr ? store->getInt(ProgressKeys::CurrentLevel) : 0;
    // Level 0 uses 9 kinds, level 5 uses 10 and level 10 uses 11. The cap of one less than the
    // list keeps the truck, its last entry, out of the mix; for an empty list it is -1, which the
    // max below turns into 0.
    const int kinds = std::min(L / 5 + 9, static_cast<int>(EnemmyCars.size()) - 1);
    CarsToSpawn.assign(EnemmyCars.begin(), EnemmyCars.begin() + std::max(kinds, 0));
    if (spawnTruck && !EnemmyCars.empty()) {
        CarsToSpawn.push_back(EnemmyCars.back());
    }
    // Must be set before the shuffle, which reads it as its limit.
    spawnRange = static_cast<int>(CarsToSpawn.size());
    ReshuffleCarsList(CarsToSpawn);
    if (L >= 11 && !fixedSpwanRate) {
        // Pauses shrink by 0.01 s a level: level 30 gives 1.4 to 2.4. The floors of 1.1 and 2.1
        // are reached at level 60.
        const float d = static_cast<float>(L - 10) * 0.01f;
        spawnRateMin = std::max(1.1f, spawnRateMin - d);
        SpawnRateMax = std::max(2.1f, SpawnRateMax - d);
        if (consecutiveSpawner) {
            spawnRateMin *= 1.2f;
            SpawnRateMax *= 1.1f;
        }
    }
}

// The new range counts from the next release on; a pause already running is not changed. The
// floors come before the scaling, so a consecutive spawner asked for 1.0 and 2.0 gets 1.32 and
// 2.31.
void CarSpawner::ChangeSpawnRate(float minSpawnRate, float MaxSpawnRate) {
    if (fixedSpwanRate) {
        return;
    }
    spawnRateMin = std::max(minSpawnRate, 1.1f);
    SpawnRateMax = std::max(MaxSpawnRate, 2.1f);
    if (consecutiveSpawner) {
        spawnRateMin *= 1.2f;
        SpawnRateMax *= 1.1f;
    }
}

void CarSpawner::ReshuffleCarsList(std::vector<TemplateId>& Cars) {
    Random& rnd = engine().random();
    const int n = std::min(spawnRange, static_cast<int>(Cars.size()));
    for (int i = 0; i < n; ++i) {
        // Each entry is swapped with itself or a later one, so places already dealt are not
        // touched again.
        const int j = rnd.range(i, n);
        std::swap(Cars[static_cast<size_t>(i)], Cars[static_cast<size_t>(j)]);
    }
}

bool CarSpawner::pathSpawner() const {
    return followPath && m_pathController;
}

int CarSpawner::crossingNumber() const {
    const CrossingControl* crossing = CC.get();
    return crossing != nullptr ? crossing->number : -1;
}

// Finds this spawner by identity in the crossing's list; -1 without a crossing or when it is not
// listed.
int CarSpawner::spawnerNumber() const {
    if (const CrossingControl* crossing = CC.get()) {
        for (size_t i = 0; i < crossing->CarSpawners.size(); ++i) {
            if (crossing->CarSpawners[i].get() == this) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

// Needs spawnRange above zero, which SpawnCar checks first, as the remainder is undefined for
// zero.
GameObject* CarSpawner::makeCar() {
    const TemplateId t = CarsToSpawn[static_cast<size_t>(currentSpawnNumber % spawnRange)];
    GameObject* car = engine().templates().spawn(t, EnemyCarsContainer.get());
    if (car == nullptr) {
        return nullptr;
    }
    if (EnemyCarControl* control = car->getComponent<EnemyCarControl>()) {
        // Through this link the car later finds its crossing, for the trace and when it is hit.
        control->CS = this;
    }
    CarsSpawned.emplace_back(car);
    return car;
}

// Meant to run once per car, since the scale is multiplied each time. It takes the first child to
// be the shadow, as buildCar arranges.
void CarSpawner::dressFlyOver(GameObject* car) {
    if (auto* sprite = car->getComponent<SpriteRenderer>()) {
        sprite->sortingOrder = kFlyOverOrder;
    }
    if (car->childCount() > 0) {
        if (auto* sprite = car->child(0)->getComponent<SpriteRenderer>()) {
            sprite->sortingOrder = kFlyOverShadowOrder;
        }
    }
    if (auto* box = car->getComponent<BoxCollider2D>()) {
        // A trigger reports overlaps but no collisions, so a car overhead does not crash into
        // traffic below.
        box->setTrigger(true);
    }
    Transform& t = car->transform();
    t.setLocalScale(t.localScale() * 1.1f);
    car->setLayer(PhysicsLayers::kDefault);
}

void CarSpawner::SpawnCar() {
    if (spawnRange <= 0) {
        return;
    }
    const bool path = pathSpawner();
    const bool fresh = currentSpawnNumber < spawnRange || path;
    GameObject* car = nullptr;
    bool reused = false;
    if (fresh) {
        car = makeCar();
    } else {
        const size_t slot = static_cast<size_t>(currentSpawnNumber % spawnRange);
        if (slot < CarsSpawned.size()) {
            car = CarsSpawned[slot].get();
            reused = true;
        }
    }
    // A car from the pool was dressed when it was made; doing it again would enlarge it by another
    // tenth.
    if (car != nullptr && isFlyOver && currentSpawnNumber < spawnRange) {
        dressFlyOver(car);
    }
    if (path && currentSpawnNumber >= spawnRange - 1) {
        currentSpawnNumber = 0;
    }
    Random& rnd = engine().random();
    const float s = rnd.range(MinCarSpeed, MaxCarSpeed);
    if (car != nullptr) {
        EnemyCar = car;
        // A reused car is still switched off here; it is placed and linked before setActive shows
        // it.
        car->transform().setPosition(transform().position());
        car->transform().setRotation(transform().rotation());
        EnemyCarControl* control = car->getComponent<EnemyCarControl>();
        if (control != nullptr && !followPath) {
            control->speed = s;
        }
        // Links the car to the one released before it, whose speed it copies when it gets too
        // close.
        if (control != nullptr && previousCar.get() != nullptr) {
            control->SetPreviousCar(previousCar.get());
        }
        previousCar = car;
        if (path) {
            if (auto* follow = car->getComponent<EnemyCarFollowScript>()) {
                follow->pathController = m_pathController;
                follow->setEnabled(true);
                follow->running = true;
                follow->speed = 5.0f;
            }
            if (control != nullptr) {
                control->followPath = true;
            }
        }
        car->setActive(true);
        TrafficTrace::spawn(engine(), reused, crossingNumber(), spawnerNumber());
    }
    float p = rnd.range(spawnRateMin, SpawnRateMax);
    // A car slower than the middle speed gets a longer pause, up to the maximum. With pauses of
    // 1.6 to 2.6 the sum is at least 3.2, so the result is 2.6.
    if (s < (MinCarSpeed + MaxCarSpeed) * 0.5f) {
        p = std::min(rnd.range(spawnRateMin, SpawnRateMax) + spawnRateMin, SpawnRateMax);
    }
    SpawnRate = p;
    ++currentSpawnNumber;
    // Scheduled even if no car could be made, so a failed release costs one turn and does not end
    // the chain.
    invoke(kSpawnCall, p, [this] { SpawnCar(); });
}

// Drops the pending release; cars already on the road drive on.
void CarSpawner::stopSpawnCar() {
    cancelInvoke();
}

} // namespace cs
