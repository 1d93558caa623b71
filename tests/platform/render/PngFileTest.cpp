#include "platform/render/PngFile.h"

#include "RenderTestKit.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace cs {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Written and read back, every pixel is what it was: a strip too small to split, a frame
// packed in several bands at once, and one whose rows do not share out evenly.
TEST(PngFileTest, PicturesReadBackPixelForPixel) {
    test::TempDir dir;
    const struct { int w, h; } sizes[] = {{3, 1}, {540, 960}, {1001, 777}};
    std::mt19937 random(7);
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        SurfacePtr picture(
            SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(picture);
        // Flat runs (as screens are) broken by noise, so bands hold matches and misses.
        for (int y = 0; y < size.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) +
                                                    y * picture->pitch);
            for (int x = 0; x < size.w; ++x) {
                row[x] = (x / 37 + y / 23) % 5 == 0 ? random() : 0xff3a7bd5u + (y / 64);
            }
        }
        const std::string path = dir.file("shot.png");
        std::string error;
        ASSERT_TRUE(PngFile::write(picture.get(), path, error)) << error;
        SurfacePtr raw(IMG_Load(path.c_str()));
        ASSERT_TRUE(raw) << IMG_GetError();
        SurfacePtr back(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->w, size.w);
        ASSERT_EQ(back->h, size.h);
        int off = 0;
        for (int y = 0; y < size.h; ++y) {
            const auto* a = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch);
            const auto* b = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(back->pixels) + y * back->pitch);
            for (int x = 0; x < size.w; ++x) {
                off += a[x] != b[x] ? 1 : 0;
            }
        }
        EXPECT_EQ(off, 0);
    }
}

} // namespace
} // namespace cs
