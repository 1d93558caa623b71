/*
 * Gives menu presses their sound and haptic pulse, skipping either one when its player or service
 * is absent.
 */
#include "menus/MenuFeedback.h"

#include "game/ProgressKeys.h"
#include "hud/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace cs {

void MenuFeedback::sound(const char* name, float volume) {
    if (AudioManager* audio = AudioManager::Instance) {
        audio->playSFX(name, volume);
    }
}

bool MenuFeedback::vibrationOn(Engine& engine) {
    const KeyValueStore* store = engine.services().store;
    // The stored flag is inverted: 0 means vibration is on and any other value off. With no store
    // it counts as on.
    return store == nullptr || store->getInt(ProgressKeys::Vibration) == 0;
}

void MenuFeedback::haptic(Engine& engine, HapticKind kind) {
    Haptics* haptics = engine.services().haptics;
    if (haptics != nullptr && vibrationOn(engine)) {
        haptics->pulse(kind);
    }
}

void MenuFeedback::click(Engine& engine) {
    haptic(engine, HapticKind::Light);
    sound("Button", 0.5f);
}

} // namespace cs
