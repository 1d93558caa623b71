#include "road/CrossingBarrier.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace cs {

void CrossingBarrier::update() {
    Transform& t = transform();
    const float target = lowered ? closedAngle : openAngle;
    float delta = std::fmod(target - t.localRotation(), 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta < -180.0f) {
        delta += 360.0f;
    }
    const float step = swingSpeed * static_cast<float>(engine().time().deltaTime());
    t.setLocalRotation(t.localRotation() + std::clamp(delta, -step, step));
}

} // namespace cs
