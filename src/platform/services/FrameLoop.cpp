#include "platform/services/FrameLoop.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace cs {

namespace {

double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

#ifdef __EMSCRIPTEN__
struct BrowserLoop {
    std::function<bool(double)> frame;
    double last = 0.0;
    bool drawn = false;
};

// A gap this long between frames means the page was hidden or held under a card: the game
// was not on screen, so it goes on as after an ordinary frame rather than catching up.
constexpr double kPageAway = 0.25;
constexpr double kOrdinaryFrame = 1.0 / 60.0;

void browserFrame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    const double now = seconds();
    double dt = now - loop->last;
    if (dt > kPageAway) {
        dt = kOrdinaryFrame;
    }
    loop->last = now;
    const bool going = loop->frame(dt);
    if (!loop->drawn) {
        loop->drawn = true;
        EM_ASM({
            if (Module.onFirstFrame) {
                Module.onFirstFrame();
            }
        });
    }
    if (!going) {
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.onLoopEnd) {
                Module.onLoopEnd();
            }
        });
    }
}
#endif

} // namespace

void FrameLoop::run(std::function<bool(double)> frame, double minFrame) {
#ifdef __EMSCRIPTEN__
    // The browser paces the frames; the loop lives as long as the page.
    (void)minFrame;
    // Static, because the browser keeps using this pointer after the local variables of this call
    // are gone.
    static BrowserLoop loop;
    loop.frame = std::move(frame);
    loop.last = seconds();
    // A rate of 0 follows the page's animation frames; the final 1 makes the call not return.
    emscripten_set_main_loop_arg(browserFrame, &loop, 0, 1);
#else
    double last = seconds();
    bool running = true;
    while (running) {
        const double now = seconds();
        // Measured from start to start, so the previous frame's sleep is part of it.
        const double dt = now - last;
        last = now;
        running = frame(dt);
        if (minFrame > 0.0) {
            // Vsync normally holds the loop; without it (offscreen, some drivers) sleep the rest.
            const double spent = seconds() - now;
            // The delay takes whole milliseconds, so a remainder of 1 ms or less is not slept.
            // With `minFrame` 0.016 and 0.0055 spent, the remaining 10.5 ms become a delay of 10.
            if (spent + 0.001 < minFrame) {
                SDL_Delay(static_cast<Uint32>((minFrame - spent) * 1000.0));
            }
        }
    }
#endif
}

} // namespace cs
