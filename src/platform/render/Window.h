#pragma once

#include <string>

struct SDL_Window;

namespace cs {

/// The game's window: portrait, resizable, HiDPI-aware, with a fullscreen toggle.
class Window {
public:
    struct Config {
        std::string title = "Curbside";
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        /// Not shown on screen (screenshots and tests).
        bool hidden = false;
    };

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    bool open(const Config& config, std::string& error);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    SDL_Window* sdl() const { return window_; }
    /// Between a desktop-sized fullscreen and the window it came from.
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    /// Size in SDL's window units (smaller than the drawable size on HiDPI screens).
    int width() const;
    int height() const;
    void setSize(int width, int height);

private:
    SDL_Window* window_ = nullptr;
    bool fullscreen_ = false;
};

} // namespace cs
