#include "platform/core/Helpers.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace cs {

std::vector<std::thread> startHelpers(std::size_t wanted, std::size_t most,
                                      const std::function<void()>& work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const unsigned cores = 1; // a page without shared memory runs it all on its one thread
#else
    const unsigned cores = std::thread::hardware_concurrency();
#endif
    const std::size_t n = std::min<std::size_t>(cores > 1 ? cores - 1 : 0, std::min(most, wanted));
    std::vector<std::thread> helpers;
    try {
        for (std::size_t i = 0; i < n; ++i) {
            helpers.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // Fewer threads to be had: the caller does the rest.
    }
    return helpers;
}

void shareOut(std::size_t count, std::size_t most, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    const std::function<void()> work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            job(i);
        }
    };
    std::vector<std::thread> helpers = startHelpers(count > 1 ? count - 1 : 0, most, work);
    work();
    for (std::thread& t : helpers) {
        t.join();
    }
}

} // namespace cs
