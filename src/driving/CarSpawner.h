#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"

#include <vector>

namespace cs {

class CrossingControl;
class FollowPath;
class TargetWalker;

/// One spawn point of a crossing: while switched on it releases a traffic car after every
/// pause, from the level's mix of car kinds, reusing the cars that have left the road.
class CarSpawner : public Component {
public:
    /// Every car kind this spawner may use, the truck last.
    std::vector<TemplateId> EnemmyCars = std::vector<TemplateId>(2);
    /// The car released last.
    ObjectRef EnemyCar;
    float spawnRateMin = 1.6f;
    float SpawnRateMax = 2.6f;
    /// The pause chosen last.
    float SpawnRate = 0.0f;
    bool followPath = false;
    Ref<FollowPath> m_pathController;
    bool spawnTruck = false;
    int spawnRange = 0;
    int currentSpawnNumber = 0;
    bool fixedSpwanRate = false;
    float MinCarSpeed = 4.0f;
    float MaxCarSpeed = 6.0f;
    bool isFlyOver = false;
    /// The car kinds in use, shuffled.
    std::vector<TemplateId> CarsToSpawn;
    /// The cars made so far, in the order they were made (the pool).
    std::vector<ObjectRef> CarsSpawned;
    ObjectRef previousCar;
    Ref<CrossingControl> CC;
    ObjectRef EnemyCarsContainer;
    Ref<TargetWalker> Car;
    bool consecutiveSpawner = false;

    /// Releases one car and schedules the next release.
    void SpawnCar();
    void stopSpawnCar();
    void ChangeSpawnRate(float minSpawnRate, float MaxSpawnRate);
    /// Shuffles the first `spawnRange` entries.
    void ReshuffleCarsList(std::vector<TemplateId>& Cars);

    /// The crossing's number in the level and this spawner's place in it (for the trace).
    int crossingNumber() const;
    int spawnerNumber() const;

protected:
    void awake() override;

private:
    bool pathSpawner() const;
    GameObject* makeCar();
    void dressFlyOver(GameObject* car);
};

} // namespace cs
