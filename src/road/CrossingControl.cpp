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
    spawning_ = true;
}

void CrossingControl::StopSpawningCar() {
    spawning_ = false;
}

} // namespace cs
