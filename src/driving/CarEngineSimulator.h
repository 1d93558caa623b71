#pragma once

#include "platform/core/Component.h"

namespace cs {

/// Turns the gas pedal into an engine speed for the engine sound on the same object.
class CarEngineSimulator : public Component {
public:
    float maxRPM = 7000.0f;
    float idle = 900.0f;
    float accelerationSpeed = 1000.0f;
    float decelerationSpeed = 1200.0f;
    bool gasPedalPressing = false;
    /// Current engine speed, revolutions per minute.
    float rpm = 0.0f;
    /// Scale of both rates.
    float accelerationValue = 1.0f;
    /// Frequency factor handed to the engine sound.
    float pitchValue = 1.0f;

    void onPointerDownRaceButton() { gasPedalPressing = true; }
    void onPointerUpRaceButton() { gasPedalPressing = false; }
    /// One frame of engine speed.
    void step(float frameTime);

protected:
    void start() override { rpm = idle; }
    void update() override;
};

} // namespace cs
