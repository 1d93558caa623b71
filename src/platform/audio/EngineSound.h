#pragma once

#include "platform/core/Component.h"

namespace cs {

class AudioSystem;

/// The car's engine sound: give it the engine speed and a pitch factor every frame and it
/// keeps the engine voice in step. The voice runs while this component is enabled and
/// active, and fades out when it is switched off or its object goes.
class EngineSound : public Component {
public:
    /// Revolutions per minute; the voice turns the speed into a firing rate.
    float rpm = 900.0f;
    /// Frequency factor on top of the speed, 1 = natural.
    float pitch = 1.0f;
    /// Level of the engine against the other sounds, [0, 1].
    float volume = 1.0f;

protected:
    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    AudioSystem* audio() const;
    void push();
};

} // namespace cs
