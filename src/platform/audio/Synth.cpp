/*
 * Supplies the parts a clip is rendered from: noise, oscillators, filters and envelopes, plus a
 * parser that turns a text pattern into timed notes and a converter to 16-bit samples. Rendering
 * whole clips is handed to ClipRenderer. Noise, oscillators and filters carry state from one
 * sample to the next, so samples have to be asked for in order. Envelopes, oscillators and the
 * two-pole filter come in a single-sample and a block form that follow the same formulas, the
 * block form doing less work per sample.
 */
#include "platform/audio/Synth.h"

#include "platform/audio/ClipRenderer.h"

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

// Where the raw curve e^(-kFallCurve x) stands at x = 1; the curve is lifted by this.
const float kFallFloor = std::exp(-kFallCurve);

// Gives exactly 1 at x = 0 and 0 at x = 1, dropping quickly at first: x = 0.5 is already down to
// about 0.076.
float fall(float x) {
    return (std::exp(-kFallCurve * x) - kFallFloor) / (1.0f - kFallFloor);
}

// Level while the gate is open, `u` seconds into the note.
float heldLevel(const Synth::Envelope& env, float u) {
    // A stage of zero length fails its strict comparison, so neither division meets a zero. With
    // attack 0.01, decay 0.1 and sustain 0.5, u = 0.06 is halfway through the decay and gives 0.5
    // + 0.5 * 0.076 = 0.538.
    if (u < env.attack) {
        return u / env.attack;
    }
    u -= env.attack;
    if (u < env.decay) {
        return env.sustain + (1.0f - env.sustain) * fall(u / env.decay);
    }
    return env.sustain;
}

// Fills out[k] for k in [from, to) with `lift + scale * fall((k - k0) / (sr * stage))` where
// the sample k0 starts the stage; the raw curve is stepped by one factor a sample.
void fillFall(float* out, int from, int to, double k0, float stage, float lift, float scale) {
    // A stage of zero length arrives here as an empty range, so this return also keeps the
    // division by `stage` from seeing zero.
    if (from >= to) {
        return;
    }
    const double sr = Synth::kSampleRate;
    const double rate = kFallCurve / (static_cast<double>(stage) * sr);
    const double step = std::exp(-rate);
    const double floor = kFallFloor;
    const double norm = scale / (1.0 - floor);
    // k0 may lie between samples, so the curve starts from the true distance: an attack of 0.005 s
    // ends at sample 220.5, and the decay's first sample, 221, is already half a sample in.
    double curve = std::exp(-rate * (from - k0));
    for (int k = from; k < to; ++k) {
        out[k] = static_cast<float>(lift + norm * (curve - floor));
        curve *= step;
    }
}

// floor() for the modest values phases and exponents take, without the library call the
// compiler makes for std::floor on a plain x86-64 target.
double floorOf(double v) {
    // Written as a negated test so that NaN takes this path too; converting NaN, infinity or a
    // huge value to long long is undefined.
    if (!(std::abs(v) < 1e15)) {
        return std::floor(v);
    }
    const double whole = static_cast<double>(static_cast<long long>(v));
    // The cast cuts towards zero, which is one too high for negative fractions: -1.25 becomes -1
    // and then -2.
    return whole > v ? whole - 1.0 : whole;
}

} // namespace

// --- Noise -----------------------------------------------------------------------------------

Synth::Noise::Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x6D2B79F5u) {
    // A few rounds so nearby seeds do not start out alike.
    for (int i = 0; i < 4; ++i) {
        nextBits();
    }
}

// Zero would map to zero for good, which is why the constructor swaps a zero seed for a constant.
// From a nonzero state these shifts never reach zero.
std::uint32_t Synth::Noise::nextBits() {
    std::uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
}

float Synth::Noise::unit() {
    // Keeps the top 24 bits, as many as a float holds exactly, so the largest result is
    // 16777215/16777216 and never rounds up to 1.
    return static_cast<float>(nextBits() >> 8) * (1.0f / 16777216.0f);
}

float Synth::Noise::next() {
    return unit() * 2.0f - 1.0f;
}

// --- Oscillator ------------------------------------------------------------------------------

Synth::Oscillator::Oscillator(Wave wave, float duty)
    : wave_(wave), duty_(std::clamp(duty, 0.05f, 0.95f)) {}

namespace {

// One sample of each periodic wave at phase p, advancing dt a sample.
struct SineShape {
    float operator()(double p, double) const { return static_cast<float>(Synth::sine(p)); }
};

struct TriangleShape {
    // Harmonics fall off with the square of their number: aliasing stays inaudible.
    float operator()(double p, double) const {
        // Rises from -1 at p = 0 to 1 at p = 0.5 and falls back; p = 0.25 gives 0.
        return static_cast<float>(1.0 - 4.0 * std::abs(p - 0.5));
    }
};

struct SawShape {
    float operator()(double p, double dt) const {
        // The wave jumps down from 1 to -1 where the phase wraps, so the correction for an upward
        // edge is subtracted. At p = 0 this gives -1 + 1 = 0, the middle of the jump.
        return static_cast<float>(2.0 * p - 1.0) - Synth::polyBlep(p, dt);
    }
};

struct SquareShape {
    double duty;
    float operator()(double p, double dt) const {
        float value = p < duty ? 1.0f : -1.0f;
        value += Synth::polyBlep(p, dt);
        // Shifts the phase so that the falling edge sits at 0, where polyBlep() expects an edge.
        // With duty 0.5, p = 0.1 gives -0.4 and wraps to 0.6.
        double fallingEdge = p - duty;
        if (fallingEdge < 0.0) {
            fallingEdge += 1.0;
        }
        return value - Synth::polyBlep(fallingEdge, dt);
    }
};

template <class Shape> float step(const Shape& shape, double& phase, float hz, int sampleRate) {
    // The upper bound stays below half a cycle a sample, so the correction zones on either side of
    // an edge cannot overlap and one subtraction is enough to wrap the phase. A negative frequency
    // holds the phase still.
    const double dt = std::clamp(static_cast<double>(hz) / sampleRate, 0.0, 0.49);
    // Sampled before the phase moves, so a new oscillator's first sample is the wave at phase 0.
    const float value = shape(phase, dt);
    phase += dt;
    if (phase >= 1.0) {
        phase -= 1.0;
    }
    return value;
}

template <class Shape>
void run(const Shape& shape, double& phase, std::span<float> buffer, int sampleRate) {
    for (float& s : buffer) {
        s = step(shape, phase, s, sampleRate);
    }
}

} // namespace

float Synth::Oscillator::next(float hz, int sampleRate) {
    switch (wave_) {
    case Wave::Sine:
        return step(SineShape{}, phase_, hz, sampleRate);
    case Wave::Triangle:
        return step(TriangleShape{}, phase_, hz, sampleRate);
    case Wave::Saw:
        return step(SawShape{}, phase_, hz, sampleRate);
    case Wave::Square:
        return step(SquareShape{duty_}, phase_, hz, sampleRate);
    case Wave::Noise:
    case Wave::Dust:
        // Not periodic: the layer renderer draws these from a Noise source.
        break;
    }
    // Gives silence for the two waves without a period, yet still advances the phase.
    return step([](double, double) { return 0.0f; }, phase_, hz, sampleRate);
}

void Synth::Oscillator::run(std::span<float> buffer, int sampleRate) {
    switch (wave_) {
    case Wave::Sine:
        // The cs:: is needed: inside this member the plain name run would find the member itself
        // and not the template. Choosing the shape here, outside the loop, spares a switch on
        // every sample.
        cs::run(SineShape{}, phase_, buffer, sampleRate);
        return;
    case Wave::Triangle:
        cs::run(TriangleShape{}, phase_, buffer, sampleRate);
        return;
    case Wave::Saw:
        cs::run(SawShape{}, phase_, buffer, sampleRate);
        return;
    case Wave::Square:
        cs::run(SquareShape{duty_}, phase_, buffer, sampleRate);
        return;
    case Wave::Noise:
    case Wave::Dust:
        break;
    }
    for (float& s : buffer) {
        s = next(s, sampleRate);
    }
}

// Nonzero only within one sample step of the edge: just after it the value climbs from -1 to 0,
// just before it from 0 to 1. With dt = 0.1, phase 0.05 gives -0.25 and phase 0.95 gives 0.25. A
// standing phase has no step to smooth and would divide by zero, so it returns early.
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
    // The tangent below grows without bound at half the sample rate, so the cutoff stops short of
    // it, at 21609 Hz for 44100.
    const float fc = std::clamp(cutoffHz, 10.0f, 0.49f * static_cast<float>(sampleRate));
    const float g = static_cast<float>(std::tan(kTwoPi * 0.5 * fc / sampleRate));
    k_ = 1.0f / std::max(q, 0.1f);
    // Only coefficients are set here. The state in ic1_ and ic2_ is left alone, so the cutoff can
    // be moved in the middle of a note without restarting the filter.
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float Synth::Svf::process(float x) {
    if (kind_ == FilterKind::None) {
        return x;
    }
    // v1 is the band-pass and v2 the low-pass signal. The high-pass is what remains of the input,
    // so k_ * v1, v2 and the high-pass always add up to x.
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

void Synth::Svf::process(std::span<float> samples) {
    // The state lives in locals for the block: through the members every sample would wait
    // on a store and a reload.
    const float a1 = a1_, a2 = a2_, a3 = a3_, k = k_;
    float ic1 = ic1_, ic2 = ic2_;
    // Instantiated once for each filter kind, so the kind is tested once a block and not once a
    // sample. The arithmetic must stay the same as in the single-sample process().
    const auto run = [&](auto output) {
        for (float& x : samples) {
            const float v3 = x - ic2;
            const float v1 = a1 * ic1 + a2 * v3;
            const float v2 = ic2 + a2 * ic1 + a3 * v3;
            ic1 = 2.0f * v1 - ic1;
            ic2 = 2.0f * v2 - ic2;
            x = output(x, v1, v2);
        }
    };
    switch (kind_) {
    case FilterKind::None:
        return;
    case FilterKind::LowPass:
        run([](float, float, float low) { return low; });
        break;
    case FilterKind::HighPass:
        run([k](float x, float band, float low) { return x - k * band - low; });
        break;
    case FilterKind::BandPass:
        run([k](float, float band, float) { return k * band; });
        break;
    }
    // Without writing the state back, the next block would start from old values and click at the
    // seam.
    ic1_ = ic1;
    ic2_ = ic2;
}

// Clears the memory of past samples but keeps the coefficients, so no new setup() is needed.
void Synth::Svf::reset() {
    ic1_ = 0.0f;
    ic2_ = 0.0f;
}

void Synth::OnePole::setCutoff(float hz, int sampleRate) {
    // The share of the gap to the input closed on each sample: 1000 Hz at 44100 gives about 0.133,
    // and 0 Hz gives 0, which freezes the output.
    a_ = 1.0f - static_cast<float>(std::exp(-kTwoPi * std::max(hz, 0.0f) / sampleRate));
}

void Synth::OnePole::setTime(float seconds, int sampleRate) {
    // With a time of zero or less the output follows the input at once, and the division is
    // avoided. Otherwise a step in the input is about 63% covered after `seconds`.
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
    if (t < gate) {
        return heldLevel(env, t);
    }
    const float r = t - gate;
    // Also catches a release of zero before the division below.
    if (r >= env.release) {
        return 0.0f;
    }
    // The release falls from the level reached when the gate closed, even if the attack was not
    // over: attack 0.1 with gate 0.05 releases from 0.5.
    return heldLevel(env, gate) * fall(r / env.release);
}

// Runs through attack, decay, sustain, release and silence in that order, each stage starting at
// the sample where the last one stopped. A short gate or buffer simply leaves some stages empty,
// and every sample of `out` gets written.
void Synth::envelope(const Envelope& env, float gate, std::span<float> out) {
    const int n = static_cast<int>(out.size());
    const float sr = static_cast<float>(kSampleRate);
    float* level = out.data();
    // Stage edges are found with the same float arithmetic envelopeAt uses, so both agree on
    // which stage every sample is in.
    const auto at = [sr](int k) { return static_cast<float>(k) / sr; };
    int k = 0;
    for (; k < n && at(k) < gate && at(k) < env.attack; ++k) {
        level[k] = at(k) / env.attack;
    }
    int end = k;
    while (end < n && at(end) < gate && at(end) - env.attack < env.decay) {
        ++end;
    }
    fillFall(level, k, end, static_cast<double>(env.attack) * sr, env.decay, env.sustain,
             1.0f - env.sustain);
    for (k = end; k < n && at(k) < gate; ++k) {
        level[k] = env.sustain;
    }
    end = k;
    while (end < n && at(end) - gate < env.release) {
        ++end;
    }
    fillFall(level, k, end, static_cast<double>(gate) * sr, env.release, 0.0f,
             heldLevel(env, gate));
    for (k = end; k < n; ++k) {
        level[k] = 0.0f;
    }
}

double Synth::sine(double turns) {
    // Fold into a quarter cycle round zero, where the odd series converges fast.
    double x = turns - floorOf(turns + 0.5);
    // Mirrors about the quarter cycle, where the sine has the same value: 0.4 becomes 0.1. On the
    // negative side, 0.6 has first folded to -0.4 and becomes -0.1.
    if (x > 0.25) {
        x = 0.5 - x;
    } else if (x < -0.25) {
        x = -0.5 - x;
    }
    const double y = kTwoPi * x;
    const double y2 = y * y;
    // Taylor series to y^13: the first term left out is below 7e-10 at the quarter cycle.
    constexpr double c3 = -1.0 / 6, c5 = 1.0 / 120, c7 = -1.0 / 5040, c9 = 1.0 / 362880,
                     c11 = -1.0 / 39916800, c13 = 1.0 / 6227020800.0;
    return y * (1.0 + y2 * (c3 + y2 * (c5 + y2 * (c7 + y2 * (c9 + y2 * (c11 + y2 * c13))))));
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
        // May go below zero, which the formula at the end handles: Cb4 gives 59, the same pitch as
        // B3.
        --semitone;
        ++i;
    }
    // Exactly one octave digit must be left, so "C10", "A-1" and "A#" all give 0. The length is
    // tested first, so name[i] is not read past the end.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') {
        return 0.0f;
    }
    // MIDI numbering, in which A4 is 12 * 5 + 9 = 69 and so exactly 440 Hz, and C4 is 60, about
    // 261.6 Hz.
    const int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

std::vector<Synth::Layer> Synth::sequence(const Layer& voice, const std::string& pattern,
                                          float step, float start, float legato) {
    std::vector<Layer> notes;
    std::size_t openFrom = 0; // notes[openFrom..] are still sounding
    int openSteps = 0;
    // A note's length is known only when the next token other than a hold arrives, so gates are
    // filled in here. Two steps of 0.25 s with legato 0.9 give 0.45 s.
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
            // Keeps the voice's glide as a ratio: a voice going from 440 to 220 makes a note at
            // 880 end at 440.
            note.freqEnd = hz * voice.freqEnd / voice.freq;
        }
        note.gain = voice.gain * gain;
        note.start = start + static_cast<float>(at) * step;
        // Hits on different steps get different noise, yet the same pattern always gives the same
        // notes. The notes of one chord share a seed.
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
            // After a rest, or at the start, there is nothing to hold, so the token only takes up
            // time.
            if (openFrom < notes.size()) {
                ++openSteps;
            }
            ++at;
            continue;
        }
        // Each token that gets this far, a rest included, ends what was sounding. For "C4 - . x"
        // at 0.25 s a step, C4 is held for two steps and x starts at 0.75 s.
        close();
        if (token == "x" || token == "o") {
            begin(voice.freq, token == "x" ? 1.0f : 0.5f, at);
        } else if (token != ".") {
            std::size_t from = 0;
            // The <= lets a trailing plus through as an empty name, so "C4+" trips the assert
            // instead of passing unnoticed. With asserts off, a bad name adds no note but the step
            // still counts.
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
    // The last notes have no token after them to close them, so without this they would keep the
    // voice's own gate.
    close();
    return notes;
}

// --- Rendering -------------------------------------------------------------------------------

float Synth::length(const Clip& clip) {
    return ClipRenderer::length(clip);
}

std::vector<float> Synth::render(const Clip& clip) {
    return ClipRenderer::render(clip);
}

std::vector<std::vector<float>> Synth::renderAll(std::span<const Clip* const> clips) {
    std::vector<std::vector<float>> out(clips.size());
    // Each result goes into the slot of its clip's index, so the order in which clips finish does
    // not matter. The outer vector is sized beforehand and never grows while slots are filled.
    ClipRenderer::renderAll(
        clips, [&](std::size_t c, std::vector<float>&& samples) { out[c] = std::move(samples); });
    return out;
}

std::vector<std::vector<std::int16_t>> Synth::renderAllPcm16(std::span<const Clip* const> clips,
                                                             float ceiling,
                                                             const std::atomic<bool>* stop) {
    std::vector<std::vector<std::int16_t>> out(clips.size());
    ClipRenderer::renderAll(
        clips,
        [&](std::size_t c, std::vector<float>&& samples) { out[c] = toPcm16(samples, ceiling); },
        stop);
    return out;
}

std::vector<std::int16_t> Synth::toPcm16(const std::vector<float>& samples, float ceiling) {
    float peak = 0.0f;
    for (float s : samples) {
        // One infinite sample would otherwise become the peak and scale the whole clip down to
        // nothing; such samples are written as 0 below.
        if (std::isfinite(s)) {
            peak = std::max(peak, std::abs(s));
        }
    }
    const float limit = std::clamp(ceiling, 0.0f, 1.0f);
    // Only ever turns down: with a ceiling of 0.9, a peak of 1.8 gives 0.5, while a peak of 0.5
    // stays as it is. The peak is above zero whenever the division runs.
    const float scale = peak > limit ? limit / peak : 1.0f;
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float v = std::isfinite(samples[i]) ? samples[i] * scale : 0.0f;
        // Rounds halves away from zero, as lround does, without the library call.
        const double x = static_cast<double>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        // The cast drops the fraction, so half is added away from zero first: 2.5 becomes 3 and
        // -2.5 becomes -3.
        pcm[i] = static_cast<std::int16_t>(x < 0.0 ? x - 0.5 : x + 0.5);
    }
    return pcm;
}

} // namespace cs
