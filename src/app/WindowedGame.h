#pragma once

#include "platform/render/FontCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Window.h"
#include "platform/ui/EventSystem.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cs {

class Engine;
class FixedScreen;
class InputSystem;

struct WindowedGameConfig {
    Window::Config window;
    bool vsync = true;
    /// Frames a second at most when vsync does not hold the loop back; 0 for no limit.
    int maxFps = 60;
    /// Empty: the installed or the build's sprite folder.
    std::string spriteDir;
    /// Empty: with the default folder, the slice table beside the installed sprites or in the
    /// source tree; with another folder, its own slices.json if it has one.
    std::string slicesPath;
    std::string fontPath;
    /// Sprite folders whose pages are read while the window opens: what the home screen
    /// shows. The road under its panel is read in the frames after the first.
    std::vector<std::string> readAhead = {"ui", "icons", "scenery"};
    /// The white picture plain fills draw from: on the interface's page, they batch with it.
    std::string plainFill = "ui/white";
};

/// The game in a window: opens it, builds the renderer, atlas, fonts, drawing system and
/// interface events for an engine, and runs the frame loop on the real clock. F11 toggles
/// fullscreen. Every SDL event also goes to the event handler (the input layer).
class WindowedGame {
public:
    explicit WindowedGame(Engine& engine, WindowedGameConfig config = {});
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;
    ~WindowedGame();

    /// Opens the window and loads sprites and font; false with a message. `windowOpened`,
    /// when given, runs once the window is open, before its renderer. `beforeDrawing`,
    /// when given, runs once the window, sprites and font are ready and before drawing is
    /// set up (a frame system of its own); false from it (with its message) fails the open.
    bool open(std::string& error, const std::function<bool(std::string&)>& beforeDrawing = {},
              const std::function<void()>& windowOpened = {});

    /// Gets every polled SDL event after the window has looked at it.
    void setEventHandler(std::function<void(const SDL_Event&)> handler) {
        onEvent_ = std::move(handler);
    }
    /// Told the window size (SDL units) and drawable size (pixels) at open and on changes.
    void setMetricsHandler(std::function<void(int, int, int, int)> handler);
    /// Wires the desktop input: its SDL events, window metrics, the canvas mapping for
    /// scripted taps, and its pointer events into the interface. (It is still the caller's to
    /// register with the engine, before this game opens, so input comes first in a frame.)
    void connectInput(InputSystem& input);
    /// Keeps the screen service at the window's drawable size, from open on.
    void reportScreenTo(FixedScreen& screen);

    /// Writes a PNG of what the window shows once game time reaches `atSeconds`; with
    /// quitAfter the loop then ends. Works headless under SDL_VIDEODRIVER=offscreen.
    /// `unscaled`: the time is unscaled game time (the input script's clock), which runs on
    /// while the game is paused.
    void screenshot(std::string path, double atSeconds, bool quitAfter = true,
                    bool unscaled = false);
    /// After the loop: false with a message when an asked-for screenshot was never taken
    /// (its time never came) or could not be written.
    bool screenshotTaken(std::string& error) const;
    /// Draws the current state now and writes it to a PNG.
    bool saveScreenshot(const std::string& path, std::string& error);

    /// Runs frames until the window closes or the game quits; 0, or 1 if an asked-for
    /// screenshot was not written (with a message).
    int run();
    /// One frame: events, one engine tick of `realDt` seconds, drawing, screenshot, present.
    /// False once the loop should end.
    bool frame(double realDt);
    void requestQuit() { quit_ = true; }

    Window& window() { return window_; }
    Renderer& renderer() { return renderer_; }
    SpriteAtlas& atlas() { return atlas_; }
    FontCache& fonts() { return fonts_; }
    RenderSystem& renderSystem() { return *render_; }
    EventSystem& events() { return events_; }

    static std::string defaultSpriteDir();
    static std::string defaultSlicesPath();
    /// The sprite gallery sheet (every sprite with its name) of the default or given folder.
    static bool renderGallery(const std::string& outPng, std::string& error,
                              const std::string& spriteDir = "",
                              const std::string& slicesPath = "");

private:
    void pumpEvents();
    void sizeChanged();

    Engine& engine_;
    WindowedGameConfig config_;
    Window window_;
    Renderer renderer_;
    SpriteAtlas atlas_;
    FontCache fonts_;
    std::unique_ptr<RenderSystem> render_;
    EventSystem events_;
    std::function<void(const SDL_Event&)> onEvent_;
    std::function<void(int, int, int, int)> onMetrics_;
    FixedScreen* screen_ = nullptr;
    std::string shotPath_;
    double shotAt_ = 0.0;
    bool shotQuit_ = true;
    bool shotPending_ = false;
    bool shotUnscaled_ = false;
    std::string shotError_;
    bool quit_ = false;
};

} // namespace cs
