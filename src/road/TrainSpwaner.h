#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Templates.h"

#include <vector>

namespace cs {

class CrossingBarrier;
class CrossingControl;
class TargetWalker;

/// Sends the trains of a railway crossing, reusing two train objects in turn.
class TrainSpwaner : public Component {
public:
    TemplateId train;
    /// The train launched last.
    ObjectRef newtrain;
    float spawnRateMin = 4.0f;
    float SpawnRateMax = 6.0f;
    float SpawnRate = 0.0f;
    float MinCarSpeed = 4.0f;
    float MaxCarSpeed = 6.0f;
    /// Where trains come from: 0, 90, 180 or -90.
    int rotation = 90;
    Ref<TargetWalker> Car;
    Ref<CrossingControl> CC;
    ObjectRef EnemyCarsContainer;
    /// The train objects made so far, at most spawnRange.
    std::vector<ObjectRef> Trains;
    int spawnRange = 2;
    int spawnCounter = 0;
    /// The crossing's barriers, lowered while a train is near.
    std::vector<Ref<CrossingBarrier>> Barriers;
    /// How near (from the crossing's middle to the nearest part of a train) lowers them.
    float barrierReach = 17.0f;

    void SpawnTrain();
    void StopSpawnTrain();

    /// How far from the spawner a train sets off.
    static constexpr float kLead = 6.0f;

protected:
    void awake() override;
    void update() override;
};

} // namespace cs
