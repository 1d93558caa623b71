/*
 * Puts an engine's game on screen: opens the window, renderer, sprites and fonts, feeds SDL events
 * to input and interface, and drives the engine frame by frame. open must succeed before frames
 * can draw; it reads sprites on a second thread while the window opens, and joins that thread
 * before using the result. sizeChanged passes one window size on to the letterbox, the canvas, the
 * screen service and the metrics handler. A frame polls events, ticks the engine, takes a due
 * screenshot and presents; run repeats this and turns a missed screenshot into exit code 1.
 */
#include "app/WindowedGame.h"

#include "app/AssetFolders.h"
#include "app/StopSignal.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/SdlVideo.h"
#include "platform/render/SpriteGallery.h"
#include "platform/services/FrameLoop.h"
#include "platform/services/Screen.h"
#include "platform/ui/Canvas.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

namespace cs {

namespace {

// Frames the GL driver may fall behind on the fixed clock before the game waits for it.
constexpr int kDrainEvery = 8;

} // namespace

std::string WindowedGame::defaultSpriteDir() {
    return AssetFolders::current().sprites;
}

std::string WindowedGame::defaultSlicesPath() {
    return AssetFolders::current().slices;
}

bool WindowedGame::renderGallery(const std::string& outPng, std::string& error,
                                 const std::string& spriteDir, const std::string& slicesPath) {
    std::string slices = slicesPath;
    std::error_code ec;
    // The default slices go with the default folder. If a folder is given without slices, the path
    // stays empty and is passed on that way. The error_code form of exists reports a failure as
    // false instead of throwing.
    if (slices.empty() && spriteDir.empty() && std::filesystem::exists(defaultSlicesPath(), ec)) {
        slices = defaultSlicesPath();
    }
    return SpriteGallery::render(spriteDir.empty() ? defaultSpriteDir() : spriteDir, slices, outPng,
                                 error);
}

WindowedGame::WindowedGame(Engine& engine, WindowedGameConfig config)
    : engine_(engine), config_(std::move(config)), events_(engine.world()) {}

WindowedGame::~WindowedGame() {
    // The canvas height is shared state that sizeChanged may have altered, so it goes back to its
    // default. After that the order is users before what they use: the render system was built on
    // the renderer, atlas and fonts, and those were opened on the renderer, which was opened on
    // the window.
    Canvas::setHeight(Canvas::kHeight);
    events_.stopListening();
    render_.reset();
    fonts_.close();
    atlas_.clear();
    renderer_.close();
    window_.close();
}

bool WindowedGame::open(std::string& error, const std::function<bool(std::string&)>& beforeDrawing,
                        const std::function<void()>& windowOpened) {
    const std::string sprites = config_.spriteDir.empty() ? defaultSpriteDir() : config_.spriteDir;
    // The default folder takes the source tree's slices; another folder its own slices.json.
    std::string slices = config_.slicesPath;
    std::error_code ec;
    if (slices.empty() && config_.spriteDir.empty() &&
        std::filesystem::exists(defaultSlicesPath(), ec)) {
        slices = defaultSlicesPath();
    }
    // SDL's video is started before any thread of ours (it may fork; see WindowedRunner).
    if (!SdlVideo::acquire(error)) {
        return false;
    }
    // Opening the window and its renderer mostly waits for the driver: meanwhile the
    // sprites are laid out and the home screen's pages read on another thread.
    bool laidOut = false;
    // The thread gets its own error text because window_.open may write to error at the same
    // moment.
    std::string layoutError;
    atlas_.setPlainFill(config_.plainFill);
    // Captures locals by reference, so the thread running it must be joined before open returns.
    auto layOut = [&] {
        laidOut = atlas_.layOut(sprites, slices, layoutError);
        if (laidOut) {
            atlas_.readAhead(config_.readAhead);
        }
    };
    std::thread early;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    try {
        early = std::thread([&layOut] {
            layOut();
            SDL_TLSCleanup(); // what SDL keeps for this thread (its error text) goes too
        });
    } catch (const std::system_error&) {
        // No thread to be had: loaded here once the window is open.
    }
#endif
    // Noted before the join, since joinable is false afterwards and the choice below needs to know
    // which way the sprites were read.
    const bool ranEarly = early.joinable();
    bool opened = window_.open(config_.window, error);
    if (opened && windowOpened) {
        windowOpened();
    }
    // If the window failed, the renderer is not tried and error keeps the window's message.
    opened = opened && renderer_.open(window_, config_.vsync, error);
    // Joined before any return: destroying a joinable std::thread ends the program. The join also
    // makes laidOut and layoutError, written by the thread, ready to read here.
    if (early.joinable()) {
        early.join();
    }
    if (!opened) {
        atlas_.clear();
        return false;
    }
    if (engine_.config().deterministic) {
        // The fixed clock draws frames back to back: keep the driver within a few of them.
        renderer_.setDrainEvery(kDrainEvery);
    }
    // Without the early thread, load does the whole job here. With it, the layout must have
    // succeeded, and attach then takes the renderer, which did not exist when the thread started.
    if (!ranEarly) {
        if (!atlas_.load(renderer_.sdl(), sprites, slices, error)) {
            return false;
        }
    } else if (!laidOut) {
        error = layoutError;
        return false;
    } else if (!atlas_.attach(renderer_.sdl(), error)) {
        return false;
    }
    if (!fonts_.open(renderer_.sdl(),
                     config_.fontPath.empty() ? FontCache::kDefaultFont : config_.fontPath,
                     error)) {
        return false;
    }
    if (beforeDrawing && !beforeDrawing(error)) {
        return false;
    }
    render_ = std::make_unique<RenderSystem>(engine_, renderer_, atlas_, fonts_);
    sizeChanged();
    return true;
}

void WindowedGame::setMetricsHandler(std::function<void(int, int, int, int)> handler) {
    onMetrics_ = std::move(handler);
    // A handler set after opening is told the current size at once; one set earlier hears it when
    // open calls sizeChanged.
    if (window_.isOpen()) {
        sizeChanged();
    }
}

void WindowedGame::connectInput(InputSystem& input) {
    // The lambdas hold input by reference, so it must outlive their use. Both calls replace any
    // event or metrics handler set before.
    setEventHandler([&input](const SDL_Event& e) { input.handleEvent(e); });
    setMetricsHandler(
        [&input](int ww, int wh, int pw, int ph) { input.setWindowMetrics(ww, wh, pw, ph); });
    input.setCanvasToWindow(
        [this](Vec2 canvas) { return renderer_.letterbox().canvasToPixel(canvas); });
    events_.listenTo(input);
}

void WindowedGame::reportScreenTo(FixedScreen& screen) {
    screen_ = &screen;
    if (window_.isOpen()) {
        sizeChanged();
    }
}

void WindowedGame::sizeChanged() {
    // Comes first, as the letterbox and output size read below depend on it.
    renderer_.refreshSize();
    events_.setLetterbox(renderer_.letterbox());
    // A long window lays the interface out taller instead of showing bars.
    Canvas::setHeight(renderer_.letterbox().canvasHeight());
    if (screen_ != nullptr) {
        screen_->resize(renderer_.outputWidth(), renderer_.outputHeight());
    }
    if (onMetrics_) {
        onMetrics_(window_.width(), window_.height(), renderer_.outputWidth(),
                   renderer_.outputHeight());
    }
}

void WindowedGame::screenshot(std::string path, double atSeconds, bool quitAfter, bool unscaled) {
    // There is one pending request: a second call before the first is taken replaces its path,
    // time and options.
    shotPath_ = std::move(path);
    shotUnscaled_ = unscaled;
    shotAt_ = atSeconds;
    shotQuit_ = quitAfter;
    shotPending_ = true;
}

bool WindowedGame::saveScreenshot(const std::string& path, std::string& error) {
    if (!render_) {
        error = "the window is not open";
        return false;
    }
    // Draws without a tick, so the picture shows the present state and game time does not move.
    render_->draw();
    return renderer_.screenshot(path, error);
}

void WindowedGame::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                sizeChanged();
            }
            break;
        case SDL_KEYDOWN:
            // Held keys send repeats; without the repeat test, holding F11 would flip the window
            // back and forth.
            if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                window_.toggleFullscreen();
                sizeChanged();
            }
            break;
        default:
            break;
        }
        if (onEvent_) {
            onEvent_(e);
        }
    }
}

bool WindowedGame::frame(double realDt) {
    pumpEvents();
    if (StopSignal::raised() != 0) {
        quit_ = true;
    }
    // A quit seen here skips the tick, so no game time passes and no screenshot is taken in this
    // call.
    if (quit_ || engine_.quitRequested()) {
        return false;
    }
    engine_.tick(realDt); // draws in the render system's frame end
    const double now = shotUnscaled_ ? engine_.time().unscaledTime() : engine_.time().time();
    // The small margin absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which
    // still counts as reaching 1.0.
    if (shotPending_ && now + 1e-9 >= shotAt_) {
        shotPending_ = false;
        // With per-frame drawing off, the tick has drawn nothing, so the picture is drawn here
        // before it is read.
        if (render_ && !render_->drawEachFrame) {
            render_->draw();
        }
        if (!renderer_.screenshot(shotPath_, shotError_) && shotError_.empty()) {
            shotError_ = "cannot write " + shotPath_;
        }
        if (shotQuit_) {
            quit_ = true;
        }
    }
    // Comes after the screenshot, because SDL does not promise the back buffer's contents once it
    // has been presented.
    renderer_.present();
    return !(quit_ || engine_.quitRequested());
}

int WindowedGame::run() {
    // A limit of 60 gives 1/60, about 0.0167 s a frame; no limit or the fixed clock gives 0.0.
    const bool pace = config_.maxFps > 0 && !engine_.config().deterministic;
    FrameLoop::run([this](double dt) { return frame(dt); }, pace ? 1.0 / config_.maxFps : 0.0);
    std::string error;
    // A run stopped by a signal is not blamed for a screenshot whose time never came; it returns 0
    // and leaves the signal to the caller.
    if (StopSignal::raised() == 0 && !screenshotTaken(error)) {
        std::fprintf(stderr, "curbside: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

bool WindowedGame::screenshotTaken(std::string& error) const {
    if (shotPending_) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "the screenshot time %g s was never reached (the run stopped at %g s of "
                      "game time); nothing was written to ",
                      shotAt_, engine_.time().time());
        // The path is appended outside the buffer, so a long one is not cut at 160 characters.
        error = buf + shotPath_;
        return false;
    }
    // Empty, and so true, when no screenshot was asked for or when it was written.
    error = shotError_;
    return error.empty();
}

} // namespace cs
