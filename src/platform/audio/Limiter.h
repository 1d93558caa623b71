#pragma once

#include <span>

namespace cs {

/// A look-ahead peak limiter for mastering a whole clip at once: the gain falls smoothly
/// before a peak so that no sample passes the ceiling, and recovers over the release.
/// A looping clip is limited round its seam, so the gain at its end leads into its start.
class Limiter {
public:
    struct Settings {
        float ceiling = 0.89f;    ///< the highest sample out, as a fraction of full scale
        float lookahead = 0.004f; ///< seconds the gain starts falling ahead of a peak
        float release = 0.06f;    ///< seconds (time constant) the gain takes to recover
    };

    /// Multiplies the samples by `drive` and limits them to the ceiling.
    static void apply(std::span<float> samples, float drive, const Settings& settings, bool loop,
                      int sampleRate);

    /// Raises the clip's level through the limiter until its RMS reaches `rms` (or the drive
    /// gives out); returns the RMS reached. A loop is also centred on zero, which may leave
    /// it a hair under the mark.
    static float master(std::span<float> samples, float rms, const Settings& settings, bool loop,
                        int sampleRate);

    static float rms(std::span<const float> samples);
    static float peak(std::span<const float> samples);
};

} // namespace cs
