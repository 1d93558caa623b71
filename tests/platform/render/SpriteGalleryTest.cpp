/*
 * Renders a contact sheet of ten sprites to a PNG, loads it again and checks its size, the colour
 * in the middle of each cell and the presence of label text.
 */
#include "RenderTestKit.h"

#include "platform/render/SpriteGallery.h"

namespace cs::test {
namespace {

TEST(SpriteGallery, SheetShowsEverySpriteInItsCell) {
    TempDir dir;
    for (int i = 0; i < 10; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "icons/icon-%02d.png", i);
        // Red rises from 0x10 to 0xa0 in steps of 0x10, so a sprite in the wrong cell shows up as
        // a wrong colour.
        writeSolidPng(dir.file(name), 32 + 8 * i, 32,
                      0xff000000u | (0x10u * static_cast<uint32_t>(i + 1)) << 16);
    }
    const std::string out = dir.file("gallery.png");
    SpriteGallery::Options o;
    o.columns = 4;
    std::string error;
    ASSERT_TRUE(SpriteGallery::render(dir.path(), "", out, o, error)) << error;
    SDL_Surface* raw = IMG_Load(out.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    EXPECT_EQ(s->w, 4 * o.cell);
    // Ten sprites in four columns need three rows, the last one half filled.
    EXPECT_EQ(s->h, 3 * (o.cell + o.labelHeight));
    auto at = [s](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                 y * s->pitch)[x] &
               0xffffff;
    };
    // Sprites in name order, each centred in its cell; a label under it.
    for (int i = 0; i < 10; ++i) {
        // Sprite 5, for example, belongs in column 1 of row 1.
        const int cx = (i % 4) * o.cell + o.cell / 2,
                  cy = (i / 4) * (o.cell + o.labelHeight) + o.cell / 2;
        EXPECT_EQ(at(cx, cy), (0x10u * static_cast<uint32_t>(i + 1)) << 16) << i;
    }
    int ink = 0;
    // Counts pure white pixels in the strip under the first cell, where the label's letters are.
    for (int y = o.cell; y < o.cell + o.labelHeight; ++y) {
        for (int x = 0; x < o.cell; ++x) {
            ink += at(x, y) == 0xffffff ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 50);
    SDL_FreeSurface(s);

    // No sprite was written there, so render has to fail.
    EXPECT_FALSE(SpriteGallery::render(dir.file("empty"), "", out, o, error));
}

} // namespace
} // namespace cs::test
