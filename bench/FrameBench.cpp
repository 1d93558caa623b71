/*
 * Takes over the malloc family and operator new and delete so that heap allocations can be
 * counted, then plays one level under the autopilot and judges what its frames cost. Each pass of
 * the loop ticks the engine once with a capture attached, waits for the drawing to finish, and
 * then draws the captured triangles again in one plain SDL call as a baseline. The allocation
 * count only grows while counting is switched on, so costs are read as differences between two
 * readings. Frames are sorted by what changed during them, because loading and spawning frames are
 * held to looser rules. The result is true only if every target that applies to the build is met.
 */
#include "BenchHarness.h"
#include "LevelSession.h"

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/WindowedGame.h"
#include "game/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/render/FontCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextDrawer.h"
#include "platform/services/DesktopServices.h"

#include <SDL.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

// Every heap allocation made on the thread that asked for counting: the malloc family
// (which operator new reaches too) is taken over for the whole bench. Sanitizer builds keep
// their own allocator, and nothing is counted there.
#if !defined(CURBSIDE_SANITIZED) && !defined(__SANITIZE_ADDRESS__) && defined(__GLIBC__)
#define CURBSIDE_COUNTS_ALLOCATIONS 1
namespace {
// These are per thread, so allocations made by other threads during a tick are left out of the
// count. They start from constants, so reading them inside malloc needs no setup that could itself
// allocate.
thread_local bool tCounting = false;
thread_local uint64_t tAllocations = 0;
thread_local bool tTracing = false;
inline void noteAllocation() {
    if (tCounting) {
        ++tAllocations;
        if (tTracing) {
            // With counting off, a nested malloc from backtrace passes straight through
            // noteAllocation, which prevents endless recursion and keeps the tracing out of the
            // figures.
            tCounting = false; // backtrace may allocate the first time
            void* frames[24];
            const int n = backtrace(frames, 24);
            // Written straight to the stderr descriptor, since stdio could allocate a buffer here.
            // backtrace_symbols_fd likewise writes to a descriptor without calling malloc.
            write(2, "--\n", 3);
            backtrace_symbols_fd(frames, n, 2);
            tCounting = true;
        }
    }
}
} // namespace

extern "C" {
// glibc's own entry points. The replacements below must call these, because calling the public
// names would lead back into themselves.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
    noteAllocation();
    return __libc_malloc(n);
}
// Releases are not counted; only requests for memory are.
void free(void* p) {
    __libc_free(p);
}
void* calloc(size_t n, size_t size) {
    noteAllocation();
    return __libc_calloc(n, size);
}
// Counts as one allocation even when the block is resized in place.
void* realloc(void* p, size_t n) {
    noteAllocation();
    return __libc_realloc(p, n);
}
void* memalign(size_t align, size_t n) {
    noteAllocation();
    return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) {
    noteAllocation();
    // Goes to the glibc function directly, not through memalign above, so one request is counted
    // once.
    return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
    noteAllocation();
    void* p = __libc_memalign(align, n);
    if (p == nullptr) {
        // posix_memalign reports failure by its return value; the caller's pointer is left
        // untouched.
        return 12; // ENOMEM
    }
    *out = p;
    return 0;
}
}

// operator new goes through malloc above (counted there once).
void* operator new(size_t n) {
    // A request for 0 bytes becomes 1, because malloc(0) may return null and that would be
    // mistaken for running out of memory.
    if (void* p = std::malloc(n == 0 ? 1 : n)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    return operator new(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    return std::malloc(n == 0 ? 1 : n);
}
void* operator new(size_t n, std::align_val_t a) {
    void* p = nullptr;
    // posix_memalign asks for an alignment that is a multiple of the pointer size, so smaller ones
    // are raised: with 8-byte pointers, 4 becomes 8. The call reaches the counting version above,
    // so it is noted once.
    if (posix_memalign(&p, std::max(static_cast<size_t>(a), sizeof(void*)), n == 0 ? 1 : n) != 0) {
        throw std::bad_alloc();
    }
    return p;
}
void* operator new[](size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    // Memory from glibc's memalign is released by plain free, so the aligned forms need no path of
    // their own.
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
#endif

namespace cs::bench {

namespace {

using Clock = std::chrono::steady_clock;

// The report texts below spell out level 59 and 600 frames themselves, so a change to these
// constants has to be made there too.
constexpr int kLevel = 59;
constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kFrames = 3600;          // 60 s at 60 frames a second
constexpr int kCountFrom = 60;         // allocations counted after the first second ...
constexpr int kCountedFrames = 600;    // ... for this many frames
constexpr double kFrameLimitMs = 40.0; // a bench frame this slow is reported by number

// A running total that is never reset. In a build that does not count it stays 0, so each
// difference taken from it is 0 as well.
uint64_t allocations() {
#ifdef CURBSIDE_COUNTS_ALLOCATIONS
    return tAllocations;
#else
    return 0;
#endif
}
void countAllocations(bool on, bool trace) {
#ifdef CURBSIDE_COUNTS_ALLOCATIONS
    tCounting = on;
    tTracing = trace;
#else
    static_cast<void>(on);
    static_cast<void>(trace);
#endif
}

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Takes its own copy, so sorting leaves the caller's frame order alone. The index is p times the
// size, rounded down: 3600 values at 0.50 give index 1800. At 1.0 the index would be 3600 and is
// held to 3599. An empty list gives 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    const size_t at =
        std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[at];
}

/// Marks where the autopilot's share of the frame end begins and ends: one system is
/// registered before the session opens (before the autopilot), one after it.
struct Mark final : EngineSystem {
    // Must be set before the system is registered, since frameEnd writes through it unchecked.
    uint64_t* at = nullptr;
    void frameEnd() override { *at = allocations(); }
};

/// What the frame did besides drawing: a frame that loads, spawns or lays out new text
/// may allocate; one that does none of these may not.
struct Activity {
    // Snapshots are taken before and after a tick, and a difference in even one field makes the
    // frame busy. A new field has to be filled in the activity lambda too, in the same order.
    int loads = 0;
    uint64_t components = 0;
    uint64_t enabled = 0;
    int pages = 0;
    uint64_t strings = 0;
    uint64_t layouts = 0;
    bool operator==(const Activity&) const = default;
};

} // namespace

bool frameBenchmarks() {
    std::printf("the frame of level %d, drawn offscreen with the autopilot driving\n", kLevel);
    // The last argument keeps a driver already chosen in the environment. Both are set before the
    // session and window open, because SDL reads them when it starts video and audio.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dataDir = bench::scratchDir("frame").string();
    // The folder name holds the process id, which the system can reuse, so leftovers from an
    // earlier run are cleared first.
    std::filesystem::remove_all(dataDir);
    bool ok = true;
    {
        Options o;
        o.command = Options::Command::Headless;
        o.dataDir = dataDir;
        o.autopilot = true;
        o.level = kLevel;
        GameSession session(o);
        Engine& engine = session.engine();
        uint64_t autopilotFrom = 0, autopilotTo = 0;
        Mark before, after;
        before.at = &autopilotFrom;
        after.at = &autopilotTo;
        engine.addSystem(&before);
        std::string error;
        if (!session.open(error)) {
            // The marks are declared after the session and so are destroyed before it. Each way
            // out unregisters them, or the engine would keep a pointer to a dead object.
            engine.removeSystem(&before);
            std::printf("frame: %s\n", error.c_str());
            return false;
        }
        engine.addSystem(&after);
        session.store().setInt(ProgressKeys::CurrentLevel, kLevel);
        WindowedGameConfig config;
        config.window.hidden = true;
        config.window.width = kWidth;
        config.window.height = kHeight;
        // With vsync on, present would wait for the display and the timings would measure that
        // wait.
        config.vsync = false;
        WindowedGame game(engine, config);
        game.connectInput(session.services().input());
        game.reportScreenTo(session.services().screen());
        if (!game.open(error)) {
            engine.removeSystem(&before);
            engine.removeSystem(&after);
            std::printf("frame: %s\n", error.c_str());
            return false;
        }
        Renderer& renderer = game.renderer();
        const RenderSystem& render = game.renderSystem();
        std::vector<Uint32> probe(4);
        const SDL_Rect one{0, 0, 1, 1};
        // Reading a pixel back waits for the GL driver to finish the frame.
        auto finish = [&] {
            // One pixel of four bytes, hence a pitch of 4. The read comes before present, because
            // the back buffer's contents are not defined afterwards.
            SDL_RenderReadPixels(renderer.sdl(), &one, SDL_PIXELFORMAT_ARGB8888, probe.data(), 4);
            renderer.present();
        };
        auto activity = [&] {
            return Activity{engine.scenes().loadCount(),        engine.world().componentsMade(),
                            engine.world().componentsEnabled(), game.atlas().residentPages(),
                            game.fonts().stringsDrawn(),        render.text().layoutsMade()};
        };

        session.start();
        Renderer::Capture capture;
        // Room is set aside up front because the capture fills during the counted tick, where a
        // growing vector would be charged to the game. Clearing it each frame keeps the capacity.
        capture.vertices.reserve(1 << 16);
        capture.indices.reserve(1 << 17);
        capture.textures.reserve(1024);
        std::vector<double> ourMs, bareMs;
        std::vector<bool> loading;
        int mostCalls = 0, mostTriangles = 0;
        double mostAt = 0.0;
        int steadyFrames = 0, busyFrames = 0;
        uint64_t steadyAllocations = 0, worstSteady = 0, autopilotAllocations = 0;
        uint64_t busyAllocations = 0;
        // Every tick gets this same step, not the measured time, so a slow machine does not change
        // the step the game is given.
        const double dt = engine.config().frameStep;
        // CURBSIDE_BENCH_TRACE_FRAME=N prints where each counted allocation of frame N is made
        // ("all": of every counted frame, each followed by a line saying if it was steady).
        const char* traceAt = std::getenv("CURBSIDE_BENCH_TRACE_FRAME");
        const bool traceAll = traceAt != nullptr && std::string(traceAt) == "all";
        // -1 matches no frame. Tracing works only while counting is on, so a number outside 60 to
        // 659 prints nothing.
        const int traceFrame = traceAt != nullptr && !traceAll ? std::atoi(traceAt) : -1;
        for (int frame = 0; frame < kFrames; ++frame) {
            const Activity was = activity();
            capture.vertices.clear();
            capture.indices.clear();
            capture.textures.clear();
            renderer.setCapture(&capture);
            renderer.resetStats();
            const bool counted = frame >= kCountFrom && frame < kCountFrom + kCountedFrames;
            const uint64_t a0 = allocations();
            // If the marks do not run in a tick, both stay equal and the autopilot's share comes
            // out as 0.
            autopilotFrom = autopilotTo = 0;
            const auto t0 = Clock::now();
            countAllocations(counted, traceAll || frame == traceFrame);
            engine.tick(dt); // drawn in the render system's frame end
            countAllocations(false, false);
            const uint64_t a1 = allocations();
            finish();
            ourMs.push_back(msSince(t0));
            renderer.setCapture(nullptr);
            const Activity now = activity();
            loading.push_back(now.loads != was.loads || now.pages != was.pages);
            // The strict comparison keeps the first frame that reached the highest count. The bare
            // draw below goes straight to SDL, so it does not enter these statistics.
            if (renderer.stats().drawCalls > mostCalls) {
                mostCalls = renderer.stats().drawCalls;
                mostTriangles = renderer.stats().triangles;
                mostAt = engine.time().time();
            }
            if (counted) {
                const uint64_t pilot = autopilotTo - autopilotFrom;
                // With a0 at 500, marks at 510 and 513 and a1 at 520, the autopilot made 3
                // allocations and the rest of the frame 17.
                const uint64_t rest = a1 - a0 - pilot;
                autopilotAllocations += pilot;
                if (traceAll) {
                    std::fprintf(stderr, "== frame %d %s\n", frame, now == was ? "steady" : "busy");
                }
                if (now == was) {
                    ++steadyFrames;
                    steadyAllocations += rest;
                    worstSteady = std::max(worstSteady, rest);
                } else {
                    ++busyFrames;
                    busyAllocations += rest;
                }
            }

            // The same triangles in one bare call, from the texture most of them use.
            std::map<SDL_Texture*, int> uses;
            for (SDL_Texture* t : capture.textures) {
                ++uses[t];
            }
            SDL_Texture* texture = nullptr;
            int best = 0;
            for (const auto& [t, n] : uses) {
                // On a tie the first texture in the map's order stays. With no textures captured
                // the pointer remains null, and SDL then draws the triangles untextured.
                if (n > best) {
                    best = n;
                    texture = t;
                }
            }
            // Starts after the game's frame was finished and the textures were tallied, so neither
            // is charged to the baseline.
            const auto t1 = Clock::now();
            // A clip rectangle left over from the game's frame would cut the baseline's drawing
            // short.
            SDL_RenderSetClipRect(renderer.sdl(), nullptr);
            SDL_SetRenderDrawColor(renderer.sdl(), 0, 0, 0, 255);
            SDL_RenderClear(renderer.sdl());
            if (!capture.indices.empty()) {
                SDL_RenderGeometry(renderer.sdl(), texture, capture.vertices.data(),
                                   static_cast<int>(capture.vertices.size()),
                                   capture.indices.data(),
                                   static_cast<int>(capture.indices.size()));
            }
            // The same read-back and present as in the game's timing, so their cost sits on both
            // sides of the comparison.
            finish();
            bareMs.push_back(msSince(t1));
        }
        engine.removeSystem(&before);
        engine.removeSystem(&after);

        std::vector<double> steadyMs;
        for (size_t i = 0; i < ourMs.size(); ++i) {
            // Frames that loaded a scene or changed the resident atlas pages are left out of the
            // time figures; frames that only spawned or laid out text stay in.
            if (!loading[i]) {
                steadyMs.push_back(ourMs[i]);
            }
        }
        const double p50 = percentile(steadyMs, 0.50);
        const double p99 = percentile(steadyMs, 0.99);
        const double worst =
            steadyMs.empty() ? 0.0 : *std::max_element(steadyMs.begin(), steadyMs.end());
        const double bareP99 = percentile(bareMs, 0.99);
        int overTwice = 0, overLimit = 0;
        for (double ms : steadyMs) {
            // The two counts are independent: with a median of 8 ms, a frame of 17 ms is over
            // twice the median but under the 40 ms limit. Only the first decides the result; the
            // second is just printed.
            overTwice += ms > 2.0 * p50 ? 1 : 0;
            overLimit += ms > kFrameLimitMs ? 1 : 0;
        }
        const int loads = static_cast<int>(ourMs.size() - steadyMs.size());

        const bool callsOk = mostCalls <= 24;
        std::printf("%-52s %6d   target <= 24   %s\n",
                    "draw calls a frame, level 59 at its busiest", mostCalls,
                    callsOk ? "ok" : "OVER");
        std::printf("  busiest at %.2f s of game time: %d triangles\n", mostAt, mostTriangles);
#ifdef CURBSIDE_COUNTS_ALLOCATIONS
        const double steadyRate =
            steadyFrames > 0 ? static_cast<double>(steadyAllocations) / steadyFrames : 0.0;
        const double pilotRate = static_cast<double>(autopilotAllocations) / kCountedFrames;
        // Judged on the total, not the printed rate: a single allocation in 600 steady frames
        // shows as 0.00 and still fails.
        const bool steadyOk = steadyAllocations == 0;
        const bool pilotOk = pilotRate <= 1.0;
        std::printf("%-54s %4.2f   target 0   %s\n",
                    "heap allocations a frame, level 59 drawn (600 frames)", steadyRate,
                    steadyOk ? "ok" : "OVER");
        std::printf("  %d frames with no spawn, load or new text (worst %llu); the other %d "
                    "frames %.2f a frame\n",
                    steadyFrames, static_cast<unsigned long long>(worstSteady), busyFrames,
                    busyFrames > 0 ? static_cast<double>(busyAllocations) / busyFrames : 0.0);
        std::printf("%-52s %6.2f   target <= 1   %s\n",
                    "heap allocations a frame, autopilot driving", pilotRate,
                    pilotOk ? "ok" : "OVER");
        ok = steadyOk && pilotOk;
#else
        std::printf("heap allocations: not counted in a sanitizer build\n");
#endif
        // Relative to the same machine's baseline: a bare p99 of 6 ms allows the game 9 ms.
        const bool timeOk = p99 <= 1.5 * bareP99;
        std::printf("%-52s %.2f / %.2f / %.2f ms  (bare p99 %.2f ms)  target p99 <= 1.5x bare   "
                    "%s\n",
                    "frame time p50 / p99 / worst, level 59 drawn", p50, p99, worst, bareP99,
                    timeOk ? "ok" : "OVER");
        const bool spikesOk = overTwice == 0;
        std::printf("  %d frames over 2x the median outside %d frames that load (%d over %.0f "
                    "ms)   %s\n",
                    overTwice, loads, overLimit, kFrameLimitMs, spikesOk ? "ok" : "OVER");
        // Without counting, ok still holds its starting value of true here, so only the other
        // three targets decide.
        ok = ok && callsOk && timeOk && spikesOk;
    }
    // The block above has ended, so the game and session are already destroyed when their data
    // folder goes.
    std::filesystem::remove_all(dataDir);
    return ok;
}

} // namespace cs::bench
