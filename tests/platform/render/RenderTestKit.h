#pragma once

#include "platform/render/FontCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace cs::test {

/// A folder of its own under the system temp dir, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("curbside-render-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path() const { return path_.string(); }
    std::string file(const std::string& rel) const { return (path_ / rel).string(); }

private:
    std::filesystem::path path_;
};

/// Writes a w x h PNG whose pixel (x, y from the top) is colour(x, y) as 0xAARRGGBB.
inline void writePng(const std::string& path, int w, int h,
                     const std::function<uint32_t(int, int)>& colour) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            row[x] = colour(x, y);
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

inline void writeSolidPng(const std::string& path, int w, int h, uint32_t argb) {
    writePng(path, w, h, [argb](int, int) { return argb; });
}

/// A hidden window with renderer, atlas and font: what the game draws with, offscreen.
struct OffscreenView {
    Window window;
    Renderer renderer;
    SpriteAtlas atlas;
    FontCache fonts;
    std::vector<uint32_t> pixels;

    bool open(int w, int h, const std::string& spriteDir, std::string& error) {
        Window::Config c;
        c.width = w;
        c.height = h;
        c.hidden = true;
        return window.open(c, error) && renderer.open(window, false, error) &&
               atlas.load(renderer.sdl(), spriteDir, "", error) &&
               fonts.open(renderer.sdl(), FontCache::kDefaultFont, error);
    }
    void close() {
        fonts.close();
        atlas.clear();
        renderer.close();
        window.close();
    }
    /// Reads back what was drawn; pixel() then looks it up.
    void read() { ASSERT_TRUE(renderer.readPixels(pixels)); }
    uint32_t pixel(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(renderer.outputWidth()) +
                      static_cast<size_t>(x)] &
               0xffffffu;
    }
};

/// Colours as 0xRRGGBB compare with a tolerance per channel (filtering and blending round).
inline bool near(uint32_t a, uint32_t b, int tolerance = 6) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xff),
                  cb = static_cast<int>((b >> shift) & 0xff);
        if (std::abs(ca - cb) > tolerance) {
            return false;
        }
    }
    return true;
}

inline std::string hex(uint32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06x", c & 0xffffffu);
    return buf;
}

} // namespace cs::test
