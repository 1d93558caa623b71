/*
 * Compares Synth's rendering with two references. A single layer is checked within a small
 * tolerance against pointwise(), which evaluates the parameters sample by sample, after the test
 * has applied the same final fade and levelling. A batch from renderAll() is checked for exact
 * equality with render() on each clip, including clips without layers or without sound.
 */
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// How clips turn into samples: the block renderer against the parameters' own definition,
// and the batch shared over the cores against one clip at a time.

namespace cs {

namespace {

constexpr int kRate = Synth::kSampleRate;
constexpr double kPi = 3.141592653589793;

Synth::Layer tone(float hz, float start, float gate) {
    return {.freq = hz,
            .start = start,
            .gate = gate,
            .env = {0.01f, 0.0f, 1.0f, 0.05f},
            .filter = {},
            .gain = 0.5f};
}

} // namespace

namespace {

// The layer as its parameters define it, one sample at a time with the library's functions:
// what the block renderer must reproduce.
std::vector<float> pointwise(const Synth::Layer& layer, std::size_t total) {
    std::vector<float> out(total, 0.0f);
    Synth::Oscillator osc(layer.wave, layer.duty);
    Synth::Svf filter;
    const float gate = layer.gate;
    // A glide time of 0 means the pitch moves over the whole gate.
    const float glide = layer.glide > 0.0f ? layer.glide : gate;
    // Rounding to nearest keeps a product that falls just below a whole sample from starting the
    // layer one sample early. The length instead rounds up and covers the release after the gate.
    const std::size_t first = static_cast<std::size_t>(std::lround(layer.start * kRate));
    const std::size_t count =
        static_cast<std::size_t>(std::ceil((gate + layer.env.release) * kRate));
    for (std::size_t k = 0; k < count && first + k < total; ++k) {
        const float t = static_cast<float>(k) / kRate;
        double hz = layer.freq;
        if (layer.freqEnd > 0.0f) {
            // The pitch moves by equal ratios, not equal steps: from 150 to 45 Hz over 0.07 s it
            // is about 82 Hz halfway, and the min() holds it at 45 afterwards.
            hz *= std::pow(static_cast<double>(layer.freqEnd) / layer.freq,
                           std::min(t / glide, 1.0f));
        }
        // The depth is in semitones, twelve to a doubling. A depth of 7 multiplies by up to 1.5,
        // so 300 Hz swings between about 200 and 449 Hz.
        hz *= std::exp2(layer.vibratoDepth / 12.0 * std::sin(2.0 * kPi * layer.vibratoRate * t));
        // The filter is set up on every eighth sample counted from the layer's own start. That
        // includes k = 0, so it is ready before the first sample goes through.
        if (layer.filter.kind != Synth::FilterKind::None && k % 8 == 0) {
            float cutoff = layer.filter.cutoff;
            if (layer.filter.cutoffEnd > 0.0f) {
                // The cutoff sweeps over the gate, whatever the glide time: from 700 to 2600 Hz it
                // passes about 1349 Hz halfway.
                cutoff *= std::pow(layer.filter.cutoffEnd / layer.filter.cutoff,
                                   std::min(t / gate, 1.0f));
            }
            filter.setup(layer.filter.kind, cutoff, layer.filter.q);
        }
        float v = filter.process(osc.next(static_cast<float>(hz))) *
                  Synth::envelopeAt(layer.env, gate, t);
        if (layer.drive > 0.0f) {
            // Dividing by tanh(1 + drive) keeps an input of 1 at 1 while lifting quieter ones:
            // with drive 1.5, 0.5 becomes about 0.86. It comes after the envelope, so a fading
            // note is also distorted less.
            v = std::tanh(v * (1.0f + layer.drive)) / std::tanh(1.0f + layer.drive);
        }
        out[first + k] = v * layer.gain;
    }
    return out;
}

} // namespace

TEST(ClipRenderer, LayersSoundAsTheirParametersDefine) {
    using K = Synth::FilterKind;
    struct Case {
        const char* what;
        Synth::Layer layer;
    };
    // Each case turns on a different set of branches in pointwise(), so a failing name narrows
    // down the parameter at fault.
    const Case cases[] = {
        {"plain sine", tone(440.0f, 0.01f, 0.2f)},
        {"glide down, part of the gate",
         {.freq = 150.0f,
          .freqEnd = 45.0f,
          .glide = 0.07f,
          .gate = 0.3f,
          .env = {0.001f, 0.28f, 0.0f, 0.02f},
          .filter = {}}},
        {"vibrato triangle",
         {.wave = Synth::Wave::Triangle,
          .freq = 660.0f,
          .vibratoRate = 5.5f,
          .vibratoDepth = 0.3f,
          .gate = 0.4f,
          .env = {0.01f, 0.25f, 0.45f, 0.12f},
          .filter = {}}},
        {"brassy saw, opening filter",
         {.wave = Synth::Wave::Saw,
          .freq = 392.0f,
          .vibratoRate = 5.0f,
          .vibratoDepth = 0.08f,
          .start = 0.05f,
          .gate = 0.5f,
          .env = {0.03f, 0.15f, 0.7f, 0.18f},
          .filter = {K::LowPass, 700.0f, 2600.0f, 0.9f}}},
        {"driven square through a band",
         {.wave = Synth::Wave::Square,
          .freq = 220.0f,
          .duty = 0.25f,
          .gate = 0.3f,
          .env = {0.01f, 0.05f, 0.8f, 0.05f},
          .filter = {K::BandPass, 1200.0f, 0.0f, 2.0f},
          .drive = 1.5f}},
        {"wide vibrato",
         {.freq = 300.0f,
          .vibratoRate = 3.0f,
          .vibratoDepth = 7.0f,
          .gate = 0.5f,
          .env = {},
          .filter = {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Synth::Clip clip;
        clip.level = 0.8f;
        clip.layers = {c.layer};
        const std::vector<float> x = Synth::render(clip);
        std::vector<float> want = pointwise(c.layer, x.size());
        // The renderer fades the last few milliseconds and levels the peak; so does this.
        const std::size_t fade = static_cast<std::size_t>(0.004f * kRate);
        for (std::size_t i = 0; i < fade; ++i) {
            // Counts back from the end: the very last sample is multiplied by 0 and the factor
            // rises towards 1 further in.
            want[want.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
        // The peak is taken after the fade, so a loudest sample inside the faded part does not
        // count at its full size.
        float peak = 0.0f;
        for (float v : want) {
            peak = std::max(peak, std::abs(v));
        }
        double worst = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            // 0.8 is the clip's level: with a peak of 0.5, an expected 0.25 becomes 0.4. The limit
            // below is a four-thousandth of the full peak.
            worst = std::max(worst, static_cast<double>(std::abs(x[i] - want[i] * 0.8f / peak)));
        }
        EXPECT_LT(worst, 2e-4) << "of a peak of 0.8";
    }
}

TEST(ClipRenderer, SharingOutGivesExactlyWhatOneByOneGives) {
    Synth::Clip empty;
    Synth::Clip silent;
    Synth::Layer mute = tone(440.0f, 0.1f, 0.0f);
    // With gate and release both 0 the layer lasts no time at all, unlike the clip above that has
    // no layers.
    mute.env.release = 0.0f;
    silent.layers = {mute};
    Synth::Clip busy; // many layers, tracks going back in time, so it splits into runs
    busy.echo = {.delay = 0.1f, .feedback = 0.4f, .mix = 0.3f, .damping = 3000.0f};
    for (int track = 0; track < 4; ++track) {
        for (int n = 0; n < 40; ++n) {
            // Four tracks of 40 notes start 0.05 s apart and last longer than that, so they
            // overlap. Track 2, note 10 is 310 Hz at 0.5 s.
            Synth::Layer note = tone(200.0f + 50.0f * track + n, 0.05f * n, 0.2f);
            note.wave = static_cast<Synth::Wave>(track);
            note.filter = {Synth::FilterKind::LowPass, 900.0f, 3000.0f, 1.0f};
            busy.layers.push_back(note);
        }
    }
    Synth::Clip noisy = busy;
    // The loop sets the length to 1.5 s although notes start as late as 1.95 s and the noise below
    // runs from 1.2 s to at least 1.8 s, so sound crosses the loop's end.
    noisy.loop = 1.5f;
    noisy.layers.push_back({.wave = Synth::Wave::Noise,
                            .freq = 0.0f,
                            .start = 1.2f,
                            .gate = 0.6f,
                            .env = {},
                            .filter = {},
                            .seed = 4});
    // The same clip appears twice, and results must follow positions in the list, not distinct
    // clips.
    const std::vector<const Synth::Clip*> clips = {&busy, &empty, &silent, &noisy, &busy};
    const std::vector<std::vector<float>> all = Synth::renderAll(clips);
    ASSERT_EQ(all.size(), clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(i);
        // Exact equality on floats: even adding the layers in a different order could change the
        // last bits and fail here.
        EXPECT_EQ(all[i], Synth::render(*clips[i]));
    }
    EXPECT_TRUE(all[1].empty());
    EXPECT_EQ(all[3].size(), static_cast<std::size_t>(1.5f * kRate));
    EXPECT_TRUE(Synth::renderAll({}).empty());
}

} // namespace cs
