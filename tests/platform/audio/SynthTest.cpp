/*
 * Checks the synthesiser from its smallest parts upward: oscillators, noise, envelopes, filters,
 * note names, patterns, whole clips and the final 16-bit conversion. The helpers at the top turn a
 * block of samples into one number, such as a crossing rate, an RMS level or a share of aliasing,
 * and the tests compare that with a value worked out by hand. Where the synthesiser has both a
 * block form and a single-sample form, the two are run side by side on the same input. Inputs come
 * from fixed seeds and formulas, so a failure repeats on the next run.
 */
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace cs {

namespace {

constexpr int kRate = Synth::kSampleRate;
constexpr double kPi = 3.141592653589793;

// Runs a fresh oscillator at a constant pitch, so each call starts from the same initial phase and
// two calls with equal arguments can be compared directly.
std::vector<float> oscillate(Synth::Wave wave, float hz, int frames, float duty = 0.5f) {
    Synth::Oscillator osc(wave, duty);
    std::vector<float> out(static_cast<std::size_t>(frames));
    for (float& s : out) {
        s = osc.next(hz);
    }
    return out;
}

// Upward zero crossings per second over [from, to).
double crossingRate(const std::vector<float>& x, std::size_t from, std::size_t to) {
    int crossings = 0;
    // Starting at from + 1 keeps both samples of a pair inside the range. Taking zero as "below"
    // on the left and "not yet above" on the right counts a sample of exactly 0 once, not twice.
    for (std::size_t i = from + 1; i < to; ++i) {
        if (x[i - 1] <= 0.0f && x[i] > 0.0f) {
            ++crossings;
        }
    }
    // The resolution depends on the window: over a full second one crossing is worth 1 Hz, but
    // over a tenth of a second (4410 samples) it is worth 10 Hz. Tolerances in the tests have to
    // allow for that.
    return crossings * static_cast<double>(kRate) / static_cast<double>(to - from);
}

// Root mean square over [from, to). The range must not be empty, since the sum is divided by its
// length.
double rms(const std::vector<float>& x, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(x[i]) * x[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Power at one exact DFT bin (Goertzel), normalised so a full sine gives 0.5.
double binPower(const std::vector<float>& x, double hz) {
    // The angle the probed frequency advances per sample. The loop is a two-pole resonator tuned
    // to it, and s1 and s2 hold its last two outputs.
    const double w = 2.0 * kPi * hz / kRate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float v : x) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double n = static_cast<double>(x.size());
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    // A sine of amplitude 1 on the bin has a squared DFT magnitude of (n/2)², so 2/n² turns it
    // into 0.5, which is also its mean square. That lets bin powers be subtracted from a mean
    // square in aliasShare.
    return 2.0 * power / (n * n);
}

// Share of a periodic tone's power that is not at its harmonics: aliasing.
double aliasShare(const std::vector<float>& x, double f0) {
    // The total is the mean square of all samples, a constant offset included. The split is exact
    // only if x holds a whole number of periods; otherwise harmonics leak between bins and are
    // mistaken for aliasing.
    double total = 0.0;
    for (float v : x) {
        total += static_cast<double>(v) * v;
    }
    total /= static_cast<double>(x.size());
    double harmonic = 0.0;
    // Only harmonics below half the sample rate can be represented. At 3087 Hz that is seven of
    // them, the last at 21609 Hz.
    for (double f = f0; f < kRate / 2.0; f += f0) {
        harmonic += binPower(x, f);
    }
    return (total - harmonic) / total;
}

// A plain test note: 10 ms attack, no decay, full sustain and 50 ms release. It therefore sounds
// for gate + 0.05 seconds after its start, which the length checks below rely on.
Synth::Layer tone(float hz, float start, float gate) {
    return {.freq = hz,
            .start = start,
            .gate = gate,
            .env = {0.01f, 0.0f, 1.0f, 0.05f},
            .filter = {},
            .gain = 0.5f};
}

} // namespace

// --- Oscillators -----------------------------------------------------------------------------

TEST(SynthOscillator, EveryWaveRunsAtItsFrequencyWithinRangeAndCentred) {
    struct Case {
        Synth::Wave wave;
        float hz;
        float duty;
        double mean;
    };
    // The expected mean follows from the duty: a square that is high for a quarter of the cycle
    // and low for the rest averages 0.25 - 0.75 = -0.5. The other shapes are symmetric and average
    // 0.
    const Case cases[] = {
        {Synth::Wave::Sine, 440.0f, 0.5f, 0.0},    {Synth::Wave::Triangle, 261.63f, 0.5f, 0.0},
        {Synth::Wave::Saw, 1000.0f, 0.5f, 0.0},    {Synth::Wave::Saw, 55.0f, 0.5f, 0.0},
        {Synth::Wave::Square, 3000.0f, 0.5f, 0.0}, {Synth::Wave::Square, 220.0f, 0.25f, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wave));
        SCOPED_TRACE(c.hz);
        const std::vector<float> x = oscillate(c.wave, c.hz, kRate, c.duty);
        // One second is rendered, so the crossing count is the frequency itself. The slack is half
        // a percent plus one crossing: 3.2 Hz at 440 Hz, 16 Hz at 3000 Hz.
        EXPECT_NEAR(crossingRate(x, 0, x.size()), c.hz, c.hz * 0.005 + 1.0);
        const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
        // The 0.05 beyond full scale leaves room for small overshoot at smoothed edges, while the
        // spread of 1.8 rules out a wave that is too quiet.
        EXPECT_GE(*lo, -1.05f);
        EXPECT_LE(*hi, 1.05f);
        EXPECT_GT(*hi - *lo, 1.8f);
        double mean = 0.0;
        for (float v : x) {
            mean += v;
        }
        EXPECT_NEAR(mean / x.size(), c.mean, 0.01);
    }
}

// Compares the oscillator's saw and square with the textbook formulas at the same pitch, measuring
// in both how much power falls outside the harmonics.
TEST(SynthOscillator, BandLimitedEdgesAliasFarLessThanNaiveOnes) {
    // 3087 Hz repeats every 100 samples exactly, so every component (harmonic or alias)
    // lands on a bin and the split between them is exact.
    const double f0 = kRate * 7.0 / 100.0;
    struct Case {
        Synth::Wave wave;
        float (*naive)(double phase);
    };
    const Case cases[] = {
        {Synth::Wave::Saw, [](double p) { return static_cast<float>(2.0 * p - 1.0); }},
        {Synth::Wave::Square, [](double p) { return p < 0.5 ? 1.0f : -1.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wave));
        // One second is 441 repeats of the 100-sample pattern, a whole number, as aliasShare
        // needs.
        const std::vector<float> smooth = oscillate(c.wave, static_cast<float>(f0), kRate);
        std::vector<float> hard(smooth.size());
        for (std::size_t i = 0; i < hard.size(); ++i) {
            // The phase is computed from the index rather than accumulated, so rounding errors
            // cannot build up and blur the exact 100-sample period. Subtracting the floor leaves
            // the position within the cycle, from 0 up to 1.
            const double cycles = static_cast<double>(i) * 7.0 / 100.0;
            hard[i] = c.naive(cycles - std::floor(cycles));
        }
        const double naive = aliasShare(hard, f0);
        const double limited = aliasShare(smooth, f0);
        // Guards the comparison below: if the naive wave hardly aliased, being four times better
        // would prove little.
        EXPECT_GT(naive, 0.01) << "the naive wave should alias audibly at this pitch";
        EXPECT_LT(limited, naive / 4.0);
    }
}

// --- Noise -----------------------------------------------------------------------------------

TEST(SynthNoise, SeededStreamsRepeatAndDiffer) {
    // All four generators advance once per pass, so a and b are compared at equal positions in
    // their streams.
    Synth::Noise a(42), b(42), c(43), zero(0);
    int same = 0, differentSeed = 0, zeroes = 0;
    for (int i = 0; i < 1000; ++i) {
        const float va = a.next();
        same += va == b.next();
        differentSeed += va != c.next();
        zeroes += zero.next() == 0.0f;
    }
    EXPECT_EQ(same, 1000);
    // Two different streams may still agree by chance now and then, so a few matches are allowed.
    EXPECT_GT(differentSeed, 990);
    EXPECT_LT(zeroes, 5) << "seed 0 must not leave the generator stuck";
}

// Uniform values on [-1, 1) have mean 0 and mean square 1/3; whiteness is tested through the
// product of each value with the one before it.
TEST(SynthNoise, IsUniformAndWhite) {
    Synth::Noise noise(7);
    const int n = 200000;
    double sum = 0.0, square = 0.0, lag = 0.0;
    // The extremes start at the opposite ends of the range, so the first values drawn replace
    // them.
    float previous = 0.0f, lo = 1.0f, hi = -1.0f;
    for (int i = 0; i < n; ++i) {
        const float v = noise.next();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
        square += static_cast<double>(v) * v;
        lag += static_cast<double>(v) * previous;
        previous = v;
    }
    // The range is half open: -1 may occur, 1 may not. The next two checks make sure the values
    // really reach close to both ends.
    EXPECT_GE(lo, -1.0f);
    EXPECT_LT(hi, 1.0f);
    EXPECT_LT(lo, -0.999f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_NEAR(sum / n, 0.0, 0.01);
    EXPECT_NEAR(square / n, 1.0 / 3.0, 0.01);
    // Dividing by the sum of squares gives the correlation at a lag of one sample. For 200000
    // independent values its spread is about 1/√200000 = 0.002, so 0.01 is a wide margin.
    EXPECT_NEAR(lag / square, 0.0, 0.01) << "neighbouring values must not be correlated";
}

// --- Envelope --------------------------------------------------------------------------------

TEST(SynthEnvelope, PassesThroughItsStages) {
    // Attack, decay, sustain level and release, in that order; the times are in seconds.
    const Synth::Envelope adsr{0.1f, 0.2f, 0.5f, 0.4f};
    struct Case {
        float gate, t, level;
    };
    // With a gate of 1 s the attack peaks at 0.1, the decay reaches the sustain level at 0.1 + 0.2
    // = 0.3, and the release ends at 1 + 0.4 = 1.4. Times before 0 and long after the end must
    // give 0.
    const Case cases[] = {
        {1.0f, -0.01f, 0.0f},
        {1.0f, 0.0f, 0.0f},
        {1.0f, 0.05f, 0.5f},
        {1.0f, 0.1f, 1.0f},
        {1.0f, 0.3f, 0.5f},
        {1.0f, 0.9f, 0.5f},
        {1.0f, 1.4f, 0.0f},
        {1.0f, 5.0f, 0.0f},
        // A gate closing during the attack releases from where the attack had got to.
        {0.05f, 0.05f, 0.5f},
        {0.05f, 0.45f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(Synth::envelopeAt(adsr, c.gate, c.t), c.level, 1e-4f);
    }
}

// Walks each shape sample by sample for a second, which is longer than the longest gate plus
// release here (0.6 + 0.3). The gates close in different stages, so the release starts from
// different levels.
TEST(SynthEnvelope, NeverStepsAndReleasesDownward) {
    const Synth::Envelope shapes[] = {
        {0.005f, 0.1f, 0.0f, 0.02f},
        {0.01f, 0.2f, 0.7f, 0.3f},
        {0.0f, 0.0f, 1.0f, 0.05f},
        {0.2f, 0.5f, 0.3f, 0.0f},
    };
    for (const Synth::Envelope& env : shapes) {
        SCOPED_TRACE(env.attack);
        for (float gate : {0.003f, 0.15f, 0.6f}) {
            float previous = Synth::envelopeAt(env, gate, 0.0f);
            float biggestStep = 0.0f;
            for (int n = 1; n < kRate; ++n) {
                const float t = static_cast<float>(n) / kRate;
                const float level = Synth::envelopeAt(env, gate, t);
                ASSERT_GE(level, 0.0f);
                ASSERT_LE(level, 1.0f);
                // One sample of delay makes sure that the previous level also lies after the gate.
                // Without it, the first comparison could span a rising attack.
                if (t > gate + 1.0f / kRate) {
                    ASSERT_LE(level, previous + 1e-6f) << "release must only fall, t=" << t;
                }
                // Zero-length stages are allowed to jump; every other stage must be smooth.
                const bool instant = (env.attack == 0.0f && n == 1) ||
                                     (env.release == 0.0f && std::abs(t - gate) < 1.5f / kRate);
                // An instant attack may jump only at the first step. An instant release may jump
                // within 1.5 samples of the gate, because the gate need not fall exactly on a
                // sample.
                if (!instant) {
                    biggestStep = std::max(biggestStep, std::abs(level - previous));
                }
                previous = level;
            }
            // The steepest attack here takes 5 ms, or 220.5 samples. A straight rise of that
            // length moves about 0.0045 per sample, so 0.01 catches a click without failing a
            // normal ramp.
            EXPECT_LT(biggestStep, 0.01f);
        }
    }
}

TEST(SynthEnvelope, BlockLevelsAreThePointwiseLevels) {
    struct Case {
        Synth::Envelope env;
        float gate;
    };
    // The cases put the gate in each stage in turn, since a block version has to split its work at
    // those boundaries. The last one closes the gate at time 0, before the attack has risen at
    // all.
    const Case cases[] = {
        {{0.01f, 0.2f, 0.5f, 0.3f}, 0.6f},   // every stage
        {{0.1f, 0.2f, 0.5f, 0.4f}, 0.05f},   // the gate closes during the attack
        {{0.005f, 0.3f, 0.2f, 0.1f}, 0.1f},  // and during the decay
        {{0.0f, 0.0f, 1.0f, 0.05f}, 0.2f},   // no attack, no decay
        {{0.002f, 0.1f, 0.0f, 0.0f}, 0.15f}, // no release: silence right at the gate
        {{0.004f, 0.22f, 0.35f, 0.05f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        // Past the end of the release too: the block must fall silent and stay so.
        std::vector<float> block(static_cast<std::size_t>((c.gate + c.env.release) * kRate) + 300);
        Synth::envelope(c.env, c.gate, block);
        float worst = 0.0f;
        for (std::size_t k = 0; k < block.size(); ++k) {
            // Sample k of the block stands for k / kRate seconds after the note's start, the same
            // clock envelopeAt uses.
            const float t = static_cast<float>(k) / kRate;
            worst = std::max(worst, std::abs(block[k] - Synth::envelopeAt(c.env, c.gate, t)));
        }
        EXPECT_LT(worst, 2e-5f);
        // The block runs 300 samples beyond the release, so its last value must be exactly 0, not
        // merely close to it.
        EXPECT_EQ(block.back(), 0.0f);
    }
}

TEST(SynthSine, MatchesTheLibrarySine) {
    double worst = 0.0;
    for (int i = -2000; i <= 6000; ++i) {
        // The argument is in turns, not radians, and runs from about -0.5 to 1.5, so negative
        // values and the wrap past a whole turn are both covered.
        const double turns = i / 4000.0 + 1e-7 * (i % 7); // several cycles, off the grid
        worst = std::max(worst, std::abs(Synth::sine(turns) - std::sin(2.0 * kPi * turns)));
    }
    EXPECT_LT(worst, 1e-9);
}

// --- Filters ---------------------------------------------------------------------------------

TEST(SynthFilter, ShapesFrequenciesAsItsKindSays) {
    using K = Synth::FilterKind;
    struct Case {
        K kind;
        float cutoff, q, probe, minGain, maxGain;
    };
    // At its cutoff a two-pole low-pass or high-pass has a gain equal to q: about 0.707 or 4 here.
    // The band-pass peaks at 1 whatever q is; two octaves away with q = 2 its ideal gain is 1/√(1
    // + (2 · 3.75)²), about 0.13, hence the limit of 0.2.
    const Case cases[] = {
        {K::LowPass, 1000, 0.707f, 100, 0.97f, 1.02f},
        {K::LowPass, 1000, 0.707f, 1000, 0.66f, 0.75f},
        {K::LowPass, 1000, 0.707f, 8000, 0.0f, 0.03f},
        {K::LowPass, 1000, 4.0f, 1000, 3.6f, 4.4f},
        {K::HighPass, 1000, 0.707f, 100, 0.0f, 0.02f},
        {K::HighPass, 1000, 0.707f, 1000, 0.66f, 0.75f},
        {K::HighPass, 1000, 0.707f, 10000, 0.97f, 1.03f},
        {K::BandPass, 1000, 2.0f, 1000, 0.97f, 1.02f},
        {K::BandPass, 1000, 2.0f, 250, 0.0f, 0.2f},
        {K::BandPass, 1000, 2.0f, 4000, 0.0f, 0.2f},
        {K::None, 1000, 0.707f, 9000, 0.99f, 1.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SCOPED_TRACE(c.probe);
        Synth::Svf filter;
        filter.setup(c.kind, c.cutoff, c.q);
        const std::vector<float> in = oscillate(Synth::Wave::Sine, c.probe, kRate / 2);
        std::vector<float> out(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            out[i] = filter.process(in[i]);
        }
        // Skip the first half while the filter settles.
        const double gain =
            rms(out, out.size() / 2, out.size()) / rms(in, in.size() / 2, in.size());
        // Both RMS values cover the same stretch, so the probe's own level cancels and the ratio
        // is the filter's gain at that frequency.
        EXPECT_GE(gain, c.minGain);
        EXPECT_LE(gain, c.maxGain);
    }
}

TEST(SynthFilter, BlocksFilterAsSampleBySampleDoes) {
    using K = Synth::FilterKind;
    for (K kind : {K::None, K::LowPass, K::HighPass, K::BandPass}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Synth::Noise noise(11);
        std::vector<float> in(3000);
        for (float& v : in) {
            v = noise.next();
        }
        Synth::Svf one, block;
        one.setup(kind, 1500.0f, 3.0f);
        block.setup(kind, 1500.0f, 3.0f);
        // Blocks are filtered in place, so this copy keeps the input intact for the
        // sample-by-sample reference.
        std::vector<float> out = in;
        // Uneven blocks, with the cutoff moved between two of them.
        block.process(std::span<float>(out).subspan(0, 1000));
        one.setup(kind, 600.0f, 3.0f);
        block.setup(kind, 600.0f, 3.0f);
        block.process(std::span<float>(out).subspan(1000));
        Synth::Svf reference;
        reference.setup(kind, 1500.0f, 3.0f);
        for (std::size_t i = 0; i < in.size(); ++i) {
            // The cutoff must change right before sample 1000, where the second block begins. A
            // change one sample off would compare outputs made with different settings.
            if (i == 1000) {
                reference.setup(kind, 600.0f, 3.0f);
            }
            ASSERT_NEAR(out[i], reference.process(in[i]), 1e-6f) << i;
        }
    }
}

// Feeds a rising pitch to both forms, so the block version must read a new frequency for each
// sample instead of assuming one per block.
TEST(SynthOscillator, BlocksRunAsSampleBySampleDoes) {
    for (Synth::Wave wave :
         {Synth::Wave::Sine, Synth::Wave::Triangle, Synth::Wave::Saw, Synth::Wave::Square}) {
        SCOPED_TRACE(static_cast<int>(wave));
        Synth::Oscillator one(wave, 0.3f), block(wave, 0.3f);
        std::vector<float> buffer(2000);
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            buffer[i] = 100.0f + static_cast<float>(i) * 5.0f; // a sweep, up past Nyquist
        }
        // The buffer carries pitches in and samples out. This copy is needed because run
        // overwrites the pitches that the other oscillator still has to read.
        const std::vector<float> pitch = buffer;
        block.run(buffer);
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            // Equality is exact, with no tolerance, so the two forms have to give the same rounded
            // result at each step. Changing the order of arithmetic in just one of them can break
            // this.
            ASSERT_EQ(buffer[i], one.next(pitch[i])) << i;
        }
    }
}

TEST(SynthFilter, StaysStableAtAbsurdSettingsAndWhileSweeping) {
    using K = Synth::FilterKind;
    struct Case {
        K kind;
        float cutoff, q;
    };
    // These settings lie outside what a filter can sensibly use: cutoffs that are zero, negative
    // or above half the sample rate, and a q that is zero, negative or very high. The output must
    // stay bounded for each.
    const Case cases[] = {
        {K::LowPass, 0.0f, 0.707f},     {K::LowPass, 1e6f, 0.707f},   {K::HighPass, -50.0f, 0.0f},
        {K::BandPass, 30000.0f, 50.0f}, {K::LowPass, 5000.0f, -3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutoff);
        Synth::Svf filter;
        filter.setup(c.kind, c.cutoff, c.q);
        Synth::Noise noise(3);
        float peak = 0.0f;
        for (int i = 0; i < kRate; ++i) {
            peak = std::max(peak, std::abs(filter.process(noise.next())));
        }
        EXPECT_TRUE(std::isfinite(peak));
        EXPECT_LT(peak, 60.0f);
    }
    // A cutoff swept hard every sample, at high resonance.
    Synth::Svf filter;
    Synth::Noise noise(5);
    float peak = 0.0f;
    for (int i = 0; i < kRate; ++i) {
        // Odd samples get 50 Hz and even ones 15000 Hz, so the cutoff moves by a factor of 300
        // between neighbouring samples.
        filter.setup(K::LowPass, i % 2 ? 50.0f : 15000.0f, 8.0f);
        peak = std::max(peak, std::abs(filter.process(noise.next())));
    }
    EXPECT_LT(peak, 60.0f);
}

TEST(SynthFilter, OnePoleSettlesOnItsTimeConstant) {
    Synth::OnePole pole;
    pole.setTime(0.01f);
    float level = 0.0f;
    // 441 samples are 10 ms, exactly one time constant, after which a step from 0 to 1 has reached
    // 1 - 1/e, about 0.632.
    for (int i = 0; i < kRate / 100; ++i) {
        level = pole.lowPass(1.0f);
    }
    EXPECT_NEAR(level, 1.0f - std::exp(-1.0f), 0.01f);

    Synth::OnePole blocker;
    blocker.setCutoff(20.0f);
    float residue = 1.0f;
    // At 20 Hz the time constant is about 8 ms, so a second is well over a hundred of them and the
    // offset has had ample time to decay.
    for (int i = 0; i < kRate; ++i) {
        residue = blocker.highPass(0.3f);
    }
    EXPECT_NEAR(residue, 0.0f, 1e-4f) << "a constant offset must be blocked";
}

// --- Notes and patterns ----------------------------------------------------------------------

TEST(SynthNotes, NamesMapToEqualTemperament) {
    struct Case {
        const char* name;
        float hz;
    };
    // The octave number belongs to the letter before the accidental is applied, so Cb4 is the same
    // pitch as B3. Malformed names give 0: a missing or two-digit octave, a lower-case or unknown
    // letter, trailing text, a negative octave.
    const Case cases[] = {
        {"A4", 440.0f},    {"A5", 880.0f},    {"A0", 27.5f},     {"C4", 261.626f},
        {"C#5", 554.365f}, {"Db5", 554.365f}, {"Bb3", 233.082f}, {"B3", 246.942f},
        {"Cb4", 246.942f}, {"G9", 12543.85f}, {"", 0.0f},        {"A", 0.0f},
        {"H4", 0.0f},      {"a4", 0.0f},      {"A#", 0.0f},      {"A10", 0.0f},
        {"C4x", 0.0f},     {"E-1", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is relative, so for a name that should give 0 it is 0 too and the result
        // must match exactly.
        EXPECT_NEAR(Synth::noteHz(c.name), c.hz, c.hz * 1e-4f);
    }
}

// In a pattern each token takes one step: a note name, x for a hit at the voice's pitch, o for the
// same at half gain, a dot for a rest and a dash to hold. The bar takes no step, and + joins notes
// into a chord.
TEST(SynthSequence, ExpandsPatternsIntoTimedNotes) {
    struct Note {
        const char* pitch; // nullptr: the voice's own pitch
        float start, steps, gain;
    };
    struct Case {
        const char* pattern;
        std::vector<Note> notes;
    };
    // Holding lengthens what sounded on the step before, a whole chord included. A dash after a
    // rest or at the start lengthens nothing but still uses up its step, so in "- . - A4 -" the
    // note starts at step 3 and lasts 2.
    const Case cases[] = {
        {"C4 - - E4 . G4", {{"C4", 0, 3, 1}, {"E4", 3, 1, 1}, {"G4", 5, 1, 1}}},
        {"C4+E4 - . A4", {{"C4", 0, 2, 1}, {"E4", 0, 2, 1}, {"A4", 3, 1, 1}}},
        {"x o | x . -", {{nullptr, 0, 1, 1}, {nullptr, 1, 1, 0.5f}, {nullptr, 2, 1, 1}}},
        {"- . - A4 -", {{"A4", 3, 2, 1}}},
        {"", {}},
        {". . |", {}},
    };
    Synth::Layer voice;
    voice.freq = 200.0f;
    voice.gain = 0.8f;
    // With these values the first pattern's C4, held for 3 steps, gets a gate of 3 · 0.25 · 0.9 =
    // 0.675 s, and its G4 at step 5 starts at 1 + 5 · 0.25 = 2.25 s. Legato shortens the gate but
    // does not move the starts.
    const float step = 0.25f, start = 1.0f, legato = 0.9f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::vector<Synth::Layer> notes =
            Synth::sequence(voice, c.pattern, step, start, legato);
        ASSERT_EQ(notes.size(), c.notes.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const Note& want = c.notes[i];
            const float hz = want.pitch ? Synth::noteHz(want.pitch) : voice.freq;
            EXPECT_FLOAT_EQ(notes[i].freq, hz);
            EXPECT_FLOAT_EQ(notes[i].start, start + want.start * step);
            EXPECT_FLOAT_EQ(notes[i].gate, want.steps * step * legato);
            EXPECT_FLOAT_EQ(notes[i].gain, voice.gain * want.gain);
        }
    }
}

// A glide is kept as a ratio, not as a fixed end pitch: 150 to 50 Hz is a fall to a third, so a
// note at 440 Hz must end at 146.67 Hz.
TEST(SynthSequence, NotesKeepTheVoicesGlide) {
    Synth::Layer kick;
    kick.freq = 150.0f;
    kick.freqEnd = 50.0f;
    const std::vector<Synth::Layer> notes = Synth::sequence(kick, "x A4", 0.5f);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_FLOAT_EQ(notes[0].freqEnd, 50.0f);
    EXPECT_NEAR(notes[1].freqEnd, 440.0f / 3.0f, 1e-3f);
}

// --- Rendering -------------------------------------------------------------------------------

TEST(SynthRender, PlacesLayersInTimeAndNormalisesThePeak) {
    Synth::Clip clip;
    clip.level = 0.6f;
    // The note starts at 0.5 s, is held for 0.2 s and releases for 0.05 s, which makes the
    // expected length 0.75 s, or 33075 samples.
    clip.layers = {tone(440.0f, 0.5f, 0.2f)};
    const std::vector<float> x = Synth::render(clip);
    ASSERT_EQ(x.size(), static_cast<std::size_t>(std::ceil(0.75f * kRate)));
    EXPECT_FLOAT_EQ(Synth::length(clip), 0.75f);
    EXPECT_EQ(rms(x, 0, kRate / 2 - 1), 0.0) << "silent before the layer starts";
    float peak = 0.0f;
    for (float v : x) {
        peak = std::max(peak, std::abs(v));
    }
    // The peak comes from the clip's level, not from the layer's gain of 0.5.
    EXPECT_FLOAT_EQ(peak, 0.6f);
    EXPECT_EQ(x.back(), 0.0f);
    EXPECT_NEAR(crossingRate(x, kRate / 2, kRate / 2 + kRate / 5), 440.0, 10.0);
}

TEST(SynthRender, GlidesBetweenPitches) {
    Synth::Clip clip;
    Synth::Layer slide = tone(200.0f, 0.0f, 1.0f);
    slide.freqEnd = 800.0f;
    clip.layers = {slide};
    const std::vector<float> x = Synth::render(clip);
    // In a tenth of a second one crossing counts for 10 Hz, and the pitch moves during the window,
    // so both expected values are rough averages.
    const std::size_t tenth = kRate / 10;
    const double early = crossingRate(x, 0, tenth);
    const double late = crossingRate(x, 9 * tenth, 10 * tenth);
    EXPECT_NEAR(early, 215.0, 20.0);
    EXPECT_NEAR(late, 760.0, 45.0);
    // Only the 50 ms release is left after the gate, where one crossing is worth 20 Hz; the
    // tolerance is two crossings.
    EXPECT_NEAR(crossingRate(x, 10 * tenth, x.size()), 800.0, 40.0) << "holds the end pitch";
}

TEST(SynthRender, EchoRepeatsAfterItsDelayAndLengthensTheClip) {
    Synth::Clip dry;
    Synth::Layer blip = tone(1000.0f, 0.0f, 0.02f);
    // The blip lasts 0.02 + 0.01 = 0.03 s, well short of the 0.1 s delay. That gap is what lets
    // the silence before the first repeat be measured.
    blip.env = {0.002f, 0.02f, 0.0f, 0.01f};
    dry.layers = {blip};
    Synth::Clip wet = dry;
    wet.echo = {.delay = 0.1f, .feedback = 0.5f, .mix = 0.5f, .damping = 8000.0f};
    const std::vector<float> a = Synth::render(dry);
    const std::vector<float> b = Synth::render(wet);
    EXPECT_GT(Synth::length(wet), Synth::length(dry) + 0.5f);
    ASSERT_GT(b.size(), a.size());
    const std::size_t d = kRate / 10;
    EXPECT_EQ(rms(b, a.size(), d), 0.0) << "quiet between the note and its first repeat";
    // The windows start one and two delays in and are as long as the dry note. Comparing levels
    // within the same clip keeps the result independent of how the peak was scaled.
    EXPECT_GT(rms(b, d, d + a.size()), 0.1 * rms(b, 0, a.size()));
    EXPECT_GT(rms(b, 2 * d, 2 * d + a.size()), 0.0) << "the repeat repeats";
}

TEST(SynthRender, LoopFoldsItsTailOntoTheStartAndJoinsSmoothly) {
    Synth::Clip clip;
    clip.loop = 1.0f;
    // The second note ends at 0.8 + 0.4 + 0.05 = 1.25 s, so 0.25 s of it must wrap to the start.
    // The first note begins only at 0.1 s, which leaves the opening 0.05 s to the wrapped tail
    // alone.
    clip.layers = {tone(330.0f, 0.1f, 0.3f), tone(440.0f, 0.8f, 0.4f)};
    const std::vector<float> x = Synth::render(clip);
    ASSERT_EQ(x.size(), static_cast<std::size_t>(kRate));
    EXPECT_FLOAT_EQ(Synth::length(clip), 1.0f);
    // The second note rings past the end; its tail is at the start of the loop.
    EXPECT_GT(rms(x, 0, kRate / 20), 0.1);
    double biggestStep = 0.0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        biggestStep = std::max(biggestStep, static_cast<double>(std::abs(x[i] - x[i - 1])));
    }
    // The jump from the last sample back to the first may be no larger than the biggest step
    // inside the loop, give or take 1%, or the join would click.
    EXPECT_LE(std::abs(x.front() - x.back()), biggestStep * 1.01);
}

TEST(SynthRender, IsDeterministicIncludingNoise) {
    Synth::Clip clip;
    clip.layers = {
        {.wave = Synth::Wave::Noise,
         .freq = 0.0f,
         .gate = 0.2f,
         .env = {},
         .filter = {Synth::FilterKind::BandPass, 2000.0f, 500.0f, 2.0f},
         .seed = 9},
        {.wave = Synth::Wave::Dust, .freq = 200.0f, .gate = 0.2f, .env = {}, .filter = {}}};
    const std::vector<float> a = Synth::render(clip);
    // Vectors are compared exactly, so a render must not depend on generator state left over from
    // an earlier one.
    EXPECT_EQ(a, Synth::render(clip));
    Synth::Clip other = clip;
    other.layers[0].seed = 10;
    EXPECT_NE(a, Synth::render(other));
}

TEST(SynthRender, EmptyAndSilentClipsGiveSilence) {
    EXPECT_TRUE(Synth::render(Synth::Clip{}).empty());
    Synth::Clip mute;
    Synth::Layer layer = tone(440.0f, 0.0f, 0.1f);
    // With a gain of 0 the peak is 0 as well, so scaling to the clip's level must not divide by
    // it. The clip keeps its length and holds exact zeros.
    layer.gain = 0.0f;
    mute.layers = {layer};
    const std::vector<float> x = Synth::render(mute);
    EXPECT_FALSE(x.empty());
    EXPECT_EQ(rms(x, 0, x.size()), 0.0);
}

// --- 16-bit conversion -----------------------------------------------------------------------

TEST(SynthPcm, ConvertsWithHeadroomAndSafeValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> in;
        float ceiling;
        std::vector<std::int16_t> out;
    };
    // Full scale is 32767 and halves round away from zero: 0.5 gives 16383.5, hence 16384. Quiet
    // input is not raised to the ceiling. With a peak of 2 and a ceiling of 0.9 the factor is
    // 0.45, so -1 becomes -14745. NaN and infinities turn into 0 and do not count towards the
    // peak, or the 0.5 beside them would be scaled away.
    const Case cases[] = {
        {{}, 0.9f, {}},
        {{0.0f, 0.5f, -0.5f, 0.25f}, 0.9f, {0, 16384, -16384, 8192}},
        // Too loud: scaled as a whole, so the balance between samples stays.
        {{2.0f, -1.0f, 0.5f}, 0.9f, {29490, -14745, 7373}},
        {{1.0f}, 1.5f, {32767}},
        {{nan, 0.5f, inf, -inf}, 0.9f, {0, 16384, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.size());
        EXPECT_EQ(Synth::toPcm16(c.in, c.ceiling), c.out);
    }
}

} // namespace cs
