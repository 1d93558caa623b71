#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace cs {

class CarSpawner;
class TargetWalker;
class TrainSpwaner;

/// The switchboard of one crossing: the road builder hands it the traffic container and
/// the player car, turns its sign, and the traffic segments start and stop it; a second
/// chance clears its traffic.
class CrossingControl : public Component {
public:
    /// The traffic spawners; may be empty on a railway crossing.
    std::vector<Ref<CarSpawner>> CarSpawners = std::vector<Ref<CarSpawner>>(1);
    /// The warning sign; its rotation follows the road piece.
    ObjectRef Sign;
    /// Present only on a railway crossing.
    Ref<TrainSpwaner> TS;
    bool multiSpawner = false;
    bool consecutiveSpawner = false;
    /// The crossing's number in the level, in the order the road builder filed it (-1 until
    /// filed); the trace names crossings by it.
    int number = -1;

    /// Hands the container of traffic objects and the player car to the spawners.
    void setCrossingParameters(ObjectRef EnemyCarsContainer, const Ref<TargetWalker>& Car);
    /// Turns the sign to `rotation` degrees about the view axis, relative to the crossing.
    void setRotationAndPosition(float rotation);
    void StartSpawningCar();
    void StopSpawningCar();
    /// A second chance: stops the crossing's traffic for the rest of the run and removes
    /// every car or train it made.
    void destoryTheCrossingCar();

    GameObject* enemyCarsContainer() const { return enemyCarsContainer_.get(); }
    const Ref<TargetWalker>& car() const { return car_; }
    /// Between StartSpawningCar and StopSpawningCar.
    bool isSpawning() const { return spawning_; }
    /// Its traffic was removed by a second chance.
    bool cleared() const { return cleared_; }

protected:
    void awake() override;

private:
    ObjectRef enemyCarsContainer_;
    Ref<TargetWalker> car_;
    bool spawning_ = false;
    bool cleared_ = false;
};

} // namespace cs
