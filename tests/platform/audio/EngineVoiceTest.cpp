/*
 * Checks the engine voice by measuring what it renders: pitch by autocorrelation, loudness by RMS,
 * clicks by the biggest step between neighbouring samples. Most tests first let a voice settle at
 * a speed and pitch and then measure a further stretch, since a voice carries its state from one
 * render call to the next. The rest compare whole outputs for exact equality or check limits under
 * extreme input.
 */
#include "platform/audio/EngineVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace cs {

namespace {

constexpr int kRate = Synth::kSampleRate;

// The last block may be shorter: 1000 frames in blocks of 512 are rendered as 512 and 488. Calling
// this again on the same voice continues its sound.
std::vector<float> run(EngineVoice& voice, int frames, int block = 512) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    for (int at = 0; at < frames; at += block) {
        voice.render(out.data() + at, std::min(block, frames - at));
    }
    return out;
}

// Brings a voice to rest at the given speed and pitch.
void settle(EngineVoice& voice, float rpm, float pitch = 1.0f) {
    voice.setRpm(rpm);
    voice.setPitch(pitch);
    // Half a second is rendered and thrown away, so that the glide to the new values is over
    // before anything is measured.
    run(voice, kRate / 2);
}

// Fundamental by autocorrelation: the shortest lag that correlates nearly as well as the best.
double fundamental(const std::vector<float>& x) {
    // The lags cover 1500 Hz down to 15 Hz. The input must be longer than the largest lag, or the
    // unsigned subtraction below wraps around; callers pass a quarter of a second.
    const std::size_t minLag = kRate / 1500, maxLag = kRate / 15;
    const std::size_t window = x.size() - maxLag;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0.0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        double sum = 0.0;
        // Every lag sums the same number of products, so long lags are not at a disadvantage.
        for (std::size_t i = 0; i < window; ++i) {
            sum += static_cast<double>(x[i]) * x[i + lag];
        }
        r[lag] = sum;
        best = std::max(best, sum);
    }
    for (std::size_t lag = minLag + 1; lag < maxLag; ++lag) {
        // A periodic sound matches itself at two or three periods as well as at one. Taking the
        // first local peak within 90% of the best avoids reporting half the true pitch or less.
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            return static_cast<double>(kRate) / static_cast<double>(lag);
        }
    }
    return 0.0;
}

float biggestStep(const std::vector<float>& x) {
    float step = 0.0f;
    for (std::size_t i = 1; i < x.size(); ++i) {
        step = std::max(step, std::abs(x[i] - x[i - 1]));
    }
    return step;
}

double rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) {
        sum += static_cast<double>(v) * v;
    }
    return std::sqrt(sum / static_cast<double>(x.size()));
}

} // namespace

TEST(EngineVoice, FundamentalIsTheFiringRateOfRpmTimesPitch) {
    struct Case {
        float rpm, pitch;
    };
    // At 900 rpm the expected pitch is 30 Hz, and 3000 rpm at pitch 0.5 gives 50 Hz. The cases at
    // pitch 1 must stay in rising order of speed, because each is also checked to be higher than
    // the one before.
    const Case cases[] = {{900, 1}, {2000, 1}, {4000, 1}, {7000, 1}, {3000, 2}, {3000, 0.5f}};
    double previous = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        SCOPED_TRACE(c.pitch);
        EngineVoice voice;
        settle(voice, c.rpm, c.pitch);
        const double hz = fundamental(run(voice, kRate / 4));
        // A four-cylinder four-stroke fires twice per revolution.
        const double expected = c.rpm / 60.0 * 2.0 * c.pitch;
        EXPECT_NEAR(hz, expected, expected * 0.03);
        if (c.pitch == 1.0f) {
            EXPECT_GT(hz, previous);
            previous = hz;
        }
    }
}

TEST(EngineVoice, OpensUpAndGetsLouderTowardsTheTop) {
    const auto brightness = [](const std::vector<float>& x) {
        Synth::Svf high;
        high.setup(Synth::FilterKind::HighPass, 1000.0f, 0.707f);
        std::vector<float> y(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            y[i] = high.process(x[i]);
        }
        // Dividing by the total level makes this the share of sound above roughly 1000 Hz, so a
        // louder voice does not count as brighter for that alone.
        return rms(y) / rms(x);
    };
    EngineVoice idle, top;
    settle(idle, 900.0f);
    settle(top, 7000.0f);
    const std::vector<float> low = run(idle, kRate / 2);
    const std::vector<float> high = run(top, kRate / 2);
    EXPECT_GT(rms(low), 0.02) << "the idle must be heard";
    EXPECT_GT(rms(high), 1.3 * rms(low));
    EXPECT_GT(brightness(high), 3.0 * brightness(low));
}

TEST(EngineVoice, SuddenChangesGlideWithoutClicks) {
    struct Case {
        float rpmFrom, rpmTo, pitchFrom, pitchTo;
    };
    const Case cases[] = {
        {900, 7000, 1, 1},     {7000, 900, 1, 1}, {900, 900, 0.5f, 2},
        {7000, 1200, 2, 0.5f}, {900, 0, 1, 1},    {0, 7000, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpmFrom);
        SCOPED_TRACE(c.rpmTo);
        // The largest sample-to-sample step each steady sound has of its own.
        EngineVoice before, after;
        settle(before, c.rpmFrom, c.pitchFrom);
        settle(after, c.rpmTo, c.pitchTo);
        const float ownSteps =
            std::max(biggestStep(run(before, kRate / 2)), biggestStep(run(after, kRate / 2)));

        EngineVoice voice;
        settle(voice, c.rpmFrom, c.pitchFrom);
        // A tenth of a second from before the change is kept in front, so the step across the
        // moment of change is measured too.
        std::vector<float> joined = run(voice, kRate / 10);
        voice.setRpm(c.rpmTo);
        voice.setPitch(c.pitchTo);
        const std::vector<float> change = run(voice, kRate / 2);
        joined.insert(joined.end(), change.begin(), change.end());
        // The change may exceed the larger steady step by a fifth; the small constant keeps the
        // limit above zero for near-silent sounds.
        EXPECT_LE(biggestStep(joined), 1.2f * ownSteps + 1e-4f);
    }
}

TEST(EngineVoice, OutputDoesNotDependOnBlockSize) {
    // Speed and pitch change halfway, so the glide is covered as well: it has to advance by
    // samples, not by calls. The largest block exceeds each half and renders it in one call.
    const auto render = [](int block) {
        EngineVoice voice;
        std::vector<float> out = run(voice, kRate / 4, block);
        voice.setRpm(5000.0f);
        voice.setPitch(1.3f);
        const std::vector<float> rest = run(voice, kRate / 4, block);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    };
    const std::vector<float> reference = render(1);
    for (int block : {7, 64, 441, 4096, kRate}) {
        SCOPED_TRACE(block);
        EXPECT_EQ(render(block), reference);
    }
}

TEST(EngineVoice, SameSeedSameSoundOtherSeedOtherSound) {
    EngineVoice::Tuning tuning;
    EngineVoice a(tuning), b(tuning);
    // Only the third voice gets the changed seed; the speed is the same for all three, so the seed
    // alone can make the difference.
    tuning.seed += 1;
    EngineVoice c(tuning);
    for (EngineVoice* v : {&a, &b, &c}) {
        v->setRpm(3000.0f);
    }
    const std::vector<float> x = run(a, kRate / 4);
    EXPECT_EQ(x, run(b, kRate / 4));
    EXPECT_NE(x, run(c, kRate / 4));
}

TEST(EngineVoice, StaysFiniteAndInRangeForAnyInput) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float rpm, pitch;
    };
    // Covers zero, negative, huge, infinite and NaN values, for speed and pitch. The reported
    // frequency must stay finite as well as the samples.
    const Case cases[] = {{0, 1},    {-500, 1},   {1e9f, 1},   {nan, 1},    {inf, 1},
                          {3000, 0}, {3000, 100}, {3000, nan}, {-inf, -inf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        SCOPED_TRACE(c.pitch);
        EngineVoice voice;
        voice.setRpm(c.rpm);
        voice.setPitch(c.pitch);
        const std::vector<float> x = run(voice, kRate / 2);
        for (float v : x) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(std::abs(v), 1.0f);
        }
        EXPECT_TRUE(std::isfinite(voice.frequency()));
    }
    // A stopped engine falls silent.
    EngineVoice stopped;
    settle(stopped, 0.0f);
    // The limit is a twentieth of the level that an idling engine must exceed in the loudness test
    // above.
    EXPECT_LT(rms(run(stopped, kRate / 4)), 1e-3);
}

} // namespace cs
