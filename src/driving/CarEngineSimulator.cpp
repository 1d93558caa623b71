/*
 * Moves rpm towards a target once a frame and passes the result to the engine sound. With the
 * pedal down beyond maxRPM, or up at idle or below, the target is rpm itself and the speed holds.
 */
#include "driving/CarEngineSimulator.h"

#include "platform/audio/EngineSound.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace cs {

void CarEngineSimulator::step(float frameTime) {
    float target = rpm;
    if (gasPedalPressing) {
        if (!(rpm > maxRPM)) {
            target = rpm + accelerationSpeed * accelerationValue;
        }
    } else if (!(rpm <= idle)) {
        target = rpm - decelerationSpeed * accelerationValue;
    }
    // The cap keeps a frame longer than a second from overshooting the target.
    rpm += (target - rpm) * std::min(frameTime, 1.0f);
}

void CarEngineSimulator::update() {
    step(static_cast<float>(engine().time().deltaTime()));
    // The engine sound hears whole revolutions.
    if (auto* sound = gameObject().getComponent<EngineSound>()) {
        sound->rpm = std::trunc(rpm);
        sound->pitch = pitchValue;
    }
}

} // namespace cs
