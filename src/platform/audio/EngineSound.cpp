#include "platform/audio/EngineSound.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace cs {

AudioSystem* EngineSound::audio() const {
    return engine().services().audio;
}

void EngineSound::push() {
    if (AudioSystem* a = audio()) {
        a->setEngineSpeed(rpm, pitch);
        a->setEngineVolume(volume);
    }
}

void EngineSound::onEnable() {
    push();
    if (AudioSystem* a = audio()) {
        a->setEngineRunning(true);
    }
}

// After every update, so the speed the car settled on this frame is the one heard.
void EngineSound::lateUpdate() {
    push();
}

void EngineSound::onDisable() {
    if (AudioSystem* a = audio()) {
        a->setEngineRunning(false);
    }
}

void EngineSound::onDestroy() {
    onDisable();
}

} // namespace cs
