#include "road/CrossingControl.h"

#include "platform/core/GameObject.h"

namespace cs {

void CrossingControl::setCrossingParameters(ObjectRef EnemyCarsContainer,
                                            const Ref<TargetWalker>& Car) {
    enemyCarsContainer_ = EnemyCarsContainer;
    car_ = Car;
}

void CrossingControl::setRotationAndPosition(float rotation) {
    if (GameObject* sign = Sign.get()) {
        sign->transform().setLocalRotation(rotation);
    }
}

void CrossingControl::StartSpawningCar() {
    spawning_ = !cleared_;
}

void CrossingControl::StopSpawningCar() {
    spawning_ = false;
}

void CrossingControl::destoryTheCrossingCar() {
    // The cars and trains themselves come with the traffic; what the crossing keeps so far
    // is whether it runs, and after a second chance it stays quiet for the rest of the run.
    cleared_ = true;
    spawning_ = false;
}

} // namespace cs
