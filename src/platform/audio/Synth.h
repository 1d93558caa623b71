#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cs {

/// A small synthesis toolkit: oscillators, noise, envelopes and filters, plus a renderer that
/// turns a clip description (plain data: layers of notes) into mono samples. It knows nothing
/// of any game; clips are written elsewhere as tables that read like a score.
class Synth {
public:
    static constexpr int kSampleRate = 44100;

    enum class Wave {
        Sine,
        Triangle,
        Saw,    ///< band-limited
        Square, ///< band-limited pulse; see Layer::duty
        Noise,  ///< white, or stepped when Layer::freq gives a hold rate
        Dust,   ///< sparse random impulses, Layer::freq per second on average
    };

    /// Attack and decay while the gate is open, release after it closes. Times in seconds;
    /// decay and release fall along a curve that lands exactly on their target.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.1f;
        float sustain = 1.0f;
        float release = 0.05f;
    };

    enum class FilterKind { None, LowPass, HighPass, BandPass };

    /// A resonant two-pole filter; the cutoff moves from `cutoff` to `cutoffEnd` over the gate.
    struct Filter {
        FilterKind kind = FilterKind::None;
        float cutoff = 1000.0f; ///< Hz
        float cutoffEnd = 0.0f; ///< Hz, 0 keeps the cutoff fixed
        float q = 0.707f;
    };

    /// One note of one voice.
    struct Layer {
        Wave wave = Wave::Sine;
        float freq = 440.0f;       ///< Hz; Noise: hold rate (0 = new value every sample)
        float freqEnd = 0.0f;      ///< Hz glide target, 0 = no glide
        float glide = 0.0f;        ///< seconds the glide takes, 0 = the whole gate
        float vibratoRate = 0.0f;  ///< Hz
        float vibratoDepth = 0.0f; ///< semitones
        float duty = 0.5f;         ///< Square: fraction of the cycle spent high
        float start = 0.0f;        ///< seconds from the start of the clip
        float gate = 0.1f;         ///< seconds before the release begins
        Envelope env;
        Filter filter;
        float gain = 1.0f;
        float drive = 0.0f; ///< soft saturation, 0 = clean
        std::uint32_t seed = 1;
    };

    /// A feedback echo with a darkening repeat, for a touch of room.
    struct Echo {
        float delay = 0.0f;      ///< seconds, 0 = off
        float feedback = 0.0f;   ///< gain of each further repeat
        float mix = 0.0f;        ///< level of the first repeat
        float damping = 4000.0f; ///< Hz, low-pass on the repeats
    };

    struct Clip {
        std::vector<Layer> layers;
        float level = 0.8f; ///< peak of the rendered clip, as a fraction of full scale
        float loop = 0.0f;  ///< seconds; > 0 makes a seamless loop of exactly this length
        Echo echo;
        /// RMS to master the clip to through a limiter that keeps its peaks at `level`; 0
        /// leaves its dynamics alone.
        float loudness = 0.0f;
    };

    /// Deterministic white-noise source (xorshift); the same seed gives the same stream.
    class Noise {
    public:
        explicit Noise(std::uint32_t seed = 1);
        std::uint32_t nextBits();
        /// Uniform in [-1, 1).
        float next();
        /// Uniform in [0, 1).
        float unit();

    private:
        std::uint32_t state_;
    };

    /// Phase-accumulating oscillator for the periodic waves.
    class Oscillator {
    public:
        explicit Oscillator(Wave wave = Wave::Sine, float duty = 0.5f);
        /// One sample at `hz`, then advances the phase.
        float next(float hz, int sampleRate = kSampleRate);
        /// next() over a block: each frequency in `buffer` is replaced by its sample.
        void run(std::span<float> buffer, int sampleRate = kSampleRate);
        /// Position in the current cycle, [0, 1).
        double phase() const { return phase_; }

    private:
        Wave wave_;
        float duty_;
        double phase_ = 0.0;
    };

    /// Topology-preserving state-variable filter: stays well-behaved while its cutoff moves.
    class Svf {
    public:
        void setup(FilterKind kind, float cutoffHz, float q, int sampleRate = kSampleRate);
        float process(float x);
        /// Filters a block in place.
        void process(std::span<float> samples);
        void reset();

    private:
        FilterKind kind_ = FilterKind::None;
        float k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
        float ic1_ = 0.0f, ic2_ = 0.0f;
    };

    /// One-pole smoother: low-pass, or high-pass as the input minus the low-pass.
    class OnePole {
    public:
        void setCutoff(float hz, int sampleRate = kSampleRate);
        /// Sets the time constant instead of a cutoff.
        void setTime(float seconds, int sampleRate = kSampleRate);
        float lowPass(float x);
        float highPass(float x) { return x - lowPass(x); }
        void reset(float value = 0.0f) { y_ = value; }

    private:
        float a_ = 1.0f;
        float y_ = 0.0f;
    };

    /// Correction that removes the aliasing step of a hard edge at phase 0 (PolyBLEP).
    static float polyBlep(double phase, double dt);

    /// Envelope level at `t` seconds after the note starts, the gate being open for `gate`.
    static float envelopeAt(const Envelope& env, float gate, float t);

    /// The same levels for consecutive samples from the note's start (out[k] is the level at
    /// k / kSampleRate), stepping the curves instead of evaluating each sample afresh.
    static void envelope(const Envelope& env, float gate, std::span<float> out);

    /// sin(2 pi turns) for turns in [0, 1), within 1e-9: the oscillators' sine.
    static double sine(double turns);

    /// Frequency of a note name such as "A4", "C#5" or "Bb3"; 0 for anything else.
    static float noteHz(const std::string& name);

    /// Expands a pattern into notes of `voice`, one token per `step` seconds: a note name or
    /// chord ("C4+E4+G4"), "x" a hit at the voice's own pitch, "o" a soft hit, "-" holds the
    /// last notes one more step, "." rests, "|" is a bar line and takes no time.
    static std::vector<Layer> sequence(const Layer& voice, const std::string& pattern, float step,
                                       float start = 0.0f, float legato = 0.9f);

    /// Length of the rendered clip in seconds.
    static float length(const Clip& clip);

    /// Renders the clip to mono samples at kSampleRate, peaking at clip.level.
    static std::vector<float> render(const Clip& clip);

    /// Renders several clips at once, sharing the work out over the cores. Each result is
    /// exactly what render() gives for its clip.
    static std::vector<std::vector<float>> renderAll(std::span<const Clip* const> clips);

    /// renderAll() and then toPcm16() of each, the conversions done on the threads too. Once
    /// `stop` is set the clips not done yet are left empty.
    static std::vector<std::vector<std::int16_t>>
    renderAllPcm16(std::span<const Clip* const> clips, float ceiling = 0.9f,
                   const std::atomic<bool>* stop = nullptr);

    /// Converts to 16-bit samples; anything peaking above `ceiling` is scaled down to it.
    static std::vector<std::int16_t> toPcm16(const std::vector<float>& samples,
                                             float ceiling = 0.9f);
};

} // namespace cs
