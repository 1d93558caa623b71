#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace cs::bench {

/// The budget every figure is held against: one frame at 60 frames a second.
inline constexpr double kFrameMs = 1000.0 / 60.0;

/// Median milliseconds of `fn` over `runs` runs after `warmup` unmeasured ones.
inline double medianMs(const std::function<void()>& fn, int runs = 31, int warmup = 3) {
    for (int i = 0; i < warmup; ++i) {
        fn();
    }
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

/// Prints one figure as a share of the frame against its target share; false if over.
inline bool report(const std::string& what, double ms, double targetShare) {
    const double share = ms / kFrameMs;
    const bool ok = share <= targetShare;
    std::printf("%-58s %8.3f ms  = %6.4f of a frame (1/%-5.0f)  target <= 1/%-3.0f  %s\n",
                what.c_str(), ms, share, share > 0 ? 1.0 / share : 0.0, 1.0 / targetShare,
                ok ? "ok" : "OVER");
    return ok;
}

/// A ratio of two measured times against its target.
inline bool reportRatio(const std::string& what, double ms, double baseMs, double target) {
    const double ratio = baseMs > 0 ? ms / baseMs : 0.0;
    const bool ok = ratio <= target;
    std::printf("%-58s %8.3f ms vs %8.3f ms = %5.2fx  target <= %.2fx  %s\n", what.c_str(), ms,
                baseMs, ratio, target, ok ? "ok" : "OVER");
    return ok;
}

} // namespace cs::bench
