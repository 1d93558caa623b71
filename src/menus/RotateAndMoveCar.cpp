/*
 * Snaps an object named "HomeCar" to the rotation Angle when it enters the trigger, ignoring other
 * colliders.
 */
#include "menus/RotateAndMoveCar.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace cs {

void RotateAndMoveCar::onTriggerEnter(Collider& other) {
    GameObject& car = other.gameObject();
    if (car.name() == "HomeCar") {
        car.transform().setRotation(Angle);
    }
}

} // namespace cs
