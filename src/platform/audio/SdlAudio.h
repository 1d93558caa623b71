#pragma once

#include "platform/audio/AudioSystem.h"
#include "platform/audio/EngineVoice.h"
#include "platform/audio/MixerLibrary.h"

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cs {

/// Sound on SDL2_mixer. One-shots take any free channel of a group (the oldest is cut when
/// all are busy); the music loops on a reserved channel; the engine voice is synthesised
/// straight into the mix through the music hook; the master mute is a post-mix gain. Gains
/// of the engine and the mute glide over a few milliseconds, so switching never clicks.
class SdlAudio final : public AudioSystem {
public:
    static constexpr int kChannels = 24;
    static constexpr int kMusicChannel = 0;
    static constexpr int kEffectGroup = 1;

    /// Plays through `mixer`, which must outlive it.
    explicit SdlAudio(const MixerLibrary& mixer = MixerLibrary::shared()) : mix_(mixer) {}
    ~SdlAudio() override;

    /// Opens the audio device (44100 Hz, 16-bit stereo, converted by SDL if the device
    /// differs). False with the reason (SDL's, or what the mixer library misses); clips can
    /// be registered only once it is open.
    bool open(std::string& error);
    void close();
    bool isOpen() const { return open_; }
    /// For a process about to end: close() silences everything and lets go of the clips but
    /// leaves the device itself to the system (closing it waits for its buffers to drain).
    void leaveDeviceOpen() { leaveDevice_ = true; }
    /// Channels playing now, the music included.
    int playingChannels() const;

    /// Scales 16-bit stereo frames by a gain that moves towards `target` by at most `step`
    /// per frame, leaving `gain` where it got to. The master mute runs on it.
    static void glide(int16_t* stereo, int frames, float& gain, float target, float step);

protected:
    bool loadClip(const std::string& name, std::span<const int16_t> samples,
                  int sampleRate) override;
    ClipPreparer clipPreparer() const override;
    bool loadPreparedClip(const std::string& name, std::vector<uint8_t> data) override;
    void startClip(const std::string& name, float volume) override;
    void startSourceClip(SourceId source, const std::string& name, float volume) override;
    void changeSourceVolume(SourceId source, float volume) override;
    void stopSource(SourceId source) override;
    void startMusic(const std::string& name, float volume) override;
    void changeMusicVolume(float volume) override;
    void haltMusic() override;
    void engineChanged() override;
    void muteChanged() override;

private:
    struct Clip {
        std::vector<Uint8> data; // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };

    static void engineHook(void* self, Uint8* stream, int len);
    static void masterHook(void* self, Uint8* stream, int len);
    void renderEngine(int16_t* out, int frames);
    Mix_Chunk* chunkOf(const std::string& name) const;
    /// A free effect channel, or the oldest one halted for the new clip; -1 if none.
    int freeChannel();
    /// The channel still playing what the source started last, or -1.
    int channelOf(SourceId source) const;
    static int mixerVolume(float v);

    const MixerLibrary& mix_;
    std::unordered_map<std::string, std::unique_ptr<Clip>> clips_;
    struct Playing {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<SourceId, Playing> sourcePlays_;
    bool open_ = false;
    bool leaveDevice_ = false;
    int frequency_ = 0;
    int outChannels_ = 0;
    Uint16 format_ = 0;

    // The audio thread's side.
    EngineVoice voice_;
    std::vector<float> scratch_;
    std::atomic<float> engineTarget_{0.0f};
    float engineGain_ = 0.0f;
    std::atomic<float> masterTarget_{1.0f};
    float masterGain_ = 1.0f;
    float gainStep_ = 0.001f;
};

} // namespace cs
