/*
 * Turns an arm towards its open or closed angle at a limited speed.
 */
#include "road/CrossingBarrier.h"

#include "platform/math/Angles.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace cs {

void CrossingBarrier::update() {
    Transform& t = transform();
    const float target = lowered ? closedAngle : openAngle;
    const float delta = turnDegrees(t.localRotation(), target);
    const float step = swingSpeed * static_cast<float>(engine().time().deltaTime());
    // The clamp prevents overshoot: at 120 degrees a second, a 0.02 second frame turns at most 2.4
    // degrees.
    t.setLocalRotation(t.localRotation() + std::clamp(delta, -step, step));
}

} // namespace cs
