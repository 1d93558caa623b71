/*
 * Routes the game's sound requests to the audio system and the car's engine sound, asking the
 * sound setting anew at each request. Short effects pass through playSFX, which drops names
 * outside the fixed list. The music is started once and from then on only its volume changes, so
 * BGMusicActivity has to be called again whenever the setting or the car's state changes.
 */
#include "hud/AudioManager.h"

#include "driving/CarEngineSimulator.h"
#include "driving/TargetWalker.h"
#include "game/ProgressKeys.h"
#include "menus/SettingsPanelControl.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/EngineSound.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

#include <array>
#include <string_view>

namespace cs {

namespace {
constexpr std::array<std::string_view, 16> kEffects = {
    "CarCrash",    "Beep",           "PopUpVanish", "Button",    "DoorOpen", "CarSelection",
    "DropOff",     "MoneyCollect",   "PickUp",      "CarUnlock", "Finish",   "Money",
    "PickUpPanel", "RewardedButton", "DoorClose",   "FireWork"};
} // namespace

bool AudioManager::isEffect(const std::string& name) {
    for (std::string_view e : kEffects) {
        if (e == name) {
            return true;
        }
    }
    return false;
}

void AudioManager::onDestroy() {
    // A newer manager may already have taken the slot, so only the current holder clears it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool AudioManager::soundOn() const {
    return SettingsPanelControl::soundOn(engine());
}

void AudioManager::start() {
    if (AudioSystem* audio = engine().services().audio) {
        // The tune starts at volume 0 and the call below raises it if sound is on, so a muted game
        // never lets out a first moment of music.
        audio->playMusic(BackgroundMusic, 0.0f);
    }
    BGMusicActivity();
}

void AudioManager::playSFX(const std::string& SFXName, float volume) {
    AudioSystem* audio = engine().services().audio;
    if (audio == nullptr || !soundOn() || !isEffect(SFXName)) {
        return;
    }
    audio->play(SFXName, volume);
}

void AudioManager::PlayAfterDelay(float delay, const std::string& AudioName, float volume) {
    // The setting is checked when the delay ends, not now: sound switched off in the meantime
    // keeps the effect silent. The name and volume are copied because the caller's string may be
    // gone by then.
    engine().timers().schedule(*this, "PlayAfterDelay", delay,
                               [this, AudioName, volume] { playSFX(AudioName, volume); });
}

void AudioManager::BGMusicActivity() {
    AudioSystem* audio = engine().services().audio;
    if (audio == nullptr) {
        return;
    }
    const TargetWalker* car = Car.get();
    // With no car set the music counts as allowed.
    const bool running = car == nullptr || (!car->GameOver && !car->LevelComplete);
    audio->setMusicVolume(soundOn() && running ? kMusicVolume : 0.0f);
}

void AudioManager::OnCarSpeedUp() {
    if (!soundOn()) {
        return;
    }
    if (CarEngineSimulator* engineSpeed = carEngineSimulator.get()) {
        engineSpeed->gasPedalPressing = true;
    }
    if (EngineSound* voice = resm.get()) {
        voice->setEnabled(true);
    }
}

void AudioManager::OnCarSpeedDown() {
    if (!soundOn()) {
        return;
    }
    if (CarEngineSimulator* engineSpeed = carEngineSimulator.get()) {
        engineSpeed->gasPedalPressing = false;
    }
}

} // namespace cs
