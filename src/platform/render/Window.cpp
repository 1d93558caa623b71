#include "platform/render/Window.h"

#include "platform/render/SdlVideo.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace cs {

namespace {

#ifdef __EMSCRIPTEN__
/// Whether the page will draw with SDL's software renderer: asked for by name, or the only
/// one there is because the browser has no WebGL.
bool pageDrawsInSoftware() {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (hint != nullptr && SDL_strcasecmp(hint, "software") == 0) {
        return true;
    }
    return EM_ASM_INT({
               try {
                   var c = document.createElement('canvas');
                   return c.getContext('webgl') ? 0 : 1;
               } catch (e) {
                   return 1;
               }
           }) != 0;
}
#endif

/// The device's own pixels where the renderer draws in them. In a page, the software
/// renderer fills a picture of the window's size in CSS pixels, which would sit in a corner
/// of a canvas of device pixels: there the canvas keeps CSS pixels and the browser scales it
/// to the screen, a fraction of the drawing work on a dense screen.
Uint32 pixelDensityFlag() {
#ifdef __EMSCRIPTEN__
    if (pageDrawsInSoftware()) {
        return 0;
    }
#endif
    return SDL_WINDOW_ALLOW_HIGHDPI;
}

} // namespace

Window::~Window() {
    close();
}

bool Window::open(const Config& config, std::string& error) {
    close();
    if (!SdlVideo::acquire(error)) {
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | pixelDensityFlag();
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (config.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    fullscreen_ = config.fullscreen;
    return true;
}

// Clearing the handle makes a second call harmless, as when the destructor follows an explicit
// close.
void Window::close() {
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void Window::toggleFullscreen() {
    if (window_ == nullptr) {
        return;
    }
    const bool on = !fullscreen_;
    // The flag changes only when SDL reports success, so it keeps matching the window after a
    // refusal.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = on;
    }
}

// In window units, which on a high-DPI display can be fewer than the pixels drawn.
int Window::width() const {
    int w = 0;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &w, nullptr);
    }
    return w;
}

int Window::height() const {
    int h = 0;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, nullptr, &h);
    }
    return h;
}

void Window::setSize(int width, int height) {
    if (window_ != nullptr) {
        SDL_SetWindowSize(window_, width, height);
    }
}

} // namespace cs
