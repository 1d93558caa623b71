#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <vector>

namespace cs {

namespace {

// The drive is raised at most this many times while mastering: each round gets most of
// the way, since limiting takes off only what stands above the ceiling.
constexpr int kMasterRounds = 12;
constexpr float kMostDrive = 64.0f;

// `values` with `radius` more on each side: the other end of a loop, else the edge value.
std::vector<float> padded(const std::vector<float>& values, std::size_t radius, bool loop) {
    const std::size_t n = values.size();
    std::vector<float> out(n + 2 * radius);
    for (std::size_t j = 0; j < out.size(); ++j) {
        const auto i = static_cast<long long>(j) - static_cast<long long>(radius);
        const auto count = static_cast<long long>(n);
        const long long k = loop ? ((i % count) + count) % count : std::clamp(i, 0LL, count - 1);
        out[j] = values[static_cast<std::size_t>(k)];
    }
    return out;
}

void centre(std::span<float> samples) {
    double sum = 0.0;
    for (float s : samples) {
        sum += s;
    }
    const auto mean = static_cast<float>(sum / static_cast<double>(samples.size()));
    for (float& s : samples) {
        s -= mean;
    }
}

} // namespace

float Limiter::rms(std::span<const float> samples) {
    if (samples.empty()) {
        return 0.0f;
    }
    double sum = 0.0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float Limiter::peak(std::span<const float> samples) {
    float most = 0.0f;
    for (float s : samples) {
        most = std::max(most, std::abs(s));
    }
    return most;
}

void Limiter::apply(std::span<float> samples, float drive, const Settings& settings, bool loop,
                    int sampleRate) {
    const std::size_t n = samples.size();
    if (n == 0) {
        return;
    }
    const float ceiling = std::clamp(settings.ceiling, 1e-4f, 1.0f);
    const std::size_t radius =
        std::max<std::size_t>(1, static_cast<std::size_t>(settings.lookahead * sampleRate));
    // The gain each sample alone would need.
    std::vector<float> need(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float level = std::abs(samples[i]) * drive;
        need[i] = level > ceiling ? ceiling / level : 1.0f;
    }
    // The least of them within the look-ahead either side...
    std::vector<float> held(n);
    {
        const std::vector<float> ext = padded(need, radius, loop);
        std::deque<std::size_t> window; // indices of ext, their values rising
        const std::size_t width = 2 * radius + 1;
        for (std::size_t j = 0; j < ext.size(); ++j) {
            while (!window.empty() && ext[window.back()] >= ext[j]) {
                window.pop_back();
            }
            window.push_back(j);
            if (window.front() + width <= j) {
                window.pop_front();
            }
            if (j + 1 >= width) {
                held[j + 1 - width] = ext[window.front()];
            }
        }
    }
    // ...falling at once and recovering over the release; round a loop twice so its start
    // carries what its end left...
    const float recover =
        settings.release > 0.0f ? std::exp(-1.0f / (settings.release * sampleRate)) : 0.0f;
    std::vector<float> gain(n);
    float g = 1.0f;
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            g = std::min(held[i], 1.0f - (1.0f - g) * recover);
            gain[i] = g;
        }
    }
    // ...and smoothed over the same span: every gain averaged here is one that already
    // allows for this sample's peak, so the average does too.
    const std::vector<float> ext = padded(gain, radius, loop);
    const double width = static_cast<double>(2 * radius + 1);
    double sum = 0.0;
    for (std::size_t j = 0; j < 2 * radius; ++j) {
        sum += ext[j];
    }
    for (std::size_t i = 0; i < n; ++i) {
        sum += ext[i + 2 * radius];
        const float smooth = static_cast<float>(sum / width);
        sum -= ext[i];
        samples[i] = std::clamp(samples[i] * drive * smooth, -ceiling, ceiling);
    }
}

float Limiter::master(std::span<float> samples, float target, const Settings& settings, bool loop,
                      int sampleRate) {
    const float before = rms(samples);
    if (before <= 0.0f || target <= 0.0f) {
        return before;
    }
    // A loop is centred first, and again after: an offset takes headroom, and limiting
    // lopsided hits (a kick drum) leaves one of its own.
    if (loop) {
        centre(samples);
    }
    const std::vector<float> dry(samples.begin(), samples.end());
    float drive = target / before;
    float reached = before;
    for (int round = 0; round < kMasterRounds; ++round) {
        std::copy(dry.begin(), dry.end(), samples.begin());
        apply(samples, drive, settings, loop, sampleRate);
        reached = rms(samples);
        if (reached >= target || drive >= kMostDrive) {
            break;
        }
        // Past the gap: the limiter keeps back part of every rise.
        drive = std::min(kMostDrive, drive * std::pow(target / reached, 2.0f));
    }
    if (loop) {
        centre(samples);
        const float ceiling = std::clamp(settings.ceiling, 1e-4f, 1.0f);
        if (const float most = peak(samples); most > ceiling) {
            for (float& s : samples) {
                s *= ceiling / most;
            }
        }
        reached = rms(samples);
    }
    return reached;
}

} // namespace cs
