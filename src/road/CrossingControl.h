#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace cs {

class TargetWalker;

/// The switchboard of one crossing: the road builder hands it the traffic container and
/// the player car, turns its sign, and the traffic segments start and stop it.
class CrossingControl : public Component {
public:
    /// The warning sign; its rotation follows the road piece.
    ObjectRef Sign;
    bool multiSpawner = false;
    bool consecutiveSpawner = false;

    /// Keeps the container of traffic objects and the player car for the crossing's
    /// spawners.
    void setCrossingParameters(ObjectRef EnemyCarsContainer, const Ref<TargetWalker>& Car);
    /// Turns the sign to `rotation` degrees about the view axis, relative to the crossing.
    void setRotationAndPosition(float rotation);
    void StartSpawningCar();
    void StopSpawningCar();
    /// A second chance: the crossing's traffic goes and it is not started again this run.
    void destoryTheCrossingCar();

    GameObject* enemyCarsContainer() const { return enemyCarsContainer_.get(); }
    const Ref<TargetWalker>& car() const { return car_; }
    /// Between StartSpawningCar and StopSpawningCar.
    bool isSpawning() const { return spawning_; }
    /// Its traffic was removed by a second chance.
    bool cleared() const { return cleared_; }

private:
    ObjectRef enemyCarsContainer_;
    Ref<TargetWalker> car_;
    bool spawning_ = false;
    bool cleared_ = false;
};

} // namespace cs
