#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace cs {

class CarEngineSimulator;
class EngineSound;
class TargetWalker;

/// Plays the game's short sounds by name and keeps the background music at its level.
/// Silent while sound is switched off ("Audio" 1).
class AudioManager : public Component {
public:
    static inline AudioManager* Instance = nullptr;
    Ref<CarEngineSimulator> carEngineSimulator;
    /// The engine sound; switched on the first time the car speeds up with sound on.
    Ref<EngineSound> resm;
    Ref<TargetWalker> Car;
    /// The background tune's clip.
    std::string BackgroundMusic = "Music";

    /// Plays a named effect once, over whatever is playing; unknown names play nothing.
    void playSFX(const std::string& SFXName, float volume);
    void PlayAfterDelay(float delay, const std::string& AudioName, float volume);
    /// Music at 0.03 while sound is on and the car has neither crashed nor finished, else 0.
    void BGMusicActivity();
    /// The car accelerates under the finger: gas pressed, engine sound on.
    void OnCarSpeedUp();
    /// Gas released; the engine sound keeps running.
    void OnCarSpeedDown();

    /// The effect names, exactly as callers spell them.
    static bool isEffect(const std::string& name);
    static constexpr float kMusicVolume = 0.03f;

protected:
    void awake() override { Instance = this; }
    void start() override;
    void onDestroy() override;

private:
    bool soundOn() const;
};

} // namespace cs
