#pragma once

#include "platform/audio/Synth.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace cs {

/// Turns clip descriptions into samples: each layer's pitch, wave, filter and envelope, then
/// the echo, the loop and the level. A clip's layers are cut into runs rendered on buffers of
/// their own and added up in a fixed order, so a batch of clips can share out over the cores
/// and still give exactly what rendering them one by one gives.
class ClipRenderer {
public:
    using Clip = Synth::Clip;
    using Echo = Synth::Echo;
    using Layer = Synth::Layer;

    /// Length of the rendered clip in seconds.
    static float length(const Clip& clip);
    static std::vector<float> render(const Clip& clip);
    /// Renders every clip, handing each to `take` (clip index, samples) as soon as it is
    /// done, on whichever thread finished it; each index is taken exactly once. Once `stop`
    /// is set, no more pieces are started and the clips not done then are never taken.
    static void renderAll(std::span<const Clip* const> clips,
                          const std::function<void(std::size_t, std::vector<float>&&)>& take,
                          const std::atomic<bool>* stop = nullptr);

private:
    /// A run of a clip's layers rendered together into its own stretch of samples.
    struct Chunk {
        std::size_t clip = 0;
        std::size_t from = 0, to = 0;   ///< layers [from, to)
        std::size_t begin = 0, end = 0; ///< samples [begin, end) of the clip
        std::size_t work = 0;           ///< samples rendered, over all its layers
    };
    /// Where a layer sounds, in samples of a clip `total` samples long: [first, last).
    static std::pair<std::size_t, std::size_t> layerSpan(const Layer& layer, std::size_t total);
    static std::size_t mixLength(const Clip& clip);
    static void chunksOf(const Clip& clip, std::size_t index, std::vector<Chunk>& chunks);
    static std::vector<float> renderChunk(const Clip& clip, const Chunk& chunk);
    static std::vector<float> finish(const Clip& clip, std::span<const Chunk> chunks,
                                     std::span<const std::vector<float>> parts);
    static float layersEnd(const Clip& clip);
    static void renderLayer(const Layer& layer, std::uint32_t seedMix, std::span<float> out,
                            std::size_t origin);
    /// The layer's oscillator, noise or dust, bent and filtered, before its envelope.
    static void sourceLayer(const Layer& layer, std::uint32_t seedMix, std::span<float> out);
    static int echoTailSamples(const Echo& echo);
    static void applyEcho(const Echo& echo, std::vector<float>& samples);
};

} // namespace cs
