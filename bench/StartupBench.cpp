#include "BenchHarness.h"

#include "app/GameSession.h"
#include "app/WindowedGame.h"
#include "content/SoundBank.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Window.h"
#include "platform/services/DesktopServices.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace cs::bench {

namespace {
double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
} // namespace

bool startupBenchmarks() {
    std::printf("start-up\n");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / "curbside-bench-startup").string();

    // The whole way to the first frame of the windowed game.
    const auto t0 = std::chrono::steady_clock::now();
    double firstFrameMs = 0.0;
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
    atlas.clear();
    renderer.close();
    window.close();
    if (!loaded) {
        std::printf("start-up: %s\n", error.c_str());
        return false;
    }

    std::printf("%-58s %8.1f ms\n", "time to the first frame of the windowed game", firstFrameMs);
    std::printf("%-58s %8.1f ms (%zu samples)\n", "synthesising the sound bank", soundMs, samples);
    std::printf("%-58s %8.1f ms\n", "loading and packing the sprite set", spriteMs);
    return reportRatio("sprites and sounds against the time to the first frame", soundMs + spriteMs,
                       firstFrameMs, 0.5);
}

} // namespace cs::bench
