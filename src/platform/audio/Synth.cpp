#include "platform/audio/Synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <sstream>

namespace cs {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Steepness of the decay and release curves; the curve is rescaled to land exactly on its
// target so a note never ends on a step.
constexpr float kFallCurve = 5.0f;

float fall(float x) {
    const float floor = std::exp(-kFallCurve);
    return (std::exp(-kFallCurve * x) - floor) / (1.0f - floor);
}

// Moving cutoffs are recomputed this often (samples): cheap, and far finer than any sweep.
constexpr int kFilterUpdate = 8;

// The last moment of a one-shot is faded over this long so it can never end on a step.
constexpr float kEndFade = 0.004f;

} // namespace

// --- Noise -----------------------------------------------------------------------------------

Synth::Noise::Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x6D2B79F5u) {
    // A few rounds so nearby seeds do not start out alike.
    for (int i = 0; i < 4; ++i) {
        nextBits();
    }
}

std::uint32_t Synth::Noise::nextBits() {
    std::uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
}

float Synth::Noise::unit() {
    return static_cast<float>(nextBits() >> 8) * (1.0f / 16777216.0f);
}

float Synth::Noise::next() {
    return unit() * 2.0f - 1.0f;
}

// --- Oscillator ------------------------------------------------------------------------------

Synth::Oscillator::Oscillator(Wave wave, float duty)
    : wave_(wave), duty_(std::clamp(duty, 0.05f, 0.95f)) {}

float Synth::Oscillator::next(float hz, int sampleRate) {
    const double dt = std::clamp(static_cast<double>(hz) / sampleRate, 0.0, 0.49);
    const double p = phase_;
    float value = 0.0f;
    switch (wave_) {
    case Wave::Sine:
        value = static_cast<float>(std::sin(kTwoPi * p));
        break;
    case Wave::Triangle:
        // Harmonics fall off with the square of their number: aliasing stays inaudible.
        value = static_cast<float>(1.0 - 4.0 * std::abs(p - 0.5));
        break;
    case Wave::Saw:
        value = static_cast<float>(2.0 * p - 1.0) - polyBlep(p, dt);
        break;
    case Wave::Square: {
        value = p < duty_ ? 1.0f : -1.0f;
        value += polyBlep(p, dt);
        double fallingEdge = p - duty_;
        if (fallingEdge < 0.0) {
            fallingEdge += 1.0;
        }
        value -= polyBlep(fallingEdge, dt);
        break;
    }
    case Wave::Noise:
    case Wave::Dust:
        // Not periodic: the layer renderer draws these from a Noise source.
        break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) {
        phase_ -= 1.0;
    }
    return value;
}

float Synth::polyBlep(double phase, double dt) {
    if (dt <= 0.0) {
        return 0.0f;
    }
    if (phase < dt) {
        const double t = phase / dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (phase > 1.0 - dt) {
        const double t = (phase - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

// --- Filters ---------------------------------------------------------------------------------

void Synth::Svf::setup(FilterKind kind, float cutoffHz, float q, int sampleRate) {
    kind_ = kind;
    const float fc = std::clamp(cutoffHz, 10.0f, 0.49f * static_cast<float>(sampleRate));
    const float g = static_cast<float>(std::tan(kTwoPi * 0.5 * fc / sampleRate));
    k_ = 1.0f / std::max(q, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float Synth::Svf::process(float x) {
    if (kind_ == FilterKind::None) {
        return x;
    }
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (kind_) {
    case FilterKind::LowPass:
        return v2;
    case FilterKind::HighPass:
        return x - k_ * v1 - v2;
    case FilterKind::BandPass:
        // Scaled so the peak of the band passes at unit gain whatever the q.
        return k_ * v1;
    case FilterKind::None:
        break;
    }
    return x;
}

void Synth::Svf::reset() {
    ic1_ = 0.0f;
    ic2_ = 0.0f;
}

void Synth::OnePole::setCutoff(float hz, int sampleRate) {
    a_ = 1.0f - static_cast<float>(std::exp(-kTwoPi * std::max(hz, 0.0f) / sampleRate));
}

void Synth::OnePole::setTime(float seconds, int sampleRate) {
    a_ =
        seconds <= 0.0f ? 1.0f : 1.0f - static_cast<float>(std::exp(-1.0 / (seconds * sampleRate)));
}

float Synth::OnePole::lowPass(float x) {
    y_ += a_ * (x - y_);
    return y_;
}

// --- Notes and patterns ----------------------------------------------------------------------

float Synth::envelopeAt(const Envelope& env, float gate, float t) {
    if (t < 0.0f) {
        return 0.0f;
    }
    const auto held = [&env](float u) {
        if (u < env.attack) {
            return u / env.attack;
        }
        u -= env.attack;
        if (u < env.decay) {
            return env.sustain + (1.0f - env.sustain) * fall(u / env.decay);
        }
        return env.sustain;
    };
    if (t < gate) {
        return held(t);
    }
    const float r = t - gate;
    if (r >= env.release) {
        return 0.0f;
    }
    return held(gate) * fall(r / env.release);
}

float Synth::noteHz(const std::string& name) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return 0.0f;
    }
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') {
        return 0.0f;
    }
    const int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

std::vector<Synth::Layer> Synth::sequence(const Layer& voice, const std::string& pattern,
                                          float step, float start, float legato) {
    std::vector<Layer> notes;
    std::size_t openFrom = 0; // notes[openFrom..] are still sounding
    int openSteps = 0;
    const auto close = [&]() {
        for (std::size_t i = openFrom; i < notes.size(); ++i) {
            notes[i].gate = static_cast<float>(openSteps) * step * legato;
        }
        openFrom = notes.size();
        openSteps = 0;
    };
    const auto begin = [&](float hz, float gain, int at) {
        Layer note = voice;
        note.freq = hz;
        if (voice.freqEnd > 0.0f && voice.freq > 0.0f) {
            note.freqEnd = hz * voice.freqEnd / voice.freq;
        }
        note.gain = voice.gain * gain;
        note.start = start + static_cast<float>(at) * step;
        note.seed = voice.seed + static_cast<std::uint32_t>(at);
        notes.push_back(note);
    };

    std::istringstream tokens(pattern);
    std::string token;
    int at = 0;
    while (tokens >> token) {
        if (token == "|") {
            continue;
        }
        if (token == "-") {
            if (openFrom < notes.size()) {
                ++openSteps;
            }
            ++at;
            continue;
        }
        close();
        if (token == "x" || token == "o") {
            begin(voice.freq, token == "x" ? 1.0f : 0.5f, at);
        } else if (token != ".") {
            std::size_t from = 0;
            while (from <= token.size()) {
                std::size_t plus = token.find('+', from);
                if (plus == std::string::npos) {
                    plus = token.size();
                }
                const float hz = noteHz(token.substr(from, plus - from));
                assert(hz > 0.0f && "pattern token is not a note, chord, x, o, -, . or |");
                if (hz > 0.0f) {
                    begin(hz, 1.0f, at);
                }
                from = plus + 1;
            }
        }
        if (openFrom < notes.size()) {
            openSteps = 1;
        }
        ++at;
    }
    close();
    return notes;
}

// --- Rendering -------------------------------------------------------------------------------

int Synth::echoTailSamples(const Echo& echo) {
    if (echo.delay <= 0.0f || echo.mix <= 0.0f) {
        return 0;
    }
    const float feedback = std::clamp(echo.feedback, 0.0f, 0.95f);
    // Repeats until they have fallen 60 dB below the first one.
    const int repeats = feedback > 0.0f
                            ? static_cast<int>(std::ceil(std::log(0.001f) / std::log(feedback))) + 1
                            : 1;
    return static_cast<int>(std::ceil(echo.delay * kSampleRate)) * repeats;
}

float Synth::layersEnd(const Clip& clip) {
    float end = 0.0f;
    for (const Layer& layer : clip.layers) {
        end = std::max(end, std::max(layer.start, 0.0f) + std::max(layer.gate, 0.0f) +
                                std::max(layer.env.release, 0.0f));
    }
    return end;
}

float Synth::length(const Clip& clip) {
    if (clip.loop > 0.0f) {
        return clip.loop;
    }
    return layersEnd(clip) + static_cast<float>(echoTailSamples(clip.echo)) / kSampleRate;
}

void Synth::renderLayer(const Layer& layer, std::uint32_t seedMix, std::vector<float>& out) {
    const float sr = static_cast<float>(kSampleRate);
    const float gate = std::max(layer.gate, 0.0f);
    const int first = static_cast<int>(std::lround(std::max(layer.start, 0.0f) * sr));
    const int count = static_cast<int>(std::ceil((gate + std::max(layer.env.release, 0.0f)) * sr));
    const int last = std::min(first + count, static_cast<int>(out.size()));

    Oscillator osc(layer.wave, layer.duty);
    Noise noise(layer.seed ^ seedMix);
    Svf filter;
    float held = 0.0f;
    double holdPhase = 1.0; // draw a fresh value on the first sample
    const float glide = layer.glide > 0.0f ? layer.glide : std::max(gate, 1e-3f);
    const float sweep = std::max(gate, 1e-3f);
    const bool moving = layer.filter.cutoffEnd > 0.0f;
    const float driveNorm = layer.drive > 0.0f ? 1.0f / std::tanh(1.0f + layer.drive) : 1.0f;

    for (int n = first; n < last; ++n) {
        const float t = static_cast<float>(n - first) / sr;
        float hz = layer.freq;
        if (layer.freqEnd > 0.0f && layer.freq > 0.0f) {
            hz = layer.freq * std::pow(layer.freqEnd / layer.freq, std::min(t / glide, 1.0f));
        }
        if (layer.vibratoDepth != 0.0f) {
            const float bend = layer.vibratoDepth / 12.0f *
                               static_cast<float>(std::sin(kTwoPi * layer.vibratoRate * t));
            hz *= std::exp2(bend);
        }

        float x = 0.0f;
        switch (layer.wave) {
        case Wave::Noise:
            holdPhase += hz > 0.0f ? hz / sr : 1.0;
            if (holdPhase >= 1.0) {
                holdPhase -= std::floor(holdPhase);
                held = noise.next();
            }
            x = held;
            break;
        case Wave::Dust: {
            const float chance = noise.unit();
            const float amplitude = noise.next();
            x = chance < hz / sr ? (amplitude < 0.0f ? amplitude - 0.5f : amplitude + 0.5f) / 1.5f
                                 : 0.0f;
            break;
        }
        default:
            x = osc.next(hz);
            break;
        }

        if (layer.filter.kind != FilterKind::None) {
            if (n == first || (moving && (n - first) % kFilterUpdate == 0)) {
                float cutoff = layer.filter.cutoff;
                if (moving) {
                    cutoff *= std::pow(layer.filter.cutoffEnd / layer.filter.cutoff,
                                       std::min(t / sweep, 1.0f));
                }
                filter.setup(layer.filter.kind, cutoff, layer.filter.q);
            }
            x = filter.process(x);
        }

        float v = x * envelopeAt(layer.env, gate, t);
        if (layer.drive > 0.0f) {
            v = std::tanh(v * (1.0f + layer.drive)) * driveNorm;
        }
        out[static_cast<std::size_t>(n)] += v * layer.gain;
    }
}

void Synth::applyEcho(const Echo& echo, std::vector<float>& samples) {
    const int delay = static_cast<int>(std::ceil(echo.delay * kSampleRate));
    if (delay <= 0 || echo.mix <= 0.0f) {
        return;
    }
    const float feedback = std::clamp(echo.feedback, 0.0f, 0.95f);
    OnePole damp;
    damp.setCutoff(echo.damping);
    // wet[n] = damp(dry[n - d] + feedback * wet[n - d]); kept apart so repeats do not compound.
    std::vector<float> wet(samples.size(), 0.0f);
    for (std::size_t n = static_cast<std::size_t>(delay); n < samples.size(); ++n) {
        const std::size_t from = n - static_cast<std::size_t>(delay);
        wet[n] = damp.lowPass(samples[from] + feedback * wet[from]);
    }
    for (std::size_t n = 0; n < samples.size(); ++n) {
        samples[n] += echo.mix * wet[n];
    }
}

std::vector<float> Synth::render(const Clip& clip) {
    const std::size_t total = static_cast<std::size_t>(std::ceil(layersEnd(clip) * kSampleRate)) +
                              static_cast<std::size_t>(echoTailSamples(clip.echo));
    std::vector<float> samples(total, 0.0f);
    std::uint32_t index = 0;
    for (const Layer& layer : clip.layers) {
        renderLayer(layer, 0x9E3779B9u * ++index, samples);
    }
    applyEcho(clip.echo, samples);

    if (clip.loop > 0.0f) {
        // Whatever rings past the end belongs to the start of the next pass.
        const std::size_t period = std::max<std::size_t>(
            1, static_cast<std::size_t>(std::lround(clip.loop * kSampleRate)));
        std::vector<float> looped(period, 0.0f);
        for (std::size_t n = 0; n < samples.size(); ++n) {
            looped[n % period] += samples[n];
        }
        samples.swap(looped);
    } else {
        const std::size_t fade =
            std::min(samples.size(), static_cast<std::size_t>(kEndFade * kSampleRate));
        for (std::size_t i = 0; i < fade; ++i) {
            samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }

    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    if (peak > 0.0f) {
        const float scale = std::clamp(clip.level, 0.0f, 1.0f) / peak;
        for (float& s : samples) {
            s *= scale;
        }
    }
    return samples;
}

std::vector<std::int16_t> Synth::toPcm16(const std::vector<float>& samples, float ceiling) {
    float peak = 0.0f;
    for (float s : samples) {
        if (std::isfinite(s)) {
            peak = std::max(peak, std::abs(s));
        }
    }
    const float limit = std::clamp(ceiling, 0.0f, 1.0f);
    const float scale = peak > limit ? limit / peak : 1.0f;
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (float s : samples) {
        const float v = std::isfinite(s) ? s * scale : 0.0f;
        pcm.push_back(
            static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    }
    return pcm;
}

} // namespace cs
