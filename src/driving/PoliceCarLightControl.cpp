/*
 * Turns the direct children by speed times the frame's duration, leaving the parent's own rotation
 * alone; at 10 degrees a second, a 0.02 second frame adds 0.2 degrees.
 */
#include "driving/PoliceCarLightControl.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace cs {

void PoliceCarLightControl::update() {
    const float step = speed * static_cast<float>(engine().time().deltaTime());
    for (GameObject* beam : gameObject().children()) {
        beam->transform().rotate(step);
    }
}

} // namespace cs
