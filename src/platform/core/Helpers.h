#pragma once

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace cs {

/// Up to `wanted` threads running `work` beside the caller, which joins them: at most
/// `most`, and one fewer than the cores (none in a browser build without shared memory).
/// Where threads run out there are fewer, and the caller's own share does the rest.
std::vector<std::thread> startHelpers(std::size_t wanted, std::size_t most,
                                      const std::function<void()>& work);

/// Runs job(0) .. job(count - 1) over the cores, each exactly once, with at most `most`
/// helping threads, and returns when all are done.
void shareOut(std::size_t count, std::size_t most, const std::function<void(std::size_t)>& job);

} // namespace cs
