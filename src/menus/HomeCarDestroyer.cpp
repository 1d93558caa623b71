/*
 * Destroys an object that enters this trigger if its name is "HomeCar", the name
 * HomeCarMoveManager gives its cars.
 */
#include "menus/HomeCarDestroyer.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace cs {

void HomeCarDestroyer::onTriggerEnter(Collider& other) {
    GameObject& car = other.gameObject();
    if (car.name() == "HomeCar") {
        world().destroy(&car);
    }
}

} // namespace cs
