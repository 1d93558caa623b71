#pragma once

#include "platform/core/Engine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cs {

class Trace;

/// Sound playback: a bank of named clips registered at start-up, one-shots at a volume that
/// overlap, one looped music clip with its own volume, the car's engine voice and a master
/// mute. This base keeps the bookkeeping and writes the trace ("sound", "music"), so every
/// backend reports the same; backends only make the noise.
///
/// Volumes are in [0, 1] (others are clamped, non-finite ones count as 0). A clip name not
/// registered plays nothing and is not traced.
///
/// Clips can also come later (addClipsLater): made on a thread of their own while the game
/// starts, registered by name at once and by samples at the first frame after they are done.
class AudioSystem : public EngineSystem {
public:
    /// Makes the samples of a batch of clips, in order; should give up soon once `stop` is set.
    using ClipMaker =
        std::function<std::vector<std::vector<int16_t>>(const std::atomic<bool>& stop)>;
    /// Turns a clip's mono samples at a rate into the backend's own form of it (its device's
    /// format). It holds nothing of the backend, so it may run on another thread.
    using ClipPreparer =
        std::function<std::vector<uint8_t>(std::span<const int16_t> samples, int sampleRate)>;

    AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    /// Clips still being made are given up on and their thread waited for.
    ~AudioSystem() override;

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
    /// Length of a registered clip in seconds, 0 for an unknown one. Waits for a clip still
    /// being made.
    double clipSeconds(const std::string& name);

    /// Registers `names` now and makes their samples with `make` on a thread of its own (on
    /// this one where there are no threads); one more batch while one is being made waits for
    /// it first. Until a clip's samples are in, plays of it are traced as usual and wait: a
    /// one-shot starts when they come, at the volume asked, and so does the music if it is
    /// still the music. A clip that could not be made is then forgotten.
    /// With `afterFrames`, making them starts only once that many frames have begun (or when
    /// something waits for them), so those frames have the machine to themselves.
    void addClipsLater(std::vector<std::string> names, int sampleRate, ClipMaker make,
                       int afterFrames = 0);
    /// Registers the samples made since; with `wait`, waits for them first. Every frame
    /// begins with it.
    void collectClips(bool wait = false);
    /// Whether a batch is still being made or waits to be collected.
    bool clipsPending() const { return later_ != nullptr; }
    void frameBegin() override;

    /// Plays a clip once at `volume`, over whatever is already playing.
    bool play(const std::string& name, float volume);

    /// A sound source of its own (a train's): it plays one clip at a time at the source's
    /// volume, which may change while the clip plays. `name` is what the trace calls it.
    using SourceId = int;
    SourceId openSource(const std::string& name);
    /// Stops what the source plays and forgets it.
    void closeSource(SourceId source);
    /// Plays a clip once on the source at its volume, cutting what it played before; traced
    /// as "sound" with the source's name. False for an unknown clip or source.
    bool playOn(SourceId source, const std::string& clip);
    /// Sets the source's volume, at once also for the clip it is playing (not traced: it
    /// may change every step).
    void setSourceVolume(SourceId source, float volume);
    float sourceVolume(SourceId source) const;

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
    /// What turns clips made later into the backend's form on their own thread, so only
    /// the hand-over is left for the frame that collects them; none: `loadClip` there.
    virtual ClipPreparer clipPreparer() const { return {}; }
    /// Takes a clip in the form the preparer gave; false if it cannot.
    virtual bool loadPreparedClip(const std::string& /*name*/, std::vector<uint8_t> /*data*/) {
        return false;
    }
    virtual void startClip(const std::string& name, float volume) = 0;
    /// A clip on a source; by default a plain one-shot, whose volume then stays.
    virtual void startSourceClip(SourceId /*source*/, const std::string& name, float volume) {
        startClip(name, volume);
    }
    virtual void changeSourceVolume(SourceId /*source*/, float /*volume*/) {}
    virtual void stopSource(SourceId /*source*/) {}
    virtual void startMusic(const std::string& name, float volume) = 0;
    virtual void changeMusicVolume(float volume) = 0;
    virtual void haltMusic() = 0;
    /// Called on every change of the engine's state, speed or volume.
    virtual void engineChanged() = 0;
    virtual void muteChanged() = 0;

private:
    struct Later;
    struct Waiting {
        std::string name;
        float volume;
        SourceId source = 0; ///< 0: a plain one-shot
    };
    struct Source {
        std::string name;
        float volume = 1.0f;
    };
    bool waiting(const std::string& name) const { return unmade_.count(name) != 0; }
    void startMaking();

    Trace* trace_ = nullptr;
    std::unordered_map<std::string, double> clips_; // name -> seconds
    std::unique_ptr<Later> later_;
    std::unordered_set<std::string> unmade_; ///< registered, samples still being made
    std::vector<Waiting> waitingPlays_;      ///< one-shots asked for before their samples
    std::unordered_map<SourceId, Source> sources_;
    SourceId nextSource_ = 1;
    bool musicWaiting_ = false; ///< the music starts when its samples come
    std::string music_;
    float musicVolume_ = 0.0f;
    bool engineRunning_ = false;
    float engineRpm_ = 0.0f;
    float enginePitch_ = 1.0f;
    float engineVolume_ = 1.0f;
    bool muted_ = false;
};

} // namespace cs
