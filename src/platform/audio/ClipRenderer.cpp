#include "platform/audio/ClipRenderer.h"

#include "platform/audio/Limiter.h"

#include "platform/core/Helpers.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

namespace cs {

namespace {

using FilterKind = Synth::FilterKind;
using Wave = Synth::Wave;

constexpr int kSampleRate = Synth::kSampleRate;

// e^y for |y| < 0.05, as exact as a float can tell: vibrato bends are a fraction of a
// semitone, and the library call would cost more than the whole rest of the sample.
double expSlight(double y) {
    return 1.0 + y * (1.0 + y / 2 * (1.0 + y / 3 * (1.0 + y / 4 * (1.0 + y / 5))));
}

// Moving cutoffs are recomputed this often (samples): cheap, and far finer than any sweep.
constexpr int kFilterUpdate = 8;

// Layers are rendered in runs of about this many samples, each run on its own buffer: big
// enough to be worth a thread, small enough to keep the cores evenly busy.
constexpr std::size_t kChunkWork = 96 * 1024;

// Long clips are summed in stretches of this many samples, over the cores.
constexpr std::size_t kSumStretch = 64 * 1024;

// Past about eight threads the start-up gains nothing more on desktop machines.
constexpr std::size_t kMaxHelpers = 7;

// The last moment of a one-shot is faded over this long so it can never end on a step.
constexpr float kEndFade = 0.004f;

} // namespace

int ClipRenderer::echoTailSamples(const Echo& echo) {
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

float ClipRenderer::layersEnd(const Clip& clip) {
    float end = 0.0f;
    for (const Layer& layer : clip.layers) {
        end = std::max(end, std::max(layer.start, 0.0f) + std::max(layer.gate, 0.0f) +
                                std::max(layer.env.release, 0.0f));
    }
    return end;
}

float ClipRenderer::length(const Clip& clip) {
    if (clip.loop > 0.0f) {
        return clip.loop;
    }
    return layersEnd(clip) + static_cast<float>(echoTailSamples(clip.echo)) / kSampleRate;
}

void ClipRenderer::sourceLayer(const Layer& layer, std::uint32_t seedMix, std::span<float> out) {
    const float sr = static_cast<float>(kSampleRate);
    const float gate = std::max(layer.gate, 0.0f);
    const std::size_t n = out.size();

    // First the pitch of every sample. The glide is exponential: one factor a sample until
    // it lands on its end pitch.
    std::fill(out.begin(), out.end(), layer.freq);
    if (layer.freqEnd > 0.0f && layer.freq > 0.0f) {
        const float glide = layer.glide > 0.0f ? layer.glide : std::max(gate, 1e-3f);
        const double samples = static_cast<double>(glide) * sr;
        const double factor =
            std::pow(static_cast<double>(layer.freqEnd) / layer.freq, 1.0 / samples);
        double hz = layer.freq;
        for (std::size_t k = 0; k < n; ++k) {
            out[k] = static_cast<double>(k) < samples ? static_cast<float>(hz) : layer.freqEnd;
            hz *= factor;
        }
    }
    if (layer.vibratoDepth != 0.0f) {
        const double turnsPerSample = static_cast<double>(layer.vibratoRate) / sr;
        // A bend of b octaves scales the pitch by e^(b ln 2).
        const double depth = static_cast<double>(layer.vibratoDepth) / 12.0 * 0.6931471805599453;
        const bool slight = std::abs(depth) < 0.05;
        double phase = 0.0;
        for (float& hz : out) {
            const double y = depth * Synth::sine(phase);
            hz *= static_cast<float>(slight ? expSlight(y) : std::exp(y));
            phase += turnsPerSample;
            if (phase >= 1.0) {
                phase -= 1.0;
            }
        }
    }

    // Then the wave at that pitch.
    Synth::Noise noise(layer.seed ^ seedMix);
    switch (layer.wave) {
    case Wave::Noise: {
        float held = 0.0f;
        double holdPhase = 1.0; // draw a fresh value on the first sample
        for (float& s : out) {
            holdPhase += s > 0.0f ? s / sr : 1.0;
            if (holdPhase >= 1.0) {
                holdPhase -= holdPhase < 2.0 ? 1.0 : std::floor(holdPhase);
                held = noise.next();
            }
            s = held;
        }
        break;
    }
    case Wave::Dust:
        for (float& s : out) {
            const float chance = noise.unit();
            const float amplitude = noise.next();
            s = chance < s / sr ? (amplitude < 0.0f ? amplitude - 0.5f : amplitude + 0.5f) / 1.5f
                                : 0.0f;
        }
        break;
    default:
        Synth::Oscillator(layer.wave, layer.duty).run(out);
        break;
    }

    // Then the filter; a moving cutoff is set afresh every kFilterUpdate samples.
    if (layer.filter.kind == FilterKind::None) {
        return;
    }
    Synth::Svf filter;
    filter.setup(layer.filter.kind, layer.filter.cutoff, layer.filter.q);
    if (layer.filter.cutoffEnd <= 0.0f) {
        filter.process(out);
        return;
    }
    const float sweep = std::max(gate, 1e-3f);
    const float ratio = layer.filter.cutoffEnd / layer.filter.cutoff;
    for (std::size_t k = 0; k < n; k += kFilterUpdate) {
        if (k > 0) {
            const float t = static_cast<float>(k) / sr;
            filter.setup(layer.filter.kind,
                         layer.filter.cutoff * std::pow(ratio, std::min(t / sweep, 1.0f)),
                         layer.filter.q);
        }
        filter.process(out.subspan(k, std::min<std::size_t>(kFilterUpdate, n - k)));
    }
}

std::pair<std::size_t, std::size_t> ClipRenderer::layerSpan(const Layer& layer, std::size_t total) {
    const float sr = static_cast<float>(kSampleRate);
    const float gate = std::max(layer.gate, 0.0f);
    const long first = std::lround(std::max(layer.start, 0.0f) * sr);
    const long count =
        static_cast<long>(std::ceil((gate + std::max(layer.env.release, 0.0f)) * sr));
    const std::size_t begin = std::min(static_cast<std::size_t>(first), total);
    return {begin, std::min(begin + static_cast<std::size_t>(count), total)};
}

void ClipRenderer::renderLayer(const Layer& layer, std::uint32_t seedMix, std::span<float> out,
                               std::size_t origin) {
    const auto [first, last] = layerSpan(layer, origin + out.size());
    if (last <= first) {
        return;
    }
    const std::size_t n = last - first;
    // Each thread keeps its scratch from layer to layer: fresh memory for every note would
    // cost more in page faults than the synthesis itself.
    thread_local std::vector<float> scratch;
    if (scratch.size() < 2 * n) {
        scratch.resize(2 * n);
    }
    const std::span<float> source(scratch.data(), n), level(scratch.data() + n, n);
    sourceLayer(layer, seedMix, source);
    Synth::envelope(layer.env, std::max(layer.gate, 0.0f), level);

    float* mix = out.data() + (first - origin);
    const float gain = layer.gain;
    if (layer.drive > 0.0f) {
        const float push = 1.0f + layer.drive;
        const float norm = 1.0f / std::tanh(push);
        for (std::size_t k = 0; k < n; ++k) {
            mix[k] += std::tanh(source[k] * level[k] * push) * norm * gain;
        }
    } else {
        for (std::size_t k = 0; k < n; ++k) {
            mix[k] += source[k] * level[k] * gain;
        }
    }
}

void ClipRenderer::applyEcho(const Echo& echo, std::vector<float>& samples) {
    const int delay = static_cast<int>(std::ceil(echo.delay * kSampleRate));
    if (delay <= 0 || echo.mix <= 0.0f) {
        return;
    }
    const std::size_t d = static_cast<std::size_t>(delay);
    const float feedback = std::clamp(echo.feedback, 0.0f, 0.95f);
    Synth::OnePole damp;
    damp.setCutoff(echo.damping);
    // wet[n] = damp(dry[n - d] + feedback * wet[n - d]); kept apart so repeats do not compound.
    // Only the last d wet samples are ever read again, so they live in a ring, and each dry
    // sample takes its echo just after it has been read for the last time.
    std::vector<float> wet(d, 0.0f); // wet[n % d]
    std::size_t slot = 0;
    for (std::size_t n = d; n < samples.size(); ++n) {
        const std::size_t from = n - d;
        const float earlier = wet[slot];
        const float now = damp.lowPass(samples[from] + feedback * earlier);
        samples[from] += echo.mix * earlier;
        wet[slot] = now;
        slot = slot + 1 == d ? 0 : slot + 1;
    }
    // The last d samples take the echo still in the ring.
    for (std::size_t n = samples.size() > d ? samples.size() - d : 0; n < samples.size(); ++n) {
        samples[n] += echo.mix * wet[n % d];
    }
}

std::size_t ClipRenderer::mixLength(const Clip& clip) {
    return static_cast<std::size_t>(std::ceil(layersEnd(clip) * kSampleRate)) +
           static_cast<std::size_t>(echoTailSamples(clip.echo));
}

void ClipRenderer::chunksOf(const Clip& clip, std::size_t index, std::vector<Chunk>& chunks) {
    const std::size_t total = mixLength(clip);
    Chunk chunk{index, 0, 0, total, 0, 0};
    std::size_t lastStart = 0;
    for (std::size_t i = 0; i < clip.layers.size(); ++i) {
        const auto [first, last] = layerSpan(clip.layers[i], total);
        // A full chunk, or a layer that goes back in time (the next track of a tune), starts
        // a new one, so that each chunk covers a short stretch of the clip.
        if (chunk.to > chunk.from && (chunk.work >= kChunkWork || first < lastStart)) {
            chunks.push_back(chunk);
            chunk = {index, i, i, total, 0, 0};
        }
        chunk.to = i + 1;
        if (last > first) {
            chunk.begin = std::min(chunk.begin, first);
            chunk.end = std::max(chunk.end, last);
            chunk.work += last - first;
        }
        lastStart = first;
    }
    if (chunk.to > chunk.from) {
        chunks.push_back(chunk);
    }
}

std::vector<float> ClipRenderer::renderChunk(const Clip& clip, const Chunk& chunk) {
    std::vector<float> part(chunk.end > chunk.begin ? chunk.end - chunk.begin : 0, 0.0f);
    for (std::size_t i = chunk.from; i < chunk.to; ++i) {
        // Seeds mix in the layer's place in the whole clip.
        renderLayer(clip.layers[i], 0x9E3779B9u * static_cast<std::uint32_t>(i + 1), part,
                    chunk.begin);
    }
    return part;
}

std::vector<float> ClipRenderer::render(const Clip& clip) {
    std::vector<Chunk> chunks;
    chunksOf(clip, 0, chunks);
    std::vector<std::vector<float>> parts;
    for (const Chunk& chunk : chunks) {
        parts.push_back(renderChunk(clip, chunk));
    }
    return finish(clip, chunks, parts);
}

void ClipRenderer::renderAll(std::span<const Clip* const> clips,
                             const std::function<void(std::size_t, std::vector<float>&&)>& take,
                             const std::atomic<bool>* stop) {
    std::vector<Chunk> chunks;
    std::vector<std::size_t> firstChunk(clips.size() + 1, 0);
    std::vector<std::size_t> clipWork(clips.size(), 0);
    for (std::size_t c = 0; c < clips.size(); ++c) {
        firstChunk[c] = chunks.size();
        chunksOf(*clips[c], c, chunks);
        for (std::size_t i = firstChunk[c]; i < chunks.size(); ++i) {
            clipWork[c] += chunks[i].work;
        }
    }
    firstChunk[clips.size()] = chunks.size();

    // The biggest clip first, biggest pieces first within it: its finishing pass, mostly one
    // thread's work, then overlaps the pieces of the others.
    std::vector<std::size_t> order(chunks.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Chunk& x = chunks[a];
        const Chunk& y = chunks[b];
        if (clipWork[x.clip] != clipWork[y.clip]) {
            return clipWork[x.clip] > clipWork[y.clip];
        }
        return x.clip != y.clip ? x.clip < y.clip : x.work > y.work;
    });

    std::vector<std::vector<float>> parts(chunks.size());
    std::vector<std::atomic<std::size_t>> unfinished(clips.size());
    for (std::size_t c = 0; c < clips.size(); ++c) {
        unfinished[c] = firstChunk[c + 1] - firstChunk[c];
    }
    const auto finishClip = [&](std::size_t c) {
        const std::size_t from = firstChunk[c], n = firstChunk[c + 1] - from;
        std::vector<float> samples =
            finish(*clips[c], std::span<const Chunk>(chunks).subspan(from, n),
                   std::span<const std::vector<float>>(parts).subspan(from, n));
        // Handing the pieces back here spreads that work over the threads too.
        for (std::size_t i = from; i < from + n; ++i) {
            std::vector<float>().swap(parts[i]);
        }
        take(c, std::move(samples));
    };
    shareOut(order.size(), kMaxHelpers, [&](std::size_t q) {
        if (stop != nullptr && stop->load()) {
            return;
        }
        const Chunk& chunk = chunks[order[q]];
        parts[order[q]] = renderChunk(*clips[chunk.clip], chunk);
        // Whoever renders the last piece of a clip finishes it.
        if (unfinished[chunk.clip].fetch_sub(1) == 1) {
            finishClip(chunk.clip);
        }
    });
    for (std::size_t c = 0; c < clips.size(); ++c) {
        if (firstChunk[c + 1] == firstChunk[c]) {
            finishClip(c); // no layers at all
        }
    }
}

std::vector<float> ClipRenderer::finish(const Clip& clip, std::span<const Chunk> chunks,
                                        std::span<const std::vector<float>> parts) {
    std::vector<float> samples(mixLength(clip), 0.0f);
    // The pieces are added in their order, stretch by stretch: a long clip shares the
    // stretches out, and every sample still sees the same additions in the same order.
    const std::size_t stretches = (samples.size() + kSumStretch - 1) / kSumStretch;
    const auto sum = [&](std::size_t s) {
        const std::size_t from = s * kSumStretch;
        const std::size_t to = std::min(samples.size(), from + kSumStretch);
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            const std::size_t begin = chunks[i].begin;
            const std::size_t a = std::max(from, begin);
            const std::size_t b = std::min(to, begin + parts[i].size());
            for (std::size_t k = a; k < b; ++k) {
                samples[k] += parts[i][k - begin];
            }
        }
    };
    if (stretches > 1) {
        shareOut(stretches, kMaxHelpers, sum);
    } else if (stretches == 1) {
        sum(0);
    }
    applyEcho(clip.echo, samples);

    if (clip.loop > 0.0f) {
        // Whatever rings past the end belongs to the start of the next pass.
        const std::size_t period = std::max<std::size_t>(
            1, static_cast<std::size_t>(std::lround(clip.loop * kSampleRate)));
        // Folded in place: each sample of the first pass adds the ones a period, two
        // periods... after it, in that order.
        for (std::size_t pass = period; pass < samples.size(); pass += period) {
            const std::size_t n = std::min(period, samples.size() - pass);
            for (std::size_t k = 0; k < n; ++k) {
                samples[k] += samples[pass + k];
            }
        }
        samples.resize(period, 0.0f);
    } else {
        const std::size_t fade =
            std::min(samples.size(), static_cast<std::size_t>(kEndFade * kSampleRate));
        for (std::size_t i = 0; i < fade; ++i) {
            samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }

    if (clip.loudness > 0.0f) {
        Limiter::Settings limit;
        limit.ceiling = std::clamp(clip.level, 0.01f, 1.0f);
        Limiter::master(samples, clip.loudness, limit, clip.loop > 0.0f, kSampleRate);
    }

    const float peak = Limiter::peak(samples);
    if (peak > 0.0f) {
        const float scale = std::clamp(clip.level, 0.0f, 1.0f) / peak;
        for (float& s : samples) {
            s *= scale;
        }
    }
    return samples;
}

} // namespace cs
