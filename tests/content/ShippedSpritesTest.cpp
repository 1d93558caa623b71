/*
 * Follows the game's pictures from their SVG sources to the atlas. The SVG tree supplies the
 * names; each name then leads to a PNG in the default sprite folder, which must load and hold
 * visible pixels, and later to an entry in an atlas loaded over a software renderer. A second test
 * reads the alpha along the middle of a few plates.
 */
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace cs {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> shippedSpriteNames() {
    std::vector<std::string> names;
    const fs::path root = fs::path(CURBSIDE_SOURCE_DIR) / "assets" / "sprites";
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file() && e.path().extension() == ".svg") {
            // The name is the path below the root without its extension, so
            // assets/sprites/ui/panel.svg gives "ui/panel". The same string builds the PNG path
            // and is the key looked up in the atlas.
            std::string rel = fs::relative(e.path(), root).replace_extension("").string();
            names.push_back(rel);
        }
    }
    return names;
}

// Every picture drawn for the game rasterises to a non-empty PNG and lands in the atlas.
TEST(ShippedSprites, EverySpriteRasterisesAndLoadsIntoTheAtlas) {
    const std::vector<std::string> names = shippedSpriteNames();
    // Without a floor on the count, an empty folder would let the loops below pass with nothing
    // checked.
    ASSERT_GT(names.size(), 200u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string png = std::string(CURBSIDE_DEFAULT_SPRITE_DIR) + "/" + name + ".png";
        SDL_Surface* raw = IMG_Load(png.c_str());
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(s, nullptr);
        EXPECT_GT(s->w, 0);
        EXPECT_GT(s->h, 0);
        long painted = 0;
        const auto* px = static_cast<const uint8_t*>(s->pixels);
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                // RGBA32 puts alpha in the fourth byte of a pixel. Rows are reached through pitch,
                // which is in bytes and may exceed w * 4. Alpha of 16 or less counts as unpainted,
                // so a faint haze is still a blank picture.
                painted += px[y * s->pitch + x * 4 + 3] > 16 ? 1 : 0;
            }
        }
        SDL_FreeSurface(s);
        EXPECT_GT(painted, 0) << "blank picture";
    }

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    {
        // The inner scope destroys the atlas and then the renderer before the surface they draw to
        // is freed.
        Renderer renderer;
        std::string error;
        ASSERT_TRUE(renderer.openSoftware(target, error)) << error;
        SpriteAtlas atlas;
        ASSERT_TRUE(atlas.load(renderer.sdl(), CURBSIDE_DEFAULT_SPRITE_DIR,
                               std::string(CURBSIDE_SOURCE_DIR) + "/assets/sprites/slices.json",
                               error))
            << error;
        for (const std::string& name : names) {
            EXPECT_NE(atlas.find(name), nullptr) << name;
        }
        EXPECT_TRUE(atlas.find("ui/panel")->sliced);
    }
    SDL_FreeSurface(target);
}

// The top bar's plates hide the road under them: their middle row is solid, so lane dashes
// and place names never show through.
TEST(ShippedSprites, TopBarPlatesAreSolid) {
    for (const char* name : {"ui/panel-dark", "ui/progress-bar", "ui/panel", "ui/badge"}) {
        SCOPED_TRACE(name);
        const std::string png = std::string(CURBSIDE_DEFAULT_SPRITE_DIR) + "/" + name + ".png";
        SDL_Surface* raw = IMG_Load(png.c_str());
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(s, nullptr);
        const auto* row = static_cast<const uint8_t*>(s->pixels) + (s->h / 2) * s->pitch;
        int seeThrough = 0;
        // Covers the middle half of the row: for a width of 100, columns 25 to 74. The ends may be
        // transparent.
        for (int x = s->w / 4; x < s->w * 3 / 4; ++x) {
            seeThrough += row[x * 4 + 3] < 255 ? 1 : 0;
        }
        SDL_FreeSurface(s);
        EXPECT_EQ(seeThrough, 0);
    }
}

} // namespace
} // namespace cs
