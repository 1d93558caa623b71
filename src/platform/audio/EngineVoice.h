#pragma once

#include "platform/audio/Synth.h"

#include <atomic>
#include <cstdint>

namespace cs {

/// A running engine, synthesised block by block: a band-limited saw at the firing rate, a puff
/// of filtered noise on every firing and a slight wobble. Low rpm gives a dull rumble; towards
/// the top the tone opens up and a whine comes in.
///
/// Speed is given in revolutions per minute. The firing rate is rpm / 60 * firingsPerRev, times
/// the pitch factor. Both glide to new values, so changes never click. setRpm and setPitch may
/// be called from the game thread while render runs on the audio thread.
class EngineVoice {
public:
    struct Tuning {
        float idleRpm = 900.0f;     ///< where the rumble is darkest and quietest
        float maxRpm = 7000.0f;     ///< where the whine is fullest
        float firingsPerRev = 2.0f; ///< four cylinders, four strokes
        float glideSeconds = 0.06f; ///< time constant of the rpm and pitch glide
        float level = 0.45f;        ///< output level at full load, below 1
        std::uint32_t seed = 0x5EED;
        int sampleRate = Synth::kSampleRate;
    };

    EngineVoice();
    explicit EngineVoice(const Tuning& tuning);

    /// Engine speed in revolutions per minute; clamped to [0, 4 x maxRpm], non-finite ignored.
    void setRpm(float rpm);
    /// Frequency factor on top of the rpm (1 = natural); clamped to [0.25, 4].
    void setPitch(float pitch);

    /// Writes `frames` mono samples in [-1, 1], replacing what `out` held.
    void render(float* out, int frames);

    /// The firing rate in Hz the voice is producing now (after the glide).
    float frequency() const;

private:
    void updateFilters(float hz, float load);

    Tuning tuning_;
    std::atomic<float> rpmTarget_;
    std::atomic<float> pitchTarget_{1.0f};
    Synth::OnePole rpmGlide_;
    Synth::OnePole pitchGlide_;
    float rpm_;
    float pitch_ = 1.0f;

    Synth::Oscillator firing_{Synth::Wave::Saw};
    Synth::Noise noise_;
    Synth::Svf tone_;
    Synth::Svf exhaust_;
    Synth::OnePole dcBlock_;

    Synth::OnePole wobbleGlide_;
    float wobbleTarget_ = 0.0f;
    float wobble_ = 0.0f;
    int wobbleCountdown_ = 0;
    int filterCountdown_ = 0;
};

} // namespace cs
