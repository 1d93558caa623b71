#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace cs {

class Trace;

/// Sound playback: a bank of named clips registered at start-up, one-shots at a volume that
/// overlap, one looped music clip with its own volume, the car's engine voice and a master
/// mute. This base keeps the bookkeeping and writes the trace ("sound", "music"), so every
/// backend reports the same; backends only make the noise.
///
/// Volumes are in [0, 1] (others are clamped, non-finite ones count as 0). A clip name not
/// registered plays nothing and is not traced.
class AudioSystem {
public:
    AudioSystem() = default;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    virtual ~AudioSystem() = default;

    void setTrace(Trace* trace) { trace_ = trace; }

    /// Registers (or replaces) a clip of mono 16-bit samples at sampleRate. False when the
    /// clip is empty, the rate is not positive or the backend cannot take it.
    bool addClip(const std::string& name, std::span<const int16_t> samples, int sampleRate);
    /// Whether the backend makes sound from samples. When not (the null backend), callers
    /// may skip synthesising and register names alone with declareClip.
    virtual bool needsSamples() const { return true; }
    /// Registers a clip by name only; refused (false) by a backend that needs samples.
    bool declareClip(const std::string& name);
    bool hasClip(const std::string& name) const { return clips_.count(name) != 0; }
    /// Length of a registered clip in seconds, 0 for an unknown one.
    double clipSeconds(const std::string& name) const;

    /// Plays a clip once at `volume`, over whatever is already playing.
    bool play(const std::string& name, float volume);

    /// Loops a clip as the music at `volume`, replacing the music playing.
    bool playMusic(const std::string& name, float volume);
    /// The music keeps playing at this volume, also at 0.
    void setMusicVolume(float volume);
    void stopMusic();
    const std::string& music() const { return music_; }
    float musicVolume() const { return musicVolume_; }

    /// Starts or stops the engine voice; it fades in and out, so switching never clicks.
    void setEngineRunning(bool running);
    /// Engine speed in revolutions per minute and a frequency factor on top (1 = natural).
    void setEngineSpeed(float rpm, float pitch);
    void setEngineVolume(float volume);
    bool engineRunning() const { return engineRunning_; }
    float engineRpm() const { return engineRpm_; }
    float enginePitch() const { return enginePitch_; }
    float engineVolume() const { return engineVolume_; }

    /// Silences everything without forgetting what plays (the game's own sound switch is
    /// separate; this is the platform's, e.g. for a muted run).
    void setMuted(bool muted);
    bool muted() const { return muted_; }

    static float clampVolume(float v);

protected:
    virtual bool loadClip(const std::string& name, std::span<const int16_t> samples,
                          int sampleRate) = 0;
    virtual void startClip(const std::string& name, float volume) = 0;
    virtual void startMusic(const std::string& name, float volume) = 0;
    virtual void changeMusicVolume(float volume) = 0;
    virtual void haltMusic() = 0;
    /// Called on every change of the engine's state, speed or volume.
    virtual void engineChanged() = 0;
    virtual void muteChanged() = 0;

private:
    Trace* trace_ = nullptr;
    std::unordered_map<std::string, double> clips_; // name -> seconds
    std::string music_;
    float musicVolume_ = 0.0f;
    bool engineRunning_ = false;
    float engineRpm_ = 0.0f;
    float enginePitch_ = 1.0f;
    float engineVolume_ = 1.0f;
    bool muted_ = false;
};

} // namespace cs
