#include "platform/audio/EngineVoice.h"

#include <algorithm>
#include <cmath>

namespace cs {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// How far the wobble bends the pitch, and how often it picks a new direction.
constexpr float kWobbleDepth = 0.008f;
constexpr float kWobbleRate = 7.0f;      // Hz
constexpr float kWobbleSmoothing = 3.0f; // Hz

// Filters follow the pitch in small steps; the glide keeps each step tiny.
constexpr int kFilterUpdate = 16;

} // namespace

EngineVoice::EngineVoice() : EngineVoice(Tuning{}) {}

EngineVoice::EngineVoice(const Tuning& tuning)
    : tuning_(tuning), rpmTarget_(tuning.idleRpm), rpm_(tuning.idleRpm), noise_(tuning.seed) {
    tuning_.sampleRate = std::max(tuning_.sampleRate, 8000);
    tuning_.maxRpm = std::max(tuning_.maxRpm, tuning_.idleRpm + 1.0f);
    rpmGlide_.setTime(tuning_.glideSeconds, tuning_.sampleRate);
    pitchGlide_.setTime(tuning_.glideSeconds, tuning_.sampleRate);
    rpmGlide_.reset(rpm_);
    pitchGlide_.reset(pitch_);
    wobbleGlide_.setCutoff(kWobbleSmoothing, tuning_.sampleRate);
    dcBlock_.setCutoff(20.0f, tuning_.sampleRate);
}

void EngineVoice::setRpm(float rpm) {
    if (std::isfinite(rpm)) {
        rpmTarget_.store(std::clamp(rpm, 0.0f, 4.0f * tuning_.maxRpm), std::memory_order_relaxed);
    }
}

void EngineVoice::setPitch(float pitch) {
    if (std::isfinite(pitch)) {
        pitchTarget_.store(std::clamp(pitch, 0.25f, 4.0f), std::memory_order_relaxed);
    }
}

float EngineVoice::frequency() const {
    return rpm_ / 60.0f * tuning_.firingsPerRev * pitch_ * (1.0f + kWobbleDepth * wobble_);
}

void EngineVoice::updateFilters(float hz, float load) {
    // The tone opens up with load: a dull rumble at idle, a bright buzz near the top. The
    // fixed part keeps the idle audible on small speakers.
    tone_.setup(Synth::FilterKind::LowPass, 200.0f + hz * (3.0f + 9.0f * load), 0.9f,
                tuning_.sampleRate);
    exhaust_.setup(Synth::FilterKind::LowPass, 250.0f + 2200.0f * load, 0.7f, tuning_.sampleRate);
}

void EngineVoice::render(float* out, int frames) {
    const float span = tuning_.maxRpm - tuning_.idleRpm;
    // Targets are read once a block: a change lands on a block edge and glides from there.
    const float rpmTarget = rpmTarget_.load(std::memory_order_relaxed);
    const float pitchTarget = pitchTarget_.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
        rpm_ = rpmGlide_.lowPass(rpmTarget);
        pitch_ = pitchGlide_.lowPass(pitchTarget);
        const float load = std::clamp((rpm_ - tuning_.idleRpm) / span, 0.0f, 1.0f);

        if (--wobbleCountdown_ <= 0) {
            wobbleTarget_ = noise_.next();
            wobbleCountdown_ =
                static_cast<int>(static_cast<float>(tuning_.sampleRate) / kWobbleRate);
        }
        wobble_ = wobbleGlide_.lowPass(wobbleTarget_);

        const float hz = frequency();
        if (--filterCountdown_ <= 0) {
            updateFilters(hz, load);
            filterCountdown_ = kFilterUpdate;
        }

        const double phase = firing_.phase();
        const float body = tone_.process(firing_.next(hz, tuning_.sampleRate));
        // A puff of exhaust noise at each firing, dying away through the cycle.
        const float puff = noise_.next() * static_cast<float>(std::exp(-5.0 * phase));
        const float rumble = exhaust_.process(puff);
        // The third harmonic as a pure tone, locked to the firing phase: the whine.
        const float whine = static_cast<float>(std::sin(kTwoPi * 3.0 * phase));

        // A stopped engine makes no sound; the voice fades in over the first few hundred rpm.
        const float running = std::clamp(rpm_ / (0.5f * tuning_.idleRpm), 0.0f, 1.0f);
        float mix = 0.6f * body + 0.9f * rumble + 0.3f * load * load * whine;
        mix *= running * tuning_.level * (0.6f + 0.4f * load);

        const float y = dcBlock_.highPass(mix);
        out[i] = std::tanh(y);
    }
}

} // namespace cs
