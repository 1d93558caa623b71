#include "BenchHarness.h"
#include "LevelSession.h"

#include "app/GameSession.h"
#include "app/WindowedGame.h"
#include "content/SoundBank.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Window.h"
#include "platform/services/DesktopServices.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace cs::bench {

namespace {
double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

/// One run of a program: wall time from spawn to exit and its peak resident memory.
struct ProcessRun {
    double ms = 0.0;
    double peakMiB = 0.0;
    bool ok = false;
};

ProcessRun runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    ProcessRun run;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return run;
    }
    run.ms = msSince(t0);
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

} // namespace

/// Run first, while this process is small: a child's peak memory counts the parent's
/// pages it starts from.
/// The game's own process to its first frame (a screenshot at game time 0, then it quits)
/// against a bare SDL window, renderer and present, taken in turns.
bool processBenchmarks() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path scratch = bench::scratchDir("process");
    std::filesystem::create_directories(scratch);
    const std::vector<std::string> game = {CURBSIDE_GAME_BINARY, "--data-dir",
                                           (scratch / "data").string(), "--screenshot",
                                           (scratch / "first.png").string() + "@0"};
    const std::vector<std::string> bare = {CURBSIDE_BARE_BINARY};
    std::vector<double> gameMs, bareMs, gameMiB, bareMiB;
    constexpr int kRuns = 7;
    for (int i = 0; i < kRuns + 1; ++i) {
        const ProcessRun g = runProcess(game);
        const ProcessRun b = runProcess(bare);
        if (!g.ok || !b.ok) {
            std::printf("start-up: %s did not run\n", !g.ok ? "the game" : "the bare window");
            std::filesystem::remove_all(scratch);
            return false;
        }
        if (i == 0) {
            continue; // the first run of each fills the file cache
        }
        gameMs.push_back(g.ms);
        bareMs.push_back(b.ms);
        gameMiB.push_back(g.peakMiB);
        bareMiB.push_back(b.peakMiB);
    }
    std::filesystem::remove_all(scratch);
    const double gm = median(gameMiB), bm = median(bareMiB);
    bool ok = reportRatio("whole process to its first frame vs a bare SDL window", median(gameMs),
                          median(bareMs), 2.0);
    const bool memoryOk = gm <= bm + 96.0;
    std::printf("%-58s %8.1f MiB vs %8.1f MiB = %5.2fx (+%.1f MiB)  target <= +96 MiB  %s\n",
                "peak resident memory of the same two", gm, bm, bm > 0 ? gm / bm : 0.0, gm - bm,
                memoryOk ? "ok" : "OVER");
    return ok && memoryOk;
}

bool startupBenchmarks() {
    std::printf("start-up\n");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dataDir = bench::scratchDir("startup").string();

    // The whole way to the first frame of the windowed game.
    const auto t0 = std::chrono::steady_clock::now();
    double firstFrameMs = 0.0;
    double residentMiB = 0.0;
    int residentPages = 0, pages = 0;
    {
        Options o;
        o.command = Options::Command::Play;
        o.dataDir = dataDir;
        GameSession session(o);
        std::string error;
        if (!session.open(error)) {
            std::printf("start-up: %s\n", error.c_str());
            return false;
        }
        WindowedGameConfig config;
        config.window.hidden = true;
        WindowedGame game(session.engine(), config);
        game.connectInput(session.services().input());
        if (!game.open(error)) {
            std::printf("start-up: %s\n", error.c_str());
            return false;
        }
        session.start();
        game.frame(1.0 / 60);
        firstFrameMs = msSince(t0);
        residentMiB = static_cast<double>(game.atlas().residentBytes()) / (1024.0 * 1024.0);
        residentPages = game.atlas().residentPages();
        pages = game.atlas().pageCount();
    }

    // The asset part of it, measured on its own: the same calls the start-up makes.
    const auto t1 = std::chrono::steady_clock::now();
    size_t samples = 0;
    for (const std::vector<std::int16_t>& clip : SoundBank::renderAll()) {
        samples += clip.size();
    }
    const double soundMs = msSince(t1);

    std::filesystem::remove_all(dataDir);

    // The sprites go to the same kind of renderer the game draws with.
    Window window;
    Window::Config wc;
    wc.hidden = true;
    Renderer renderer;
    std::string error;
    if (!window.open(wc, error) || !renderer.open(window, false, error)) {
        std::printf("start-up: %s\n", error.c_str());
        return false;
    }
    SpriteAtlas atlas;
    const auto t2 = std::chrono::steady_clock::now();
    const bool loaded = atlas.load(renderer.sdl(), WindowedGame::defaultSpriteDir(),
                                   WindowedGame::defaultSlicesPath(), error);
    const double spriteMs = msSince(t2);
    // Every page made resident, as the gallery does: what the whole set would hold.
    for (int i = 0; loaded && i < atlas.pageCount(); ++i) {
        atlas.page(i);
    }
    const double allMiB = static_cast<double>(atlas.residentBytes()) / (1024.0 * 1024.0);
    atlas.clear();
    renderer.close();
    window.close();
    if (!loaded) {
        std::printf("start-up: %s\n", error.c_str());
        return false;
    }

    std::printf("%-58s %8.1f ms\n", "time to the first frame of the windowed game", firstFrameMs);
    std::printf("%-58s %8.1f ms (%zu samples)\n", "synthesising the sound bank", soundMs, samples);
    std::printf("%-58s %8.1f ms\n", "laying out the sprite set (pages read when drawn)", spriteMs);
    std::printf("%-58s %8.1f MiB in %d of %d pages (all pages: %.1f MiB)\n",
                "atlas texture memory at the first frame", residentMiB, residentPages, pages,
                allMiB);
    bool ok = reportRatio("sprites and sounds against the time to the first frame",
                          soundMs + spriteMs, firstFrameMs, 0.5);
    return ok;
}

} // namespace cs::bench
